#pragma once

#include <optional>

#include "ofx/support/ImageEffect.h"
#include "ofx/support/OverlayInteract.h"
#include "overlays/OverlayFrame.h"

namespace OFX {

// The interact of an effect that declares no on-screen controls but has a 2D
// parameter "center": a white crosshair, green while dragged, that moves the
// centre, which is always held in normalized frame coordinates. Opens no edit
// blocks; asks the host to redraw as the centre moves.
class PointOverlayInteract : public OverlayInteract {
  public:
    PointOverlayInteract(OfxInteractHandle handle, ImageEffect* effect);

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;
    bool gainFocus(const FocusArgs& args) override;
    bool loseFocus(const FocusArgs& args) override;

    OfxPointD normalizedToPixel(double u, double v) const;
    OfxPointD pixelToNormalized(double x, double y) const;
    void updateImageDimensions(double time);
    void ensureCenterParam();
    // Within 15 units of `p` on each axis.
    static bool isNearCrosshair(const OfxPointD& pen, const OfxPointD& p);
    void drawCrosshair(OfxDrawContextHandle context, const OfxPointD& position,
                       const OfxPointD& pixelScale, bool highlighted) const;

  private:
    // The centre's normalized value at `time`, when it can be read.
    std::optional<OfxPointD> centerValue(double time) const;

    ImageEffect* _effect;
    Double2DParam* _centerParam = nullptr;
    bool _dragging = false;
    OverlayFrame _frame;
};

}  // namespace OFX
