/*
 * Default action handlers of an overlay interact: each ignores its arguments and returns false, so
 * a subclass overrides only the actions it handles.
 */
#include "ofx/support/OverlayInteract.h"

namespace OFX {

bool OverlayInteract::draw(const DrawArgs&) {
    return false;
}

bool OverlayInteract::penMotion(const PenArgs&) {
    return false;
}

bool OverlayInteract::penDown(const PenArgs&) {
    return false;
}

bool OverlayInteract::penUp(const PenArgs&) {
    return false;
}

bool OverlayInteract::gainFocus(const FocusArgs&) {
    return false;
}

bool OverlayInteract::loseFocus(const FocusArgs&) {
    return false;
}

}  // namespace OFX
