/*
 * Edits a 2D scale shown as a rectangle centred on a centre parameter, with half-width scale.x ×
 * frame width and half-height scale.y × frame height. penDown checks three handles and records the
 * one grabbed in _dragMode. penMotion then rewrites only the axes that mode allows. stopDrag
 * resets the mode before ending the drag, so an old mode never carries into the next press.
 * Parameters are fetched on first use before each access.
 */
#include "overlays/Scale2DOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ofx/support/OverlayDrawing.h"

namespace OFX {

namespace {

constexpr double HIT_TOLERANCE = 12.0;
constexpr double HANDLE_HALF_SIZE = 8.0;
constexpr double CENTER_ARM = 5.0;
constexpr double LABEL_GAP = 15.0;
constexpr OfxPointD DEFAULT_SCALE{0.2, 0.2};

}  // namespace

Scale2DOverlay::Scale2DOverlay(ImageEffect* effect, std::string scaleName, std::string centerName)
    : OverlayBase(effect), _scaleName(std::move(scaleName)), _centerName(std::move(centerName)) {}

void Scale2DOverlay::ensureParams() {
    ensureParam(_scaleParam, _scaleName);
    ensureParam(_centerParam, _centerName);
}

OfxPointD Scale2DOverlay::getCenterPosition(double time) const {
    return getParam2D(_centerParam, time);
}

OfxPointD Scale2DOverlay::getScale(double time) const {
    return readValue(_scaleParam, time, DEFAULT_SCALE);
}

void Scale2DOverlay::draw(OfxDrawContextHandle context, const DrawArgs& args) {
    const OverlayDrawing drawing(context);
    if (!drawing.available() || !isVisible(args.time)) {
        return;
    }
    updateImageDimensions(args.time);
    ensureParams();
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD c = normalizedToPixel(uv.x, uv.y);
    const OfxPointD scale = getScale(args.time);
    // For example, a scale of (0.2, 0.2) on a 1920×1080 frame centred at (960, 540) gives left
    // 576, right 1344, bottom 324 and top 756.
    const double left = c.x - scale.x * imageWidth();
    const double right = c.x + scale.x * imageWidth();
    const double bottom = c.y - scale.y * imageHeight();
    const double top = c.y + scale.y * imageHeight();
    const double sx = args.pixelScale.x;
    setDrawColor(context);
    setDrawLineWidth(context, 1.5f);
    // Lines takes point pairs, so each corner is listed twice to draw the four edges.
    drawing.draw(kOfxDrawPrimitiveLines, {{left, bottom},
                                          {right, bottom},
                                          {right, bottom},
                                          {right, top},
                                          {right, top},
                                          {left, top},
                                          {left, top},
                                          {left, bottom}});
    // Handles on the right edge, the top edge and the corner between them.
    const double h = HANDLE_HALF_SIZE * sx;
    for (const OfxPointD& handle :
         {OfxPointD{right, c.y}, OfxPointD{c.x, top}, OfxPointD{right, top}}) {
        // Each handle box is 16 screen pixels across, 8 on each side, and is scaled by
        // pixelScale.x on both axes.
        drawing.draw(kOfxDrawPrimitiveRectangle,
                     {{handle.x - h, handle.y - h}, {handle.x + h, handle.y + h}});
    }
    drawLine(context, c.x - CENTER_ARM * sx, c.y, c.x + CENTER_ARM * sx, c.y, args.pixelScale);
    drawLine(context, c.x, c.y - CENTER_ARM * sx, c.x, c.y + CENTER_ARM * sx, args.pixelScale);
    drawLabel(context, c.x, top + LABEL_GAP * args.pixelScale.y, args.pixelScale);
}

bool Scale2DOverlay::penDown(const PenArgs& args) {
    if (!isVisible(args.time)) {
        return false;
    }
    updateImageDimensions(args.time);
    ensureParams();
    if (_scaleParam == nullptr) {
        return false;
    }
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD c = normalizedToPixel(uv.x, uv.y);
    const OfxPointD scale = getScale(args.time);
    const double hx = scale.x * imageWidth();
    const double hy = scale.y * imageHeight();
    // The corner is listed first, so where handles overlap, as with a small scale, the press drags
    // both axes.
    const struct {
        OfxPointD handle;
        ScaleDragMode mode;
        const char* label;
    } handles[] = {
        {{c.x + hx, c.y + hy}, ScaleDragMode::Corner, "Drag scale corner"},
        {{c.x + hx, c.y}, ScaleDragMode::X, "Drag scale X"},
        {{c.x, c.y + hy}, ScaleDragMode::Y, "Drag scale Y"},
    };
    for (const auto& candidate : handles) {
        // The first handle within HIT_TOLERANCE of the pen wins, and its mode stays fixed until
        // stopDrag.
        if (isNear(args.penPosition, candidate.handle, HIT_TOLERANCE)) {
            _dragMode = candidate.mode;
            beginDrag(candidate.label);
            return true;
        }
    }
    return false;
}

bool Scale2DOverlay::penMotion(const PenArgs& args) {
    // Without a recorded handle there is nothing to edit, so motion is refused.
    if (_dragMode == ScaleDragMode::None || !dragContinues(args.time)) {
        return false;
    }
    ensureParams();
    if (_scaleParam == nullptr) {
        return false;
    }
    const OfxPointD uv = getCenterPosition(args.time);
    const OfxPointD c = normalizedToPixel(uv.x, uv.y);
    // Starting from the current value lets the X and Y modes leave the other axis unchanged.
    OfxPointD scale = getScale(args.time);
    // Centred on C, so either side of the centre gives the same scale.
    if (_dragMode == ScaleDragMode::X || _dragMode == ScaleDragMode::Corner) {
        // For example, a pen 480 pixels from the centre on a 1920-wide frame gives 0.25; the clamp
        // keeps each axis between 0.01 and 1.0.
        scale.x = std::clamp(std::abs(args.penPosition.x - c.x) / imageWidth(), 0.01, 1.0);
    }
    if (_dragMode == ScaleDragMode::Y || _dragMode == ScaleDragMode::Corner) {
        scale.y = std::clamp(std::abs(args.penPosition.y - c.y) / imageHeight(), 0.01, 1.0);
    }
    writeValue(_scaleParam, scale.x, scale.y);
    return true;
}

bool Scale2DOverlay::penUp(const PenArgs&) {
    if (state() != OverlayState::Dragging) {
        return false;
    }
    stopDrag();
    return true;
}

void Scale2DOverlay::cancelDrag() {
    // This does the same reset as penUp, so a cancelled drag also clears the mode.
    stopDrag();
}

void Scale2DOverlay::stopDrag() {
    _dragMode = ScaleDragMode::None;
    endDrag();
}

}  // namespace OFX
