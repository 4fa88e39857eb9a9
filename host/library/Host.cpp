/*
 * Builds the host descriptor an OFX plug-in reads and answers its suite requests. Each Host fills
 * its descriptor from its options, then registers the descriptor's handle in a process-wide
 * directory. The OfxHost record carries that handle and fetchSuiteEntry, so when a plug-in calls
 * fetchSuite through it, the entry looks the handle up to reach Host::fetchSuite. A destroyed Host
 * leaves the directory, so later requests through its handle get null.
 */
#include "library/Host.h"

#include <mutex>
#include <unordered_map>

#include "library/ImageEffectSuite.h"
#include "library/InteractSuite.h"
#include "library/MemorySuite.h"
#include "library/MessageSuite.h"
#include "library/MultiThreadSuite.h"
#include "library/ParameterSuite.h"
#include "library/ParametricParameterSuite.h"
#include "library/PropertySuite.h"
#include "ofx/api/ofx_api.h"
#include "overlay/DrawSuite.h"

namespace ofxhost {

namespace {

constexpr int kVariable = Property::kVariable;

// fetchSuite only receives the host descriptor handle; this finds its Host.
class HostDirectory {
  public:
    // Registering a handle that is already present replaces its Host.
    static void add(OfxPropertySetHandle handle, const Host* host) {
        std::lock_guard<std::mutex> lock(mutex());
        hosts()[handle] = host;
    }
    static void remove(OfxPropertySetHandle handle) {
        std::lock_guard<std::mutex> lock(mutex());
        hosts().erase(handle);
    }
    // Null for a handle never added or already removed.
    static const Host* find(OfxPropertySetHandle handle) {
        std::lock_guard<std::mutex> lock(mutex());
        auto it = hosts().find(handle);
        return it == hosts().end() ? nullptr : it->second;
    }

  private:
    // Function-local statics are built on first use, so a Host constructed during static
    // initialisation of another file still finds the map and mutex ready.
    static std::unordered_map<OfxPropertySetHandle, const Host*>& hosts() {
        static std::unordered_map<OfxPropertySetHandle, const Host*> all;
        return all;
    }
    static std::mutex& mutex() {
        static std::mutex lock;
        return lock;
    }
};

// The function a plug-in calls through OfxHost::fetchSuite: a null name or an unknown handle gives
// null, and any exception becomes null so none crosses back into plug-in code.
const void* fetchSuiteEntry(OfxPropertySetHandle handle, const char* name, int version) {
    if (name == nullptr) {
        return nullptr;
    }
    try {
        const Host* host = HostDirectory::find(handle);
        return host == nullptr ? nullptr : host->fetchSuite(name, version);
    } catch (...) {
        return nullptr;
    }
}

// Fills the descriptor from the options: overlays sets the overlay flag to 1 or 0, and cuda sets
// the two CUDA strings; every other value is fixed.
void defineHostDescriptor(PropertySet& set, const HostOptions& options) {
    // These CUDA properties are strings, so the switch becomes the text "true" or "false".
    const std::string cuda = options.cuda ? "true" : "false";
    set.addInt(kOfxPropAPIVersion, {1, 5}, kVariable)
        .addString(kOfxPropType, {kOfxTypeImageEffectHost})
        .addString(kOfxPropName, {"org.ofxfw.ofxhost"})
        .addString(kOfxPropLabel, {"ofxhost"})
        .addInt(kOfxPropVersion, {1, 0, 0}, kVariable)
        .addString(kOfxPropVersionLabel, {"1.0.0"})
        .addInt(kOfxImageEffectHostPropIsBackground, {1})
        .addInt(kOfxImageEffectPropSupportsOverlays, {options.overlays ? 1 : 0})
        .addInt(kOfxImageEffectPropSupportsMultiResolution, {1})
        .addInt(kOfxImageEffectPropSupportsTiles, {1})
        .addInt(kOfxImageEffectPropTemporalClipAccess, {1})
        .addString(kOfxImageEffectPropSupportedComponents,
                   {kOfxImageComponentRGBA, kOfxImageComponentRGB, kOfxImageComponentAlpha},
                   kVariable)
        .addString(kOfxImageEffectPropSupportedContexts, Host::supportedContexts(), kVariable)
        // Images are converted to whatever depth of these a clip has.
        .addString(kOfxImageEffectPropSupportedPixelDepths,
                   {kOfxBitDepthFloat, kOfxBitDepthHalf, kOfxBitDepthByte}, kVariable)
        .addInt(kOfxImageEffectPropSupportsMultipleClipDepths, {0})
        .addInt(kOfxImageEffectPropSupportsMultipleClipPARs, {0})
        .addInt(kOfxImageEffectPropSetableFrameRate, {0})
        .addInt(kOfxImageEffectPropSetableFielding, {0})
        .addInt(kOfxParamHostPropSupportsCustomInteract, {0})
        .addInt(kOfxParamHostPropSupportsStringAnimation, {0})
        .addInt(kOfxParamHostPropSupportsChoiceAnimation, {0})
        .addInt(kOfxParamHostPropSupportsBooleanAnimation, {0})
        .addInt(kOfxParamHostPropSupportsCustomAnimation, {0})
        .addInt(kOfxParamHostPropSupportsStrChoice, {1})
        .addInt(kOfxParamHostPropSupportsStrChoiceAnimation, {0})
        .addInt(kOfxParamHostPropSupportsParametricAnimation, {0})
        .addInt(kOfxParamHostPropMaxParameters, {-1})
        .addInt(kOfxParamHostPropMaxPages, {-1})
        .addInt(kOfxParamHostPropPageRowColumnCount, {2, 20})
        .addPointer(kOfxPropHostOSHandle, {nullptr})
        .addInt(kOfxImageEffectInstancePropSequentialRender, {0})
        .addString(kOfxImageEffectPropOpenGLRenderSupported, {"false"})
        .addString(kOfxImageEffectPropCPURenderSupported, {"true"})
        .addString(kOfxImageEffectPropCudaRenderSupported, {cuda})
        .addString(kOfxImageEffectPropCudaStreamSupported, {cuda})
        .addString(kOfxImageEffectPropMetalRenderSupported, {"false"})
        .addString(kOfxImageEffectPropOpenCLRenderSupported, {"false"})
        .addString(kOfxImageEffectPropOpenCLSupported, {"false"})
        .addInt(kOfxImageEffectPropRenderQualityDraft, {0})
        .addString(kOfxImageEffectHostPropNativeOrigin, {kOfxHostNativeOriginBottomLeft})
        .addString(kOfxImageEffectPropColourManagementAvailableConfigs, {}, kVariable)
        .addString(kOfxImageEffectPropColourManagementStyle, {kOfxImageEffectColourManagementNone});
}

}  // namespace

// _ofxHost can take _descriptor's handle in the initialiser list because _descriptor is declared,
// and so built, before it; the descriptor is filled before the host is registered.
Host::Host(HostOptions options)
    : _options(options), _ofxHost{_descriptor.handle(), fetchSuiteEntry} {
    defineHostDescriptor(_descriptor, _options);
    HostDirectory::add(_descriptor.handle(), this);
}

// After this, fetchSuite through this host's handle answers null.
Host::~Host() {
    HostDirectory::remove(_descriptor.handle());
}

// Filter comes first; HostSession describes contexts in this order when none are requested.
std::vector<std::string> Host::supportedContexts() {
    return {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral};
}

// The withheld set is checked first, per version: withholding {"OfxMessageSuite", 2} still leaves
// version 1 served. Apart from the message suite, only version 1 of each suite is known, and any
// other version gets null.
const void* Host::fetchSuite(const std::string& name, int version) const {
    if (_options.withheldSuites.count({name, version}) != 0) {
        return nullptr;
    }
    if (version == 1) {
        if (name == kOfxPropertySuite) {
            return propertySuite();
        }
        if (name == kOfxImageEffectSuite) {
            return imageEffectSuite();
        }
        if (name == kOfxParameterSuite) {
            return parameterSuite();
        }
        if (name == kOfxMemorySuite) {
            return memorySuite();
        }
        if (name == kOfxMultiThreadSuite) {
            return multiThreadSuite();
        }
        if (name == kOfxInteractSuite) {
            return interactSuite();
        }
        if (name == kOfxDrawSuite) {
            return drawSuite();
        }
        if (name == kOfxParametricParameterSuite) {
            return parametricParameterSuite();
        }
    }
    // Version 2 of the message suite extends version 1, so one table serves both.
    if (name == kOfxMessageSuite && (version == 1 || version == 2)) {
        return messageSuite();
    }
    return nullptr;
}

}  // namespace ofxhost
