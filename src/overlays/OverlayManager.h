#pragma once

#include <memory>
#include <vector>

#include "definition/XMLEffectDefinition.h"
#include "ofx/support/ImageEffect.h"
#include "ofx/support/InteractArguments.h"
#include "overlays/OverlayBase.h"

namespace OFX {

// The controls of one interact, made from the definition's overlays: draws
// them in definition order (later ones on top) and routes the pen to them.
// The control that accepts a pen-down captures the pen: motion and release
// go to it alone until its drag ends.
class OverlayManager {
  public:
    OverlayManager(ImageEffect* effect,
                   const std::vector<XMLEffectDefinition::OverlayDef>& overlays,
                   XMLEffectDefinition::OverlayCoordSystem coordSystem);
    OverlayManager(const OverlayManager&) = delete;
    OverlayManager& operator=(const OverlayManager&) = delete;

    // False without a host draw suite or without controls.
    bool draw(const DrawArgs& args);
    bool penMotion(const PenArgs& args);
    // Offered to the topmost control first.
    bool penDown(const PenArgs& args);
    bool penUp(const PenArgs& args);
    // The viewer lost the focus: a drag in progress ends where it is, its
    // edit block closed. True when there was one.
    bool loseFocus();

    std::size_t size() const { return _overlays.size(); }

  private:
    std::unique_ptr<OverlayBase> createOverlay(const XMLEffectDefinition::OverlayDef& def) const;
    std::unique_ptr<OverlayBase> createPoint(const XMLEffectDefinition::OverlayDef& def) const;
    void configure(OverlayBase& overlay, const XMLEffectDefinition::OverlayDef& def) const;

    ImageEffect* _effect;
    std::vector<std::unique_ptr<OverlayBase>> _overlays;
    OverlayBase* _captured = nullptr;
    XMLEffectDefinition::OverlayCoordSystem _coordSystem;
};

}  // namespace OFX
