/*
 * Defines the property sets the host gives to effect descriptors, effect instances, parameter
 * sets, clips and interacts, each with its starting values. Every function chains PropertySet add
 * calls. Entries added with kVariable are flagged variable and mostly start with no values. The
 * instance functions take the context, project size, descriptor handle or viewport from their
 * callers. Clip instances derive their components and depth from whether the clip is connected.
 * One frame-rate constant feeds the instance and clip sets, so they agree.
 */
#include "library/EffectProperties.h"

#include "ofx/api/ofx_api.h"

namespace ofxhost {

namespace {

constexpr int kVariable = Property::kVariable;

// What this host gives every instance: a project of one frame at 24 fps.
constexpr double kFrameRate = 24.0;

}  // namespace

void defineEffectDescriptorProperties(PropertySet& set, const HostOptions& options,
                                      const std::string& bundlePath) {
    // Descriptor defaults announce CPU rendering only, with OpenGL, CUDA, Metal and OpenCL
    // reported as "false", render safety per instance, and host frame threading on.
    set.addString(kOfxPropType, {kOfxTypeImageEffect})
        .addString(kOfxPropLabel, {""})
        .addString(kOfxPropShortLabel, {""})
        .addString(kOfxPropLongLabel, {""})
        .addInt(kOfxPropVersion, {0}, kVariable)
        .addString(kOfxPropVersionLabel, {""})
        .addString(kOfxPropPluginDescription, {""})
        .addString(kOfxImageEffectPropSupportedContexts, {}, kVariable)
        .addString(kOfxImageEffectPluginPropGrouping, {""})
        .addInt(kOfxImageEffectPluginPropSingleInstance, {0})
        .addString(kOfxImageEffectPluginRenderThreadSafety, {kOfxImageEffectRenderInstanceSafe})
        .addInt(kOfxImageEffectPluginPropHostFrameThreading, {1})
        .addPointer(kOfxImageEffectPluginPropOverlayInteractV1, {nullptr})
        .addString(kOfxImageEffectPropOpenCLSupported, {"false"})
        .addInt(kOfxImageEffectPropSupportsMultiResolution, {1})
        .addInt(kOfxImageEffectPropSupportsTiles, {1})
        .addInt(kOfxImageEffectPropTemporalClipAccess, {0})
        .addString(kOfxImageEffectPropSupportedPixelDepths, {}, kVariable)
        .addInt(kOfxImageEffectPluginPropFieldRenderTwiceAlways, {1})
        .addInt(kOfxImageEffectPropSupportsMultipleClipDepths, {0})
        .addInt(kOfxImageEffectPropSupportsMultipleClipPARs, {0})
        .addString(kOfxImageEffectPropClipPreferencesSlaveParam, {}, kVariable)
        .addString(kOfxImageEffectPropOpenGLRenderSupported, {"false"})
        .addString(kOfxImageEffectPropCPURenderSupported, {"true"})
        .addString(kOfxPluginPropFilePath, {bundlePath})
        .addString(kOfxOpenGLPropPixelDepth, {}, kVariable)
        .addString(kOfxImageEffectPropColourManagementAvailableConfigs, {}, kVariable)
        .addString(kOfxImageEffectPropColourManagementStyle, {kOfxImageEffectColourManagementNone})
        .addString(kOfxImageEffectPropNoSpatialAwareness, {"false"})
        .addInt(kOfxImageEffectInstancePropSequentialRender, {0})
        .addString(kOfxImageEffectPropCudaRenderSupported, {"false"})
        .addString(kOfxImageEffectPropCudaStreamSupported, {"false"})
        .addString(kOfxImageEffectPropMetalRenderSupported, {"false"})
        .addString(kOfxImageEffectPropOpenCLRenderSupported, {"false"});
    // The V2 overlay pointer exists only when the host options enable it; otherwise the descriptor
    // has no such property.
    if (options.overlayInteractV2) {
        set.addPointer(kOfxImageEffectPluginPropOverlayInteractV2, {nullptr});
    }
}

void defineEffectInstanceProperties(PropertySet& set, const std::string& context,
                                    void* descriptorHandle, const ProjectSize& project) {
    // Size and extent are both the whole project, with a zero offset; a 1920 by 1080 project gives
    // {1920, 1080} for both.
    const double width = project.width;
    const double height = project.height;
    set.addString(kOfxPropType, {kOfxTypeImageEffectInstance})
        .addString(kOfxImageEffectPropContext, {context})
        .addPointer(kOfxPropInstanceData, {nullptr})
        .addDouble(kOfxImageEffectPropProjectSize, {width, height})
        .addDouble(kOfxImageEffectPropProjectOffset, {0.0, 0.0})
        .addDouble(kOfxImageEffectPropProjectExtent, {width, height})
        .addDouble(kOfxImageEffectPropProjectPixelAspectRatio, {1.0})
        .addDouble(kOfxImageEffectInstancePropEffectDuration, {1.0})
        .addInt(kOfxImageEffectInstancePropSequentialRender, {0})
        .addInt(kOfxImageEffectPropSupportsTiles, {1})
        .addString(kOfxImageEffectPropOpenGLRenderSupported, {"false"})
        .addString(kOfxImageEffectPropCPURenderSupported, {"true"})
        .addDouble(kOfxImageEffectPropFrameRate, {kFrameRate})
        .addInt(kOfxPropIsInteractive, {0})
        .addString(kOfxImageEffectPropOCIOConfig, {""})
        .addString(kOfxImageEffectPropOCIODisplay, {""})
        .addString(kOfxImageEffectPropOCIOView, {""})
        .addString(kOfxImageEffectPropColourManagementConfig, {""})
        .addString(kOfxImageEffectPropColourManagementStyle, {kOfxImageEffectColourManagementNone})
        .addString(kOfxImageEffectPropDisplayColourspace, {""})
        .addPointer(kOfxImageEffectPropPluginHandle, {descriptorHandle});
    // An instance's parameter set shares the instance's property set.
    defineParamSetProperties(set);
}

// Needs-syncing starts at 0 and the page order starts empty and variable; the instance definition
// also calls this, so instance sets carry both.
void defineParamSetProperties(PropertySet& set) {
    set.addInt(kOfxPropParamSetNeedsSyncing, {0})
        .addString(kOfxPluginPropParamPageOrder, {}, kVariable);
}

void defineClipDescriptorProperties(PropertySet& set, const std::string& name) {
    // The clip name fills the plain, short and long labels.
    set.addString(kOfxPropType, {kOfxTypeClip})
        .addString(kOfxPropName, {name})
        .addString(kOfxPropLabel, {name})
        .addString(kOfxPropShortLabel, {name})
        .addString(kOfxPropLongLabel, {name})
        .addString(kOfxImageEffectPropSupportedComponents, {}, kVariable)
        .addInt(kOfxImageEffectPropTemporalClipAccess, {0})
        .addInt(kOfxImageClipPropOptional, {0})
        .addString(kOfxImageClipPropFieldExtraction, {kOfxImageFieldDoubled})
        .addInt(kOfxImageClipPropIsMask, {0})
        .addInt(kOfxImageEffectPropSupportsTiles, {1});
}

// A disconnected clip gets None for components and depth whatever pixelDepth says. A connected
// clip gets RGBA and pixelDepth, and the unmapped copies match them.
void defineClipInstanceProperties(PropertySet& set, bool connected, const std::string& pixelDepth) {
    const std::string components = connected ? kOfxImageComponentRGBA : kOfxImageComponentNone;
    const std::string depth = connected ? pixelDepth : kOfxBitDepthNone;
    set.addString(kOfxImageClipPropColourspace, {""})
        .addString(kOfxImageClipPropPreferredColourspaces, {}, kVariable)
        .addString(kOfxImageEffectPropPixelDepth, {depth})
        .addString(kOfxImageEffectPropComponents, {components})
        .addString(kOfxImageClipPropUnmappedPixelDepth, {depth})
        .addString(kOfxImageClipPropUnmappedComponents, {components})
        .addString(kOfxImageEffectPropPreMultiplication, {kOfxImagePreMultiplied})
        .addDouble(kOfxImagePropPixelAspectRatio, {1.0})
        .addDouble(kOfxImageEffectPropFrameRate, {kFrameRate})
        .addDouble(kOfxImageEffectPropFrameRange, {0.0, 0.0})
        .addString(kOfxImageClipPropFieldOrder, {kOfxImageFieldNone})
        .addInt(kOfxImageClipPropConnected, {connected ? 1 : 0})
        .addDouble(kOfxImageEffectPropUnmappedFrameRange, {0.0, 0.0})
        .addDouble(kOfxImageEffectPropUnmappedFrameRate, {kFrameRate})
        .addInt(kOfxImageClipPropContinuousSamples, {0});
}

// Spans from the origin to the project width and height, so 1920 by 1080 gives {0, 0, 1920, 1080}.
OfxRectD projectRegion(const ProjectSize& project) {
    return {0.0, 0.0, static_cast<double>(project.width), static_cast<double>(project.height)};
}

// Interact descriptors start at 8 bits without alpha, the same two values the instance set below
// uses.
void defineInteractDescriptorProperties(PropertySet& set) {
    // The label is not in the standard's list; plug-ins may name the kind of
    // interact there, and the overlay command shows it.
    set.addInt(kOfxInteractPropHasAlpha, {0})
        .addInt(kOfxInteractPropBitDepth, {8})
        .addString(kOfxPropLabel, {""});
}

void defineInteractInstanceProperties(PropertySet& set, OfxImageEffectHandle effect,
                                      const OfxPointI& viewport) {
    // Starts with a pixel scale of 1, a black background, a white suggested colour and no slave
    // parameters; the viewport size comes from the caller.
    set.addPointer(kOfxPropEffectInstance, {effect})
        .addPointer(kOfxPropInstanceData, {nullptr})
        .addDouble(kOfxInteractPropPixelScale, {1.0, 1.0})
        .addDouble(kOfxInteractPropBackgroundColour, {0.0, 0.0, 0.0})
        .addInt(kOfxInteractPropHasAlpha, {0})
        .addInt(kOfxInteractPropBitDepth, {8})
        .addString(kOfxInteractPropSlaveToParam, {}, kVariable)
        .addDouble(kOfxInteractPropSuggestedColour, {1.0, 1.0, 1.0})
        .addInt(kOfxInteractPropViewportSize, {viewport.x, viewport.y});
}

}  // namespace ofxhost
