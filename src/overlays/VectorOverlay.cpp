/*
 * Draws an arrow from a centre point to a tip, and lets the pen drag the tip to set a direction
 * and, when one is bound, a magnitude. draw and penDown first refresh the image dimensions and
 * look up the parameters, then build pixel geometry from three values: the normalized centre, the
 * direction in degrees, and the magnitude times the frame's smaller side. penDown grabs when the
 * pen is near the tip or the outer half of the shaft, and starts a drag. While the drag continues,
 * penMotion turns the pen's offset from the centre back into degrees in [0, 360) and a magnitude
 * clamped to [0.01, 1]. penUp ends the drag.
 */
#include "overlays/VectorOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ofx/support/OverlayDrawing.h"

namespace OFX {

namespace {

constexpr double PI = 3.14159265358979323846;
// Pen distance, in units, that grabs the tip or the shaft.
constexpr double HIT_TOLERANCE = 15.0;
// Length of each barb of the head in units, before it is multiplied by the horizontal pixel scale.
constexpr double HEAD_SIZE = 12.0;
// Angle between the shaft and each barb of the head.
constexpr double BARB_ANGLE = 25.0 * PI / 180.0;
// Radius of the circle marking the centre, passed to drawCircle with the pixel scale.
constexpr double CENTER_RADIUS = 4.0;
// Horizontal gap between the tip and the label, multiplied by the horizontal pixel scale in draw.
constexpr double LABEL_GAP = 10.0;

// Name given to beginDrag when a drag starts.
constexpr const char* EDIT_LABEL = "Drag vector";

}  // namespace

VectorOverlay::VectorOverlay(ImageEffect* effect, std::string directionName, std::string centerName,
                             std::string magnitudeName, float fixedMagnitude)
    : OverlayBase(effect),
      _directionName(std::move(directionName)),
      _centerName(std::move(centerName)),
      _magnitudeName(std::move(magnitudeName)),
      _fixedMagnitude(fixedMagnitude) {}

void VectorOverlay::ensureParams() {
    ensureParam(_directionParam, _directionName);
    ensureParam(_magnitudeParam, _magnitudeName);
    ensureParam(_centerParam, _centerName);
}

OfxPointD VectorOverlay::getCenterPosition(double time) const {
    return getParam2D(_centerParam, time);
}

double VectorOverlay::getDirection(double time) const {
    return readValue(_directionParam, time, 0.0);
}

double VectorOverlay::getMagnitude(double time) const {
    return readValue(_magnitudeParam, time, _fixedMagnitude);
}

// Turns the parameter values into pixels. For example, centre (0.5, 0.5), direction 90, magnitude
// 0.25 and minSide 1080 give an angle of PI/2 and a length of 270, so the tip sits at the centre
// plus (0, 270).
VectorOverlay::Geometry VectorOverlay::geometry(double time) const {
    const OfxPointD uv = getCenterPosition(time);
    Geometry g;
    g.center = normalizedToPixel(uv.x, uv.y);
    g.angle = PI * getDirection(time) / 180.0;
    g.length = getMagnitude(time) * minSide();
    g.tip = {g.center.x + std::cos(g.angle) * g.length, g.center.y + std::sin(g.angle) * g.length};
    return g;
}

void VectorOverlay::draw(OfxDrawContextHandle context, const DrawArgs& args) {
    // Nothing is drawn when the draw suite is missing or the overlay is hidden at this time.
    if (!OverlayDrawing(context).available() || !isVisible(args.time)) {
        return;
    }
    // Dimensions are refreshed before geometry so that normalizedToPixel and minSide use the
    // current frame.
    updateImageDimensions(args.time);
    ensureParams();
    const Geometry g = geometry(args.time);
    setDrawColor(context);
    setDrawLineWidth(context, 2.0f);
    drawLine(context, g.center.x, g.center.y, g.tip.x, g.tip.y, args.pixelScale);
    drawArrowHead(context, g.tip.x, g.tip.y, g.angle, HEAD_SIZE, args.pixelScale);
    drawCircle(context, g.center.x, g.center.y, CENTER_RADIUS, args.pixelScale);
    drawLabel(context, g.tip.x + LABEL_GAP * args.pixelScale.x, g.tip.y, args.pixelScale);
}

void VectorOverlay::drawArrowHead(OfxDrawContextHandle context, double tipX, double tipY,
                                  double angle, double size, const OfxPointD& pixelScale) const {
    // Both barbs are sized by the horizontal pixel scale.
    const double length = size * pixelScale.x;
    // back points from the tip toward the centre; the two barbs open 25 degrees to either side of
    // it.
    const double back = angle + PI;
    for (const double barb : {back - BARB_ANGLE, back + BARB_ANGLE}) {
        drawLine(context, tipX, tipY, tipX + std::cos(barb) * length,
                 tipY + std::sin(barb) * length, pixelScale);
    }
}

bool VectorOverlay::penDown(const PenArgs& args) {
    if (!isVisible(args.time)) {
        return false;
    }
    updateImageDimensions(args.time);
    ensureParams();
    // Without a direction parameter there is nothing to drag, so the pen event is left unclaimed.
    if (_directionParam == nullptr) {
        return false;
    }
    const Geometry g = geometry(args.time);
    const OfxPointD& pen = args.penPosition;
    bool grabbed = isNear(pen, g.tip, HIT_TOLERANCE);
    // The length test keeps the projection below from dividing by zero for an arrow of zero
    // length.
    if (!grabbed && g.length > 0.0) {
        // The outer half of the shaft grabs too.
        const double dx = g.tip.x - g.center.x;
        const double dy = g.tip.y - g.center.y;
        // t is the fraction along the shaft of the pen's nearest point, clamped to [0, 1]. For a
        // shaft of 100 along +x, a pen at (70, 5) from the centre gives t = 0.7 and a nearest
        // point (70, 0), 5 units away, so it grabs. At (30, 5), t = 0.3 and it does not.
        const double t = std::clamp(
            ((pen.x - g.center.x) * dx + (pen.y - g.center.y) * dy) / (g.length * g.length), 0.0,
            1.0);
        grabbed = t > 0.5 && isNear(pen, {g.center.x + t * dx, g.center.y + t * dy}, HIT_TOLERANCE);
    }
    if (grabbed) {
        beginDrag(EDIT_LABEL);
    }
    return grabbed;
}

bool VectorOverlay::penMotion(const PenArgs& args) {
    if (!dragContinues(args.time)) {
        return false;
    }
    ensureParams();
    if (_directionParam == nullptr) {
        return false;
    }
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD center = normalizedToPixel(uv.x, uv.y);
    const double dx = args.penPosition.x - center.x;
    const double dy = args.penPosition.y - center.y;
    // atan2 yields (-180, 180], and the loops fold this into [0, 360). For example, dx = 0 and dy
    // = -10 give -90, which is stored as 270.
    double degrees = std::atan2(dy, dx) * 180.0 / PI;
    while (degrees < 0.0) {
        degrees += 360.0;
    }
    while (degrees >= 360.0) {
        degrees -= 360.0;
    }
    writeValue(_directionParam, degrees);
    if (_magnitudeParam != nullptr) {
        // Distance over the smaller side; 540 units on a side of 1080 gives 0.5. Dragging onto the
        // centre still leaves 0.01, so the arrow keeps a length.
        writeValue(_magnitudeParam, std::clamp(std::hypot(dx, dy) / minSide(), 0.01, 1.0));
    }
    return true;
}

bool VectorOverlay::penUp(const PenArgs&) {
    // Only a drag in progress consumes the pen release.
    if (state() != OverlayState::Dragging) {
        return false;
    }
    endDrag();
    return true;
}

}  // namespace OFX
