/*
 * Shows a parameter as a vertical slider placed at the fraction _fixedX of the frame width,
 * running from 10% to 90% of the frame height. track() is recomputed from the current frame size
 * on every call, so drawing, hit-testing and motion stay in agreement after a resize. A press on
 * the track starts a drag, and each motion maps the pen's height linearly onto 0 to 1 and writes
 * it.
 */
#include "overlays/VSliderOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ofx/support/OverlayDrawing.h"

namespace OFX {

namespace {

constexpr double HIT_TOLERANCE = 15.0;
constexpr double TICK_HALF_WIDTH = 8.0;
constexpr double HANDLE_HALF_WIDTH = 12.0;
constexpr double LABEL_GAP = 15.0;

}  // namespace

VSliderOverlay::VSliderOverlay(ImageEffect* effect, std::string paramName, float fixedX)
    : OverlayBase(effect), _paramName(std::move(paramName)), _fixedX(fixedX) {}

void VSliderOverlay::ensureParam() {
    OverlayBase::ensureParam(_param, _paramName);
}

VSliderOverlay::Track VSliderOverlay::track() const {
    // For example, a _fixedX of 0.5 on a 1000×800 frame gives x 500, bottom 80 and top 720.
    return {imageWidth() * _fixedX, 0.1 * imageHeight(), 0.9 * imageHeight()};
}

void VSliderOverlay::draw(OfxDrawContextHandle context, const DrawArgs& args) {
    const OverlayDrawing drawing(context);
    if (!drawing.available() || !isVisible(args.time)) {
        return;
    }
    updateImageDimensions(args.time);
    ensureParam();
    const Track t = track();
    const double span = t.top - t.bottom;
    // Shown within the slider's range whatever the parameter holds.
    const double value = std::clamp(readValue(_param, args.time, 0.5), 0.0, 1.0);
    // For example, a value of 0.25 with bottom 80 and span 640 puts the handle at y 240.
    const double y = t.bottom + value * span;
    const double sx = args.pixelScale.x;
    const double sy = args.pixelScale.y;
    const double tick = TICK_HALF_WIDTH * sx;
    // The middle tick, at value 0.5, is 70% as wide as the end ticks.
    const double middleTick = 0.7 * tick;
    const double middle = t.bottom + 0.5 * span;
    setDrawColor(context);
    setDrawLineWidth(context, 2.0f);
    drawLine(context, t.x, t.bottom, t.x, t.top, args.pixelScale);
    drawLine(context, t.x - tick, t.bottom, t.x + tick, t.bottom, args.pixelScale);
    drawLine(context, t.x - middleTick, middle, t.x + middleTick, middle, args.pixelScale);
    drawLine(context, t.x - tick, t.top, t.x + tick, t.top, args.pixelScale);
    const double handleX = HANDLE_HALF_WIDTH * sx;
    // The handle is half as tall as it is wide: 24 by 12 screen pixels.
    const double handleY = 0.5 * HANDLE_HALF_WIDTH * sy;
    drawing.draw(kOfxDrawPrimitiveRectangle,
                 {{t.x - handleX, y - handleY}, {t.x + handleX, y + handleY}});
    drawLabel(context, t.x, t.top + LABEL_GAP * sy, args.pixelScale);
}

bool VSliderOverlay::penDown(const PenArgs& args) {
    if (!isVisible(args.time)) {
        return false;
    }
    updateImageDimensions(args.time);
    ensureParam();
    if (_param == nullptr) {
        return false;
    }
    const Track t = track();
    const OfxPointD& pen = args.penPosition;
    // The hit area is a band 15 wide on each side of the track that extends 15 past each end. The
    // handle's position is not checked, so a press anywhere on the track grabs it.
    if (std::abs(pen.x - t.x) > HIT_TOLERANCE || pen.y < t.bottom - HIT_TOLERANCE ||
        pen.y > t.top + HIT_TOLERANCE) {
        return false;
    }
    // The value changes only when the pen moves.
    beginDrag("Drag slider");
    return true;
}

bool VSliderOverlay::penMotion(const PenArgs& args) {
    if (!dragContinues(args.time)) {
        return false;
    }
    ensureParam();
    if (_param == nullptr) {
        return false;
    }
    // The slider spans 0 to 1 whatever the parameter's declared range.
    const Track t = track();
    // For example, a pen at y 400 with bottom 80 and top 720 gives 320 / 640 = 0.5; pen positions
    // below or above the track write 0 or 1.
    writeValue(_param, std::clamp((args.penPosition.y - t.bottom) / (t.top - t.bottom), 0.0, 1.0));
    return true;
}

bool VSliderOverlay::penUp(const PenArgs&) {
    if (state() != OverlayState::Dragging) {
        return false;
    }
    endDrag();
    return true;
}

}  // namespace OFX
