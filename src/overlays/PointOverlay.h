#pragma once

#include <memory>
#include <string>

#include "overlays/OverlayBase.h"
#include "overlays/VectorOverlay.h"

namespace OFX {

// A draggable marker for a 2D position parameter, in one of seven styles,
// optionally with an arrow attached that it owns, draws after itself and
// offers every pen event first.
class PointOverlay : public OverlayBase {
  public:
    enum class Style {
        Crosshair = 0,
        Target = 1,
        Cross = 2,
        Diamond = 3,
        Axis = 4,
        Dot = 5,
        Sun = 6
    };

    PointOverlay(ImageEffect* effect, std::string paramName, Style style);

    // The style of a keyword, in any case; crosshair for anything else.
    static Style parseStyle(const std::string& text);

    // Takes the arrow, replacing any earlier one.
    void setVectorChild(std::unique_ptr<VectorOverlay> arrow);
    void ensureParam();

    void draw(OfxDrawContextHandle context, const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;
    void cancelDrag() override;
    // While the point or its arrow is dragged.
    bool isDragging() const override;

    // The style shapes at frame position `p`.
    void drawCrosshair(OfxDrawContextHandle context, const OfxPointD& p,
                       const OfxPointD& pixelScale) const;
    void drawTarget(OfxDrawContextHandle context, const OfxPointD& p,
                    const OfxPointD& pixelScale) const;
    void drawCross(OfxDrawContextHandle context, const OfxPointD& p,
                   const OfxPointD& pixelScale) const;
    void drawDiamond(OfxDrawContextHandle context, const OfxPointD& p,
                     const OfxPointD& pixelScale) const;
    void drawAxis(OfxDrawContextHandle context, const OfxPointD& p,
                  const OfxPointD& pixelScale) const;
    void drawDot(OfxDrawContextHandle context, const OfxPointD& p,
                 const OfxPointD& pixelScale) const;
    void drawSun(OfxDrawContextHandle context, const OfxPointD& p,
                 const OfxPointD& pixelScale) const;

  private:
    std::string _paramName;
    Style _style;
    Double2DParam* _param = nullptr;
    std::unique_ptr<VectorOverlay> _vectorChild;
    // The normalized position while dragged.
    double _dragU = 0.5;
    double _dragV = 0.5;
};

}  // namespace OFX
