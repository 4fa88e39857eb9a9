#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// A vertical slider for a single value from 0 to 1, at a fixed fraction of
// the frame width, spanning the middle 80% of the frame's height.
class VSliderOverlay : public OverlayBase {
  public:
    VSliderOverlay(ImageEffect* effect, std::string paramName, float fixedX);

    void draw(OfxDrawContextHandle context, const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;

    void ensureParam();

  private:
    struct Track {
        double x;
        double bottom;
        double top;
    };
    Track track() const;

    std::string _paramName;
    float _fixedX;
    DoubleParam* _param = nullptr;
};

}  // namespace OFX
