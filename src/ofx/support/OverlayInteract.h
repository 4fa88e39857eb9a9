#pragma once

#include "ofx/support/Interact.h"
#include "ofx/support/InteractArguments.h"

namespace OFX {

// An interact drawn over the effect's image in the host's viewer. Each action
// answers whether it drew or consumed the event; the defaults do neither. Key
// actions are never consumed.
class OverlayInteract : public Interact {
  public:
    using Interact::Interact;

    virtual bool draw(const DrawArgs& args);
    virtual bool penMotion(const PenArgs& args);
    virtual bool penDown(const PenArgs& args);
    virtual bool penUp(const PenArgs& args);
    virtual bool gainFocus(const FocusArgs& args);
    virtual bool loseFocus(const FocusArgs& args);
};

}  // namespace OFX
