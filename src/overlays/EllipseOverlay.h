#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// An ellipse around a centre position with two handles that set a 2D radii
// parameter: the X and Y radii, each a fraction of the frame's smaller side.
class EllipseOverlay : public OverlayBase {
  public:
    enum class EllipseDragMode { None = 0, X = 1, Y = 2 };

    EllipseOverlay(ImageEffect* effect, std::string radiiName, std::string centerName);

    void draw(OfxDrawContextHandle context, const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;
    void cancelDrag() override;

    void ensureParams();
    // Normalized; the frame centre without a centre parameter.
    OfxPointD getCenterPosition(double time);
    // The parameter's value as it is; (0.1, 0.1) without one.
    OfxPointD getRadii(double time);
    EllipseDragMode dragMode() const { return _dragMode; }

    // The outline as 48 segments.
    void drawEllipse(OfxDrawContextHandle context, double cx, double cy, double radiusX,
                     double radiusY, const OfxPointD& pixelScale) const;
    // A handle mark at (x, y): 12 pixels outward (right or up), a little inward.
    void drawTick(OfxDrawContextHandle context, double x, double y, bool horizontal,
                  const OfxPointD& pixelScale) const;

  private:
    void stopDrag();

    std::string _radiiName;
    std::string _centerName;
    Double2DParam* _radiiParam = nullptr;
    Double2DParam* _centerParam = nullptr;
    EllipseDragMode _dragMode = EllipseDragMode::None;
};

}  // namespace OFX
