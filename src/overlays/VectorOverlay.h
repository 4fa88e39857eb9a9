#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// An arrow from a centre position whose tip sets a direction parameter
// (degrees, 0 along +x, counter-clockwise) and, when one is named, a
// magnitude parameter: a fraction of the frame's smaller side. Stands on its
// own or is attached to a point, whose position then is its centre.
class VectorOverlay : public OverlayBase {
  public:
    VectorOverlay(ImageEffect* effect, std::string directionName, std::string centerName,
                  std::string magnitudeName, float fixedMagnitude);

    void draw(OfxDrawContextHandle context, const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;

    void ensureParams();
    // Normalized; the frame centre without a centre parameter.
    OfxPointD getCenterPosition(double time) const;
    // Degrees; 0 without a direction parameter.
    double getDirection(double time) const;
    // The magnitude parameter's value, or the fixed magnitude without one.
    double getMagnitude(double time) const;
    // Two barbs of `size` pixels back from the tip at `tipX`, `tipY` of an
    // arrow pointing along `angle` (radians).
    void drawArrowHead(OfxDrawContextHandle context, double tipX, double tipY, double angle,
                       double size, const OfxPointD& pixelScale) const;

  private:
    struct Geometry {
        OfxPointD center;
        OfxPointD tip;
        double angle;   // radians
        double length;  // units
    };
    Geometry geometry(double time) const;

    std::string _directionName;
    std::string _centerName;
    std::string _magnitudeName;
    float _fixedMagnitude;
    DoubleParam* _directionParam = nullptr;
    DoubleParam* _magnitudeParam = nullptr;
    Double2DParam* _centerParam = nullptr;
};

}  // namespace OFX
