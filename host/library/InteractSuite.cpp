/*
 * Fills the interact suite with three functions, each of which reaches the Interact through
 * withLive before acting on it.
 */
#include "library/InteractSuite.h"

#include "library/Interact.h"
#include "library/SuiteGuard.h"

namespace ofxhost {

namespace {

OfxStatus swapBuffers(OfxInteractHandle handle) {
    // Only checks that the handle is live.
    return withLive<Interact>(handle, [](Interact&) { return kOfxStatOK; });
}

OfxStatus redraw(OfxInteractHandle handle) {
    return withLive<Interact>(handle, [](Interact& interact) {
        // Only counts the request; nothing is drawn here.
        interact.requestRedraw();
        return kOfxStatOK;
    });
}

OfxStatus getPropertySet(OfxInteractHandle handle, OfxPropertySetHandle* properties) {
    // A null output gives kOfxStatErrValue before the handle is looked at.
    if (properties == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<Interact>(handle, [&](Interact& interact) {
        *properties = interact.properties().handle();
        return kOfxStatOK;
    });
}

const OfxInteractSuiteV1 kSuite = {swapBuffers, redraw, getPropertySet};

}  // namespace

const OfxInteractSuiteV1* interactSuite() {
    return &kSuite;
}

}  // namespace ofxhost
