// The seven marker shapes of a point: 15 screen pixels across their arms,
// whatever the zoom.
#include <cmath>

#include "ofx/support/OverlayDrawing.h"
#include "overlays/PointOverlay.h"

namespace OFX {

namespace {

// This is the base size of every shape in screen pixels; each offset is multiplied by pixelScale
// so the shapes keep their size at any zoom.
constexpr double SIZE = 15.0;
constexpr double PI = 3.14159265358979323846;
// The rays are 360 / 8 = 45 degrees apart.
constexpr int SUN_RAYS = 8;

}  // namespace

void PointOverlay::drawCrosshair(OfxDrawContextHandle context, const OfxPointD& p,
                                 const OfxPointD& pixelScale) const {
    drawCross(context, p, pixelScale);
    // The ring radius is 0.7 × 15 = 10.5, so the cross arms reach 4.5 past it.
    drawCircle(context, p.x, p.y, 0.7 * SIZE, pixelScale);
}

void PointOverlay::drawTarget(OfxDrawContextHandle context, const OfxPointD& p,
                              const OfxPointD& pixelScale) const {
    // Short arms of 4.5 sit inside two rings of radius 7.5 and 15.
    const double arm = 0.3 * SIZE;
    drawLine(context, p.x - arm * pixelScale.x, p.y, p.x + arm * pixelScale.x, p.y, pixelScale);
    drawLine(context, p.x, p.y - arm * pixelScale.y, p.x, p.y + arm * pixelScale.y, pixelScale);
    drawCircle(context, p.x, p.y, 0.5 * SIZE, pixelScale);
    drawCircle(context, p.x, p.y, SIZE, pixelScale);
}

void PointOverlay::drawCross(OfxDrawContextHandle context, const OfxPointD& p,
                             const OfxPointD& pixelScale) const {
    drawLine(context, p.x - SIZE * pixelScale.x, p.y, p.x + SIZE * pixelScale.x, p.y, pixelScale);
    drawLine(context, p.x, p.y - SIZE * pixelScale.y, p.x, p.y + SIZE * pixelScale.y, pixelScale);
}

void PointOverlay::drawDiamond(OfxDrawContextHandle context, const OfxPointD& p,
                               const OfxPointD& pixelScale) const {
    const OfxPointD top{p.x, p.y + SIZE * pixelScale.y};
    const OfxPointD right{p.x + SIZE * pixelScale.x, p.y};
    const OfxPointD bottom{p.x, p.y - SIZE * pixelScale.y};
    const OfxPointD left{p.x - SIZE * pixelScale.x, p.y};
    // Lines draws point pairs, so each corner is listed twice to close the outline as four
    // separate edges.
    OverlayDrawing(context).draw(kOfxDrawPrimitiveLines,
                                 {top, right, right, bottom, bottom, left, left, top});
}

void PointOverlay::drawAxis(OfxDrawContextHandle context, const OfxPointD& p,
                            const OfxPointD& pixelScale) const {
    // Across the whole frame.
    drawLine(context, 0.0, p.y, imageWidth(), p.y, pixelScale);
    drawLine(context, p.x, 0.0, p.x, imageHeight(), pixelScale);
    // A small ring of radius 3.75 marks the crossing point itself.
    drawCircle(context, p.x, p.y, 0.25 * SIZE, pixelScale);
}

void PointOverlay::drawDot(OfxDrawContextHandle context, const OfxPointD& p,
                           const OfxPointD& pixelScale) const {
    // The dot is a single ring of radius 6 with no lines.
    drawCircle(context, p.x, p.y, 0.4 * SIZE, pixelScale);
}

void PointOverlay::drawSun(OfxDrawContextHandle context, const OfxPointD& p,
                           const OfxPointD& pixelScale) const {
    drawCircle(context, p.x, p.y, 0.25 * SIZE, pixelScale);
    drawCircle(context, p.x, p.y, 0.6 * SIZE, pixelScale);
    const double inner = 0.75 * SIZE;
    // The rays run from 11.25 to 21, outside the ring of radius 9 and past the 15 used by the
    // other shapes.
    const double outer = 1.4 * SIZE;
    for (int i = 0; i < SUN_RAYS; ++i) {
        // Ray 0 along +x, counter-clockwise with y up.
        const double a = 2.0 * PI * i / SUN_RAYS;
        // The direction is scaled per axis, so with a pixelScale of (2, 1) a 45-degree ray covers
        // twice as many units in x as in y.
        const double cx = std::cos(a) * pixelScale.x;
        const double sy = std::sin(a) * pixelScale.y;
        drawLine(context, p.x + inner * cx, p.y + inner * sy, p.x + outer * cx, p.y + outer * sy,
                 pixelScale);
    }
}

}  // namespace OFX
