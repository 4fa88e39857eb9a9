#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// A rectangle centred on a centre position whose right edge, top edge and
// top-right corner set a 2D scale parameter: the half-width as a fraction of
// the frame width, the half-height as a fraction of its height.
class Scale2DOverlay : public OverlayBase {
  public:
    enum class ScaleDragMode { None = 0, X = 1, Y = 2, Corner = 3 };

    Scale2DOverlay(ImageEffect* effect, std::string scaleName, std::string centerName);

    void draw(OfxDrawContextHandle context, const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;
    void cancelDrag() override;

    void ensureParams();
    // Normalized; the frame centre without a centre parameter.
    OfxPointD getCenterPosition(double time) const;
    // The parameter's value as it is; (0.2, 0.2) without one.
    OfxPointD getScale(double time) const;
    ScaleDragMode dragMode() const { return _dragMode; }

  private:
    void stopDrag();

    std::string _scaleName;
    std::string _centerName;
    Double2DParam* _scaleParam = nullptr;
    Double2DParam* _centerParam = nullptr;
    ScaleDragMode _dragMode = ScaleDragMode::None;
};

}  // namespace OFX
