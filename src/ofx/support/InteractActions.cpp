/*
 * Routes overlay interact actions from the host to OverlayInteract objects made by an
 * EffectOverlayDescriptor. Describe sets a label on the interact's properties. Create looks up the
 * effect instance named in those properties, asks the descriptor for an interact, and stores both
 * in a table keyed by interact handle; destroy removes the entry. Other actions find the entry,
 * hold it through a shared_ptr while the interact runs, and turn its true or false answer into
 * kOfxStatOK or kOfxStatReplyDefault. The public entry is noexcept and runs all of this inside
 * runGuarded.
 */
#include "ofx/support/InteractActions.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ofx/api/ofx_interact.h"
#include "ofx/support/ExceptionBoundary.h"
#include "ofx/support/ImageEffect.h"
#include "ofx/support/InstanceActions.h"
#include "ofx/support/OverlayDescriptor.h"
#include "ofx/support/PropertySet.h"
#include "ofx/support/SuiteError.h"
#include "ofx/support/Suites.h"
#include "util/Logger.h"

namespace OFX::Private {

namespace {

// A live interact and the effect instance it draws over, which it keeps
// alive should the host destroy the effect first.
struct LiveInteract {
    // Null when the host named no live instance; the interact is then made without one.
    std::shared_ptr<ImageEffect> effect;
    // Never null once stored, because createInstance throws before storing a null interact.
    std::unique_ptr<OverlayInteract> interact;
};

std::mutex gInteractsMutex;
// Entries are shared so that a running action keeps its LiveInteract after a concurrent destroy
// erases it.
std::map<OfxInteractHandle, std::shared_ptr<LiveInteract>> gInteracts;

// Copies the pointer under the lock; gives null for an unknown handle.
std::shared_ptr<LiveInteract> findInteract(OfxInteractHandle handle) {
    std::lock_guard<std::mutex> lock(gInteractsMutex);
    const auto found = gInteracts.find(handle);
    return found == gInteracts.end() ? nullptr : found->second;
}

// The interact's own property set, through the interact suite; null on a
// host without it.
OfxPropertySetHandle interactProperties(OfxInteractHandle handle) {
    const OfxInteractSuiteV1* suite = gInteractSuite;
    OfxPropertySetHandle properties = nullptr;
    // A missing suite, a missing function or a failing status each give null, without throwing.
    if (suite == nullptr || suite->interactGetPropertySet == nullptr ||
        suite->interactGetPropertySet(handle, &properties) != kOfxStatOK) {
        return nullptr;
    }
    return properties;
}

OfxStatus describe(const EffectOverlayDescriptor& descriptor, OfxInteractHandle handle) {
    const OfxPropertySetHandle properties = interactProperties(handle);
    // With no property set there is nothing to label, and describe still answers OK.
    if (properties == nullptr) {
        return kOfxStatOK;
    }
    try {
        PropertySet(properties).setString(kOfxPropLabel, descriptor.getLabel());
    } catch (const SuiteError& error) {
        // The label only helps tools; a host that does not take it loses nothing.
        Logger::getInstance()->logMessage("Interact label not set: %s", error.what());
    }
    return kOfxStatOK;
}

// The live effect instance the host made the interact for, or null: the
// interact then works without one.
std::shared_ptr<ImageEffect> effectOf(OfxInteractHandle handle) {
    const OfxPropertySetHandle properties = interactProperties(handle);
    std::shared_ptr<ImageEffect> instance;
    if (properties != nullptr) {
        try {
            // The effect handle is read as a pointer property and looked up in the live-instance
            // table; a handle not in that table gives null.
            instance = findEffectInstance(static_cast<OfxImageEffectHandle>(
                PropertySet(properties).getPointer(kOfxPropEffectInstance)));
        } catch (const SuiteError& error) {
            Logger::getInstance()->logMessage(LogLevel::Error, "Interact without its effect: %s",
                                              error.what());
        }
    }
    // Logged both when the read failed and when the handle is unknown, so a failed read logs
    // twice.
    if (!instance) {
        Logger::getInstance()->logMessage(
            LogLevel::Error, "An interact was made for no effect instance of this plug-in");
    }
    return instance;
}

OfxStatus createInstance(EffectOverlayDescriptor& descriptor, OfxInteractHandle handle) {
    if (handle == nullptr) {
        throw SuiteError(kOfxStatErrBadHandle, "Create interact without an interact handle");
    }
    auto live = std::make_shared<LiveInteract>();
    // The effect is looked up first so the descriptor can receive its raw pointer, which stays
    // valid while live->effect holds a reference.
    live->effect = effectOf(handle);
    live->interact = descriptor.createInstance(handle, live->effect.get());
    if (!live->interact) {
        throw SuiteError(kOfxStatFailed, "The overlay descriptor made no interact");
    }
    // The lock is held only to store the entry; a second create for the same handle replaces the
    // earlier interact.
    std::lock_guard<std::mutex> lock(gInteractsMutex);
    gInteracts[handle] = std::move(live);
    return kOfxStatOK;
}

OfxStatus destroyInstance(OfxInteractHandle handle) {
    std::shared_ptr<LiveInteract> live;
    {
        std::lock_guard<std::mutex> lock(gInteractsMutex);
        const auto found = gInteracts.find(handle);
        // An unknown handle answers OK, so a repeated destroy is harmless.
        if (found == gInteracts.end()) {
            return kOfxStatOK;
        }
        live = std::move(found->second);
        gInteracts.erase(found);
    }
    // Goes here, outside the lock, unless an action still runs on it.
    live.reset();
    return kOfxStatOK;
}

// True means the interact consumed the action and answers kOfxStatOK; false lets the host do its
// default.
OfxStatus answer(bool handled) {
    return handled ? kOfxStatOK : kOfxStatReplyDefault;
}

OfxStatus interactAction(OverlayInteract& interact, const std::string& action,
                         OfxPropertySetHandle inArgs) {
    const PropertySet arguments(inArgs);
    if (action == kOfxInteractActionDraw) {
        return answer(interact.draw(readDrawArgs(arguments)));
    }
    PenArgs pen;
    // The pen arguments are read only for the three pen actions. A position that cannot be read
    // answers kOfxStatReplyDefault without calling the interact.
    const bool isPen = action == kOfxInteractActionPenDown ||
                       action == kOfxInteractActionPenMotion || action == kOfxInteractActionPenUp;
    if (isPen && !readPenArgs(arguments, pen)) {
        Logger::getInstance()->logMessage(LogLevel::Error, "%s without a usable pen position",
                                          action.c_str());
        return kOfxStatReplyDefault;
    }
    if (action == kOfxInteractActionPenDown) {
        return answer(interact.penDown(pen));
    }
    if (action == kOfxInteractActionPenMotion) {
        return answer(interact.penMotion(pen));
    }
    if (action == kOfxInteractActionPenUp) {
        return answer(interact.penUp(pen));
    }
    if (action == kOfxInteractActionGainFocus) {
        return answer(interact.gainFocus(readFocusArgs(arguments)));
    }
    if (action == kOfxInteractActionLoseFocus) {
        return answer(interact.loseFocus(readFocusArgs(arguments)));
    }
    // Key actions and anything newer: not consumed.
    return kOfxStatReplyDefault;
}

OfxStatus dispatch(EffectOverlayDescriptor& descriptor, const std::string& action,
                   OfxInteractHandle handle, OfxPropertySetHandle inArgs) {
    if (action == kOfxActionDescribeInteract) {
        return describe(descriptor, handle);
    }
    if (action == kOfxActionCreateInstanceInteract) {
        return createInstance(descriptor, handle);
    }
    if (action == kOfxActionDestroyInstanceInteract) {
        return destroyInstance(handle);
    }
    // Every other action needs a live interact; an unknown handle gets the default reply.
    const std::shared_ptr<LiveInteract> live = findInteract(handle);
    if (!live) {
        return kOfxStatReplyDefault;
    }
    // live is held until interactAction returns, so a destroy during the action does not free the
    // interact under it.
    return interactAction(*live->interact, action, inArgs);
}

}  // namespace

OfxStatus dispatchInteractAction(EffectOverlayDescriptor& descriptor, const char* action,
                                 const void* handle, OfxPropertySetHandle inArgs,
                                 OfxPropertySetHandle) noexcept {
    // A null action name is answered with kOfxStatErrValue before runGuarded, since it could be
    // neither logged nor compared.
    if (action == nullptr) {
        return kOfxStatErrValue;
    }
    return runGuarded(action, [&] {
        Logger::getInstance()->logMessage("OFX interact action %s", action);
        // The host passes the handle as a const void*; the cast restores the OFX interact handle
        // type.
        const auto interact = static_cast<OfxInteractHandle>(const_cast<void*>(handle));
        return dispatch(descriptor, action, interact, inArgs);
    });
}

}  // namespace OFX::Private
