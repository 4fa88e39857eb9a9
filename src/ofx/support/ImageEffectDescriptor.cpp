/*
 * Writes effect-level properties onto the host's descriptor property set, which the constructor
 * fetches once. Essential properties go straight through the PropertySet setters, so a host
 * refusal reaches the describe action as a SuiteError. Optional ones go through setOptionalString,
 * which logs the refusal and returns false. Flags are stored as ints 0 or 1, except the
 * spatial-awareness and GPU properties, which take the strings "true" or "false". The overlay
 * descriptor is published by its entry point and then kept here for the descriptor's lifetime.
 */
#include "ofx/support/ImageEffectDescriptor.h"

#include <utility>

#include "ofx/api/ofx_gpu_render.h"
#include "ofx/support/OverlayDescriptor.h"
#include "ofx/support/SuiteError.h"
#include "ofx/support/Suites.h"
#include "util/Logger.h"

namespace OFX {

namespace {

// Throws kOfxStatErrBadHandle for a null handle, and also when the suite call succeeds but leaves
// the set null. Either way no PropertySet member is built over a null set.
OfxPropertySetHandle descriptorProperties(OfxImageEffectHandle handle) {
    if (handle == nullptr) {
        throw SuiteError(kOfxStatErrBadHandle, "Null effect descriptor handle");
    }
    OfxPropertySetHandle properties = nullptr;
    throwIfFailed(Private::imageEffectSuite().getPropertySet(handle, &properties),
                  "Failed to get the effect descriptor's property set");
    if (properties == nullptr) {
        throw SuiteError(kOfxStatErrBadHandle, "Host gave a null effect descriptor property set");
    }
    return properties;
}

// Spelling of booleans for the properties the host reads as strings; for example, false gives
// "false".
const char* boolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// _properties is initialised from the helper, so a missing set throws here, before any setter can
// run.
ImageEffectDescriptor::ImageEffectDescriptor(OfxImageEffectHandle handle)
    : _handle(handle), _properties(descriptorProperties(handle)) {}

ImageEffectDescriptor::~ImageEffectDescriptor() = default;

void ImageEffectDescriptor::setLabel(const std::string& label) {
    _properties.setString(kOfxPropLabel, label);
}

void ImageEffectDescriptor::setPluginGrouping(const std::string& grouping) {
    _properties.setString(kOfxImageEffectPluginPropGrouping, grouping);
}

bool ImageEffectDescriptor::setPluginDescription(const std::string& description) {
    return setOptionalString(kOfxPropPluginDescription, description);
}

// Each enum is converted to its host name in the given order; duplicates are passed on as they
// are.
void ImageEffectDescriptor::setSupportedContexts(const std::vector<ContextEnum>& contexts) {
    std::vector<std::string> names;
    for (ContextEnum context : contexts) {
        names.emplace_back(contextName(context));
    }
    _properties.setStrings(kOfxImageEffectPropSupportedContexts, names);
}

void ImageEffectDescriptor::setSupportedBitDepths(const std::vector<BitDepthEnum>& depths) {
    std::vector<std::string> names;
    for (BitDepthEnum depth : depths) {
        names.emplace_back(bitDepthName(depth));
    }
    _properties.setStrings(kOfxImageEffectPropSupportedPixelDepths, names);
}

void ImageEffectDescriptor::setSingleInstance(bool enabled) {
    setFlag(kOfxImageEffectPluginPropSingleInstance, enabled);
}

void ImageEffectDescriptor::setHostFrameThreading(bool enabled) {
    setFlag(kOfxImageEffectPluginPropHostFrameThreading, enabled);
}

void ImageEffectDescriptor::setSupportsMultiResolution(bool enabled) {
    setFlag(kOfxImageEffectPropSupportsMultiResolution, enabled);
}

// Besides setting the host property, records the value for getSupportsTilesSet; until this is
// called that optional stays empty.
void ImageEffectDescriptor::setSupportsTiles(bool enabled) {
    setFlag(kOfxImageEffectPropSupportsTiles, enabled);
    _supportsTiles = enabled;
}

void ImageEffectDescriptor::setTemporalClipAccess(bool enabled) {
    setFlag(kOfxImageEffectPropTemporalClipAccess, enabled);
}

void ImageEffectDescriptor::setRenderTwiceAlways(bool enabled) {
    setFlag(kOfxImageEffectPluginPropFieldRenderTwiceAlways, enabled);
}

void ImageEffectDescriptor::setSupportsMultipleClipPARs(bool enabled) {
    setFlag(kOfxImageEffectPropSupportsMultipleClipPARs, enabled);
}

bool ImageEffectDescriptor::setNoSpatialAwareness(bool enabled) {
    // A string property, unlike the other flags.
    return setOptionalString(kOfxImageEffectPropNoSpatialAwareness, boolText(enabled));
}

// CUDA and OpenCL flags take the same optional route: a host that refuses them gets an Info log
// and a false return, not an exception.
bool ImageEffectDescriptor::setCudaRenderSupported(bool supported) {
    return setOptionalString(kOfxImageEffectPropCudaRenderSupported, boolText(supported));
}

bool ImageEffectDescriptor::setCudaStreamSupported(bool supported) {
    return setOptionalString(kOfxImageEffectPropCudaStreamSupported, boolText(supported));
}

bool ImageEffectDescriptor::setOpenCLRenderSupported(bool supported) {
    return setOptionalString(kOfxImageEffectPropOpenCLRenderSupported, boolText(supported));
}

void ImageEffectDescriptor::setOverlayInteractDescriptor(
    std::unique_ptr<EffectOverlayDescriptor> overlay) {
    // A null overlay is ignored and leaves any overlay set earlier in place.
    if (!overlay) {
        return;
    }
    // The same entry pointer is published under both the classic and the OFX 1.5 property names.
    void* entry = reinterpret_cast<void*>(overlay->getMainEntry());
    Logger* log = Logger::getInstance();
    // Each property is tried on its own, so refusing the first does not skip the second, and
    // neither refusal throws.
    try {
        _properties.setPointer(kOfxImageEffectPluginPropOverlayInteractV1, entry);
    } catch (const SuiteError& error) {
        log->logMessage(LogLevel::Error, "Host refused the overlay interact: %s", error.what());
    }
    try {
        _properties.setPointer(kOfxImageEffectPluginPropOverlayInteractV2, entry);
    } catch (const SuiteError& error) {
        // Hosts older than OFX 1.5 do not know it; the classic entry serves them.
        log->logMessage(LogLevel::Info, "Host refused %s; the classic overlay serves: %s",
                        kOfxImageEffectPluginPropOverlayInteractV2, error.what());
    }
    // Kept even when both properties were refused; replaces and destroys any overlay stored
    // before.
    _overlay = std::move(overlay);
}

void ImageEffectDescriptor::setFlag(const char* name, bool enabled) {
    // For example, true is written as the int 1.
    _properties.setInt(name, enabled ? 1 : 0);
}

bool ImageEffectDescriptor::setOptionalString(const char* name, const std::string& value) {
    try {
        _properties.setString(name, value);
        return true;
    } catch (const SuiteError& error) {
        Logger::getInstance()->logMessage(
            LogLevel::Info, "Host refused %s; going on without it: %s", name, error.what());
        return false;
    }
}

}  // namespace OFX
