/*
 * Turns the host's in-argument property sets for the instance-changed, is-identity and render
 * actions into plain structs. Time is read directly, so a missing time passes the SuiteError on to
 * the caller. Every other property goes through optional(), which replaces a SuiteError with a
 * fixed default.
 */
#include "ofx/support/ActionArguments.h"

#include <string>

#include "ofx/api/ofx_gpu_render.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/support/SuiteError.h"

namespace OFX::Private {

namespace {

// `read()`, or `fallback` when the host did not provide the property.
template <class T, class Read>
T optional(T fallback, Read&& read) {
    // Only SuiteError is caught; any other exception from read() still propagates.
    try {
        return read();
    } catch (const SuiteError&) {
        return fallback;
    }
}

OfxPointD readRenderScale(const PropertySet& inArgs) {
    return optional(OfxPointD{1.0, 1.0}, [&] {
        return OfxPointD{inArgs.getDouble(kOfxImageEffectPropRenderScale, 0),
                         inArgs.getDouble(kOfxImageEffectPropRenderScale, 1)};
    });
}

OfxRectI readRenderWindow(const PropertySet& inArgs) {
    // All four corners come from one read, so if any index fails the whole window falls back to
    // the empty rectangle rather than a partly filled one.
    return optional(OfxRectI{0, 0, 0, 0}, [&] {
        return OfxRectI{inArgs.getInt(kOfxImageEffectPropRenderWindow, 0),
                        inArgs.getInt(kOfxImageEffectPropRenderWindow, 1),
                        inArgs.getInt(kOfxImageEffectPropRenderWindow, 2),
                        inArgs.getInt(kOfxImageEffectPropRenderWindow, 3)};
    });
}

bool readFlag(const PropertySet& inArgs, const char* name) {
    // Any nonzero integer counts as set; a missing property reads as false.
    return optional(false, [&] { return inArgs.getInt(name) != 0; });
}

InstanceChangeReason reasonFromName(const std::string& name) {
    if (name == kOfxChangePluginEdited) {
        return InstanceChangeReason::PluginEdit;
    }
    if (name == kOfxChangeTime) {
        return InstanceChangeReason::Time;
    }
    // Any other name lands here, including the empty string returned when the host gives no change
    // reason.
    return InstanceChangeReason::UserEdit;
}

}  // namespace

InstanceChangedArgs readInstanceChangedArgs(const PropertySet& inArgs) {
    InstanceChangedArgs args;
    args.time = inArgs.getDouble(kOfxPropTime);
    args.reason = reasonFromName(
        optional(std::string(), [&] { return inArgs.getString(kOfxPropChangeReason); }));
    args.renderScale = readRenderScale(inArgs);
    return args;
}

IsIdentityArguments readIsIdentityArguments(const PropertySet& inArgs) {
    IsIdentityArguments args;
    args.time = inArgs.getDouble(kOfxPropTime);
    args.renderWindow = readRenderWindow(inArgs);
    args.renderScale = readRenderScale(inArgs);
    return args;
}

RenderArguments readRenderArguments(const PropertySet& inArgs) {
    RenderArguments args;
    args.time = inArgs.getDouble(kOfxPropTime);
    args.renderWindow = readRenderWindow(inArgs);
    args.renderScale = readRenderScale(inArgs);
    args.isEnabledOpenCLRender = readFlag(inArgs, kOfxImageEffectPropOpenCLEnabled);
    args.isEnabledCudaRender = readFlag(inArgs, kOfxImageEffectPropCudaEnabled);
    args.isEnabledMetalRender = readFlag(inArgs, kOfxImageEffectPropMetalEnabled);
    args.interactiveRenderStatus = readFlag(inArgs, kOfxImageEffectPropInteractiveRenderStatus);
    args.sequentialRenderStatus = readFlag(inArgs, kOfxImageEffectPropSequentialRenderStatus);
    // The explicit void* is needed: given nullptr alone, T would deduce as std::nullptr_t and the
    // lambda's void* result could not convert to it.
    args.pCudaStream =
        optional<void*>(nullptr, [&] { return inArgs.getPointer(kOfxImageEffectPropCudaStream); });
    return args;
}

}  // namespace OFX::Private
