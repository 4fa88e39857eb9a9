#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// A circle around a centre position whose edge sets a radius parameter: a
// fraction of the frame's smaller side.
class RadiusOverlay : public OverlayBase {
  public:
    RadiusOverlay(ImageEffect* effect, std::string radiusName, std::string centerName);

    void draw(OfxDrawContextHandle context, const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;

    void ensureParams();
    // Normalized; the frame centre without a centre parameter.
    OfxPointD getCenterPosition(double time) const;
    // 0.1 without a radius parameter.
    double getRadius(double time) const;
    // Within `tolerance` units of the circle's line.
    static bool isNearCircleEdge(const OfxPointD& pen, double cx, double cy, double radius,
                                 double tolerance);

  private:
    std::string _radiusName;
    std::string _centerName;
    DoubleParam* _radiusParam = nullptr;
    Double2DParam* _centerParam = nullptr;
};

}  // namespace OFX
