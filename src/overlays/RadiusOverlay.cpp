/*
 * Lets the user set a radius by dragging a ring drawn around a centre parameter. The radius is
 * stored as a fraction of the frame's smaller side. It is converted to pixels through minSide()
 * both when drawing and when hit-testing, so the two agree. Both parameters are fetched on first
 * use. A missing radius parameter blocks interaction, but the ring is still drawn with the default
 * radius.
 */
#include "overlays/RadiusOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ofx/support/OverlayDrawing.h"

namespace OFX {

namespace {

constexpr double HIT_TOLERANCE = 10.0;
constexpr double HANDLE_HALF_SIZE = 4.0;
constexpr double LABEL_GAP = 20.0;
constexpr double DEFAULT_RADIUS = 0.1;

}  // namespace

RadiusOverlay::RadiusOverlay(ImageEffect* effect, std::string radiusName, std::string centerName)
    : OverlayBase(effect), _radiusName(std::move(radiusName)), _centerName(std::move(centerName)) {}

void RadiusOverlay::ensureParams() {
    ensureParam(_radiusParam, _radiusName);
    ensureParam(_centerParam, _centerName);
}

OfxPointD RadiusOverlay::getCenterPosition(double time) const {
    return getParam2D(_centerParam, time);
}

double RadiusOverlay::getRadius(double time) const {
    return readValue(_radiusParam, time, DEFAULT_RADIUS);
}

bool RadiusOverlay::isNearCircleEdge(const OfxPointD& pen, double cx, double cy, double radius,
                                     double tolerance) {
    // This measures distance from the ring's line in either direction: with radius 100 and
    // tolerance 10, pens between 90 and 110 units from the centre hit.
    return std::abs(std::hypot(pen.x - cx, pen.y - cy) - radius) <= tolerance;
}

void RadiusOverlay::draw(OfxDrawContextHandle context, const DrawArgs& args) {
    const OverlayDrawing drawing(context);
    if (!drawing.available() || !isVisible(args.time)) {
        return;
    }
    updateImageDimensions(args.time);
    ensureParams();
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD c = normalizedToPixel(uv.x, uv.y);
    // For example, a radius of 0.1 on a 1920×1080 frame gives 0.1 × 1080 = 108 pixels.
    const double r = getRadius(args.time) * minSide();
    setDrawColor(context);
    setDrawLineWidth(context, 2.0f);
    drawing.draw(kOfxDrawPrimitiveEllipse, {{c.x - r, c.y - r}, {c.x + r, c.y + r}});
    // A square handle on the right of the ring, sized by the horizontal scale.
    const double h = HANDLE_HALF_SIZE * args.pixelScale.x;
    drawing.draw(kOfxDrawPrimitiveRectangle, {{c.x + r - h, c.y - h}, {c.x + r + h, c.y + h}});
    drawLabel(context, c.x, c.y + r + LABEL_GAP * args.pixelScale.y, args.pixelScale);
}

bool RadiusOverlay::penDown(const PenArgs& args) {
    if (!isVisible(args.time)) {
        return false;
    }
    updateImageDimensions(args.time);
    ensureParams();
    if (_radiusParam == nullptr) {
        return false;
    }
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD c = normalizedToPixel(uv.x, uv.y);
    // The whole ring grabs, not only its handle.
    if (!isNearCircleEdge(args.penPosition, c.x, c.y, getRadius(args.time) * minSide(),
                          HIT_TOLERANCE)) {
        return false;
    }
    beginDrag("Drag radius");
    return true;
}

bool RadiusOverlay::penMotion(const PenArgs& args) {
    if (!dragContinues(args.time)) {
        return false;
    }
    ensureParams();
    if (_radiusParam == nullptr) {
        return false;
    }
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD c = normalizedToPixel(uv.x, uv.y);
    // The new radius is the pen's distance from the centre, wherever on the ring the pen is.
    const double distance = std::hypot(args.penPosition.x - c.x, args.penPosition.y - c.y);
    // The pixel distance is converted back to a fraction: 216 pixels on a 1080-high frame gives
    // 0.2. The clamp keeps the value between 0.001 and 1.0, so the ring never vanishes and never
    // exceeds the smaller side.
    writeValue(_radiusParam, std::clamp(distance / minSide(), 0.001, 1.0));
    return true;
}

bool RadiusOverlay::penUp(const PenArgs&) {
    if (state() != OverlayState::Dragging) {
        return false;
    }
    // Unlike PointOverlay, no final write follows here; the value from the last motion stands.
    endDrag();
    return true;
}

}  // namespace OFX
