#pragma once

#include <string>
#include <vector>

#include "ofx/api/ofx_draw.h"

namespace OFX {

// The drawing of one Draw action through the host's draw suite. Every call
// does nothing when the host offers no draw suite or gave no context, and
// skips colours, shapes and texts with numbers that are not finite. The host's
// statuses are ignored: a refused call loses only its own shape.
class OverlayDrawing {
  public:
    explicit OverlayDrawing(OfxDrawContextHandle context);

    // Whether anything can be drawn.
    bool available() const { return _suite != nullptr && _context != nullptr; }

    void setColour(float r, float g, float b, float a) const;
    void setLineWidth(float width) const;
    void setLineStipple(OfxDrawLineStipplePattern pattern) const;
    void draw(OfxDrawPrimitive primitive, const std::vector<OfxPointD>& points) const;
    void drawText(const std::string& text, const OfxPointD& position, int alignment) const;

  private:
    const OfxDrawSuiteV1* _suite;
    OfxDrawContextHandle _context;
};

}  // namespace OFX
