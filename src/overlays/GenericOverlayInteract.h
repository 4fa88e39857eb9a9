#pragma once

#include <memory>

#include "ofx/support/ImageEffect.h"
#include "ofx/support/OverlayInteract.h"
#include "overlays/OverlayManager.h"

namespace OFX {

// The interact of an effect whose definition declares on-screen controls:
// shows the controls registered for the active effect, built at the first
// draw that finds them.
class GenericOverlayInteract : public OverlayInteract {
  public:
    GenericOverlayInteract(OfxInteractHandle handle, ImageEffect* effect);
    ~GenericOverlayInteract() override;

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;
    // Ends a drag in progress, closing its edit block: the pen's release
    // goes elsewhere once the viewer has lost the focus.
    bool loseFocus(const FocusArgs& args) override;

  private:
    std::unique_ptr<OverlayManager> _manager;
    ImageEffect* _effect;
};

}  // namespace OFX
