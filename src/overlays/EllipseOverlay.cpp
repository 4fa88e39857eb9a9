/*
 * Draws an ellipse from a normalized centre parameter and a radii parameter scaled by minSide().
 * The pen can drag the ellipse's right and upper handles to change the radii. Draw and pen-down
 * turn the centre into pixels with normalizedToPixel. Pen-down picks a drag mode when the pen is
 * near a handle, pen-motion writes new radii while that mode holds, and pen-up or cancelDrag clear
 * it through stopDrag. ensureParams runs before every parameter read.
 */
#include "overlays/EllipseOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ofx/support/OverlayDrawing.h"

namespace OFX {

namespace {

constexpr double PI = 3.14159265358979323846;
// 48 segments give 96 points for drawEllipse, two per segment because the lines primitive takes
// its points in pairs.
constexpr int SEGMENTS = 48;
constexpr double HIT_TOLERANCE = 15.0;
constexpr double TICK_LENGTH = 12.0;
constexpr double LABEL_GAP = 15.0;
constexpr OfxPointD DEFAULT_RADII{0.1, 0.1};

}  // namespace

EllipseOverlay::EllipseOverlay(ImageEffect* effect, std::string radiiName, std::string centerName)
    : OverlayBase(effect), _radiiName(std::move(radiiName)), _centerName(std::move(centerName)) {}

void EllipseOverlay::ensureParams() {
    ensureParam(_radiiParam, _radiiName);
    ensureParam(_centerParam, _centerName);
}

OfxPointD EllipseOverlay::getCenterPosition(double time) {
    ensureParams();
    return getParam2D(_centerParam, time);
}

OfxPointD EllipseOverlay::getRadii(double time) {
    ensureParams();
    return readValue(_radiiParam, time, DEFAULT_RADII);
}

void EllipseOverlay::draw(OfxDrawContextHandle context, const DrawArgs& args) {
    if (!OverlayDrawing(context).available() || !isVisible(args.time)) {
        return;
    }
    updateImageDimensions(args.time);
    ensureParams();
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD c = normalizedToPixel(uv.x, uv.y);
    const OfxPointD radii = getRadii(args.time);
    // If minSide() is 1080, a radius of 0.1 becomes 108.
    const double rx = radii.x * minSide();
    const double ry = radii.y * minSide();
    setDrawColor(context);
    setDrawLineWidth(context, 1.5f);
    drawEllipse(context, c.x, c.y, rx, ry, args.pixelScale);
    setDrawLineWidth(context, 2.5f);
    drawTick(context, c.x + rx, c.y, true, args.pixelScale);
    drawTick(context, c.x, c.y + ry, false, args.pixelScale);
    // The label sits LABEL_GAP screen pixels below the ellipse's bottom, turned into canonical
    // units by pixelScale.y.
    drawLabel(context, c.x, c.y - ry - LABEL_GAP * args.pixelScale.y, args.pixelScale);
}

void EllipseOverlay::drawEllipse(OfxDrawContextHandle context, double cx, double cy, double radiusX,
                                 double radiusY, const OfxPointD&) const {
    std::vector<OfxPointD> points;
    points.reserve(2 * SEGMENTS);
    for (int i = 0; i < SEGMENTS; ++i) {
        // Each segment repeats its end point as the next one's start. At i = 47, a1 is 2π, which
        // closes the outline at the first point.
        const double a0 = 2.0 * PI * i / SEGMENTS;
        const double a1 = 2.0 * PI * (i + 1) / SEGMENTS;
        points.push_back({cx + std::cos(a0) * radiusX, cy + std::sin(a0) * radiusY});
        points.push_back({cx + std::cos(a1) * radiusX, cy + std::sin(a1) * radiusY});
    }
    OverlayDrawing(context).draw(kOfxDrawPrimitiveLines, points);
}

void EllipseOverlay::drawTick(OfxDrawContextHandle context, double x, double y, bool horizontal,
                              const OfxPointD& pixelScale) const {
    // The tick reaches 0.3 × 12 = 3.6 pixels inward and 12 outward, each multiplied by its axis's
    // pixel scale.
    const double inward = 0.3 * TICK_LENGTH;
    if (horizontal) {
        drawLine(context, x - inward * pixelScale.x, y, x + TICK_LENGTH * pixelScale.x, y,
                 pixelScale);
    } else {
        drawLine(context, x, y - inward * pixelScale.y, x, y + TICK_LENGTH * pixelScale.y,
                 pixelScale);
    }
}

bool EllipseOverlay::penDown(const PenArgs& args) {
    if (!isVisible(args.time)) {
        return false;
    }
    updateImageDimensions(args.time);
    ensureParams();
    if (_radiiParam == nullptr || _centerParam == nullptr) {
        return false;
    }
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD c = normalizedToPixel(uv.x, uv.y);
    const OfxPointD radii = getRadii(args.time);
    // The X handle is tested first, so when both handles lie within tolerance, as with tiny radii,
    // X wins.
    if (isNear(args.penPosition, {c.x + radii.x * minSide(), c.y}, HIT_TOLERANCE)) {
        _dragMode = EllipseDragMode::X;
        beginDrag("Drag ellipse X");
        return true;
    }
    if (isNear(args.penPosition, {c.x, c.y + radii.y * minSide()}, HIT_TOLERANCE)) {
        _dragMode = EllipseDragMode::Y;
        beginDrag("Drag ellipse Y");
        return true;
    }
    return false;
}

bool EllipseOverlay::penMotion(const PenArgs& args) {
    if (_dragMode == EllipseDragMode::None || !dragContinues(args.time)) {
        return false;
    }
    ensureParams();
    if (_radiiParam == nullptr || _centerParam == nullptr) {
        return false;
    }
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD c = normalizedToPixel(uv.x, uv.y);
    OfxPointD radii = getRadii(args.time);
    if (_dragMode == EllipseDragMode::X) {
        // The pen's distance from the centre along the axis, over minSide(), clamped to 0.01–1.0.
        // A pen 216 right of centre with minSide() 1080 gives 0.2. The absolute value keeps a drag
        // past the centre positive.
        radii.x = std::clamp(std::abs(args.penPosition.x - c.x) / minSide(), 0.01, 1.0);
    } else {
        radii.y = std::clamp(std::abs(args.penPosition.y - c.y) / minSide(), 0.01, 1.0);
    }
    // Both components are written, the untouched one re-sent as it was read.
    writeValue(_radiiParam, radii.x, radii.y);
    return true;
}

bool EllipseOverlay::penUp(const PenArgs&) {
    if (_dragMode == EllipseDragMode::None) {
        return false;
    }
    stopDrag();
    return true;
}

// Cancelling ends the drag like lifting the pen, leaving the radii already written in place.
void EllipseOverlay::cancelDrag() {
    stopDrag();
}

void EllipseOverlay::stopDrag() {
    _dragMode = EllipseDragMode::None;
    endDrag();
}

}  // namespace OFX
