/*
 * Keeps the table of live effect instances, keyed by host handle, and routes instance actions to
 * them. Create asks the factory for an object and stores it, and destroy removes it. Every other
 * instance action looks the handle up and holds a shared_ptr for the length of the call, so a
 * concurrent destroy only drops the table's reference. Argument sets are checked for null before
 * use, and anything an instance throws passes up to the caller.
 */
#include "ofx/support/InstanceActions.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "ofx/api/ofx_image_effect.h"
#include "ofx/support/ActionArguments.h"
#include "ofx/support/ImageEffect.h"
#include "ofx/support/PluginFactory.h"
#include "ofx/support/PropertySet.h"
#include "ofx/support/SuiteError.h"
#include "ofx/support/Suites.h"
#include "util/Logger.h"

namespace OFX::Private {

namespace {

// Live instances by handle. Shared, so that an action still running on one
// thread keeps its instance alive while another thread destroys it.
std::mutex gInstancesMutex;
std::map<OfxImageEffectHandle, std::shared_ptr<ImageEffect>> gInstances;

// Wraps an action's argument set. When the host passed none, throws kOfxStatErrBadHandle with the
// action's name in the message.
PropertySet requiredArguments(OfxPropertySetHandle arguments, const std::string& action) {
    if (arguments == nullptr) {
        throw SuiteError(kOfxStatErrBadHandle, action + " without its arguments");
    }
    return PropertySet(arguments);
}

// The instance's context. Every host should set it; where one does not, the
// general context, which assumes the least, stands in.
ContextEnum instanceContext(OfxImageEffectHandle handle) {
    std::string name;
    // A SuiteError while reading is swallowed, and the lookup below decides from whatever name was
    // read.
    try {
        OfxPropertySetHandle properties = nullptr;
        const auto& get = suiteFunction(imageEffectSuite().getPropertySet, "getPropertySet");
        // A status other than OK, or a null set, skips the read.
        if (get(handle, &properties) == kOfxStatOK && properties != nullptr) {
            name = PropertySet(properties).getString(kOfxImageEffectPropContext);
        }
    } catch (const SuiteError&) {
    }
    const std::optional<ContextEnum> context = contextFromName(name);
    if (!context) {
        Logger::getInstance()->logMessage(
            LogLevel::Error, "Instance has no known context ('%s'); using the general context",
            name.c_str());
        return ContextEnum::General;
    }
    return *context;
}

OfxStatus createInstance(PluginFactory& factory, OfxImageEffectHandle handle) {
    if (handle == nullptr) {
        throw SuiteError(kOfxStatErrBadHandle, "Create instance without an instance handle");
    }
    // The context is read before the factory call so that the factory gets it with the handle. A
    // null result becomes kOfxStatFailed, naming the factory.
    std::shared_ptr<ImageEffect> instance = factory.createInstance(handle, instanceContext(handle));
    if (!instance) {
        throw SuiteError(kOfxStatFailed, factory.getID() + " made no instance");
    }
    // Locked only for the insertion; the factory ran unlocked, so a slow constructor does not
    // block lookups on other threads.
    std::lock_guard<std::mutex> lock(gInstancesMutex);
    // A handle already present is overwritten, which drops the table's hold on the earlier
    // instance.
    gInstances[handle] = std::move(instance);
    return kOfxStatOK;
}

OfxStatus destroyInstance(OfxImageEffectHandle handle) {
    std::shared_ptr<ImageEffect> instance;
    {
        std::lock_guard<std::mutex> lock(gInstancesMutex);
        const auto found = gInstances.find(handle);
        // An unknown or already destroyed handle answers OK, so a repeated destroy is harmless.
        if (found == gInstances.end()) {
            return kOfxStatOK;  // nothing to free
        }
        instance = std::move(found->second);
        gInstances.erase(found);
    }
    // The instance goes here, outside the lock, unless an action still runs on it.
    instance.reset();
    return kOfxStatOK;
}

OfxStatus instanceChanged(ImageEffect& instance, OfxPropertySetHandle inArgs) {
    const PropertySet arguments = requiredArguments(inArgs, kOfxActionInstanceChanged);
    // Only parameter changes reach changedParam; for any other type the instance is not called.
    if (arguments.getString(kOfxPropType) != kOfxTypeParameter) {
        return kOfxStatReplyDefault;  // clip changes need nothing from the instance
    }
    instance.changedParam(readInstanceChangedArgs(arguments), arguments.getString(kOfxPropName));
    return kOfxStatOK;
}

OfxStatus isIdentity(ImageEffect& instance, OfxPropertySetHandle inArgs,
                     OfxPropertySetHandle outArgs) {
    const IsIdentityArguments arguments =
        readIsIdentityArguments(requiredArguments(inArgs, kOfxImageEffectActionIsIdentity));
    Clip* clip = nullptr;
    // The time starts as the action's own time, so an override that sets only the clip passes
    // through the same frame.
    double time = arguments.time;
    if (!instance.isIdentity(arguments, clip, time)) {
        return kOfxStatReplyDefault;
    }
    if (clip == nullptr) {
        // The host could only pass through a clip without a name: render instead.
        Logger::getInstance()->logMessage(
            LogLevel::Error, "Identity without a clip to pass through - rendering instead");
        return kOfxStatReplyDefault;
    }
    // The out-arguments are demanded only once there is something to write, so the default replies
    // above never need them.
    const PropertySet results = requiredArguments(outArgs, kOfxImageEffectActionIsIdentity);
    results.setString(kOfxPropName, clip->getName());
    results.setDouble(kOfxPropTime, time);
    return kOfxStatOK;
}

OfxStatus render(ImageEffect& instance, OfxPropertySetHandle inArgs) {
    // Answers OK only when render returns normally; the base render and any other failure leave by
    // exception.
    instance.render(readRenderArguments(requiredArguments(inArgs, kOfxImageEffectActionRender)));
    return kOfxStatOK;
}

}  // namespace

// Returns a copy of the shared pointer, so the caller still holds the instance if it is destroyed
// right after the lock is released.
std::shared_ptr<ImageEffect> findEffectInstance(OfxImageEffectHandle handle) {
    std::lock_guard<std::mutex> lock(gInstancesMutex);
    const auto found = gInstances.find(handle);
    return found == gInstances.end() ? nullptr : found->second;
}

std::optional<OfxStatus> dispatchInstanceAction(PluginFactory& factory, const std::string& action,
                                                OfxImageEffectHandle handle,
                                                OfxPropertySetHandle inArgs,
                                                OfxPropertySetHandle outArgs) {
    // Create and destroy are handled before any lookup because they change the table itself.
    if (action == kOfxActionCreateInstance) {
        return createInstance(factory, handle);
    }
    if (action == kOfxActionDestroyInstance) {
        return destroyInstance(handle);
    }
    const bool instanceAction =
        action == kOfxActionBeginInstanceChanged || action == kOfxActionInstanceChanged ||
        action == kOfxActionEndInstanceChanged || action == kOfxImageEffectActionIsIdentity ||
        action == kOfxImageEffectActionRender;
    // An empty result tells the caller that the action is not an instance action.
    if (!instanceAction) {
        return std::nullopt;
    }
    // This reference keeps the instance alive until the action returns, even across a concurrent
    // destroy.
    const std::shared_ptr<ImageEffect> instance = findEffectInstance(handle);
    // For example, a render for a handle that was already destroyed answers kOfxStatReplyDefault,
    // not an error.
    if (!instance) {
        return kOfxStatReplyDefault;
    }
    if (action == kOfxActionInstanceChanged) {
        return instanceChanged(*instance, inArgs);
    }
    if (action == kOfxImageEffectActionIsIdentity) {
        return isIdentity(*instance, inArgs, outArgs);
    }
    if (action == kOfxImageEffectActionRender) {
        return render(*instance, inArgs);
    }
    // Begin and end of a group of changes: nothing to prepare or finish.
    return kOfxStatReplyDefault;
}

}  // namespace OFX::Private
