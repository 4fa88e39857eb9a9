#pragma once

#include "ofx/api/ofx_core.h"

namespace OFX {

class ImageEffect;

// The frame on-screen controls are drawn over: taken to start at (0, 0) and
// to be as large as the source clip's region of definition. Maps between
// frame coordinates (canonical units) and normalized ones ((0, 0) at the
// origin corner, (1, 1) at the opposite one).
class OverlayFrame {
  public:
    static constexpr double DEFAULT_WIDTH = 1920.0;
    static constexpr double DEFAULT_HEIGHT = 1080.0;

    // Reads the size of the clip "Source" at `time`. Without an effect, a
    // connected clip or an answer from the host, the size stays as it was; a
    // side that is not a positive finite length takes its default, so both
    // sides are always positive.
    void update(ImageEffect* effect, double time);

    double width() const { return _width; }
    double height() const { return _height; }

    OfxPointD normalizedToPixel(double u, double v) const;
    OfxPointD pixelToNormalized(double x, double y) const;

  private:
    double _width = DEFAULT_WIDTH;
    double _height = DEFAULT_HEIGHT;
};

}  // namespace OFX
