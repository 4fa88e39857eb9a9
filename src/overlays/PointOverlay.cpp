/*
 * Drives one draggable marker for a 2D parameter held in normalized frame coordinates. Each event
 * first refreshes the frame size and fetches the parameter on first use, then converts between
 * normalized values and pixels. An attached VectorOverlay is offered every pen event before the
 * marker, so its grabs take priority, and it is drawn after the marker. During a drag, _dragU and
 * _dragV hold the position so that drawing follows the pen and penUp can write the final value.
 */
#include "overlays/PointOverlay.h"

#include <utility>

#include "ofx/support/OverlayDrawing.h"
#include "util/AsciiLower.h"

namespace OFX {

namespace {

// Pen distance, in units, that grabs the marker.
constexpr double HIT_TOLERANCE = 15.0;
// The label hangs this many pixels below the marker.
constexpr double LABEL_DROP = 15.0 * 1.5;

}  // namespace

PointOverlay::PointOverlay(ImageEffect* effect, std::string paramName, Style style)
    : OverlayBase(effect), _paramName(std::move(paramName)), _style(style) {}

void PointOverlay::setVectorChild(std::unique_ptr<VectorOverlay> arrow) {
    _vectorChild = std::move(arrow);
}

void PointOverlay::ensureParam() {
    OverlayBase::ensureParam(_param, _paramName);
}

bool PointOverlay::isDragging() const {
    return OverlayBase::isDragging() || (_vectorChild && _vectorChild->isDragging());
}

void PointOverlay::draw(OfxDrawContextHandle context, const DrawArgs& args) {
    if (!OverlayDrawing(context).available() || !isVisible(args.time)) {
        return;
    }
    updateImageDimensions(args.time);
    ensureParam();
    // During a drag the cached position is drawn instead of re-reading the parameter, so the
    // marker matches the last pen motion.
    const OfxPointD uv = state() == OverlayState::Dragging ? OfxPointD{_dragU, _dragV}
                                                           : getParam2D(_param, args.time);
    const OfxPointD p = normalizedToPixel(uv.x, uv.y);
    setDrawColor(context);
    setDrawLineWidth(context, 2.0f);
    switch (_style) {
        case Style::Crosshair:
            drawCrosshair(context, p, args.pixelScale);
            break;
        case Style::Target:
            drawTarget(context, p, args.pixelScale);
            break;
        case Style::Cross:
            drawCross(context, p, args.pixelScale);
            break;
        case Style::Diamond:
            drawDiamond(context, p, args.pixelScale);
            break;
        case Style::Axis:
            drawAxis(context, p, args.pixelScale);
            break;
        case Style::Dot:
            drawDot(context, p, args.pixelScale);
            break;
        case Style::Sun:
            drawSun(context, p, args.pixelScale);
            break;
    }
    // LABEL_DROP is in screen pixels, so multiplying by pixelScale.y keeps the label 22.5 pixels
    // below the marker at any zoom.
    drawLabel(context, p.x, p.y - LABEL_DROP * args.pixelScale.y, args.pixelScale);
    if (_vectorChild) {
        _vectorChild->draw(context, args);
    }
}

bool PointOverlay::penDown(const PenArgs& args) {
    if (!isVisible(args.time)) {
        return false;
    }
    // The arrow gets first refusal: a press it accepts never reaches the marker's hit test.
    if (_vectorChild && _vectorChild->penDown(args)) {
        return true;
    }
    updateImageDimensions(args.time);
    ensureParam();
    if (_param == nullptr) {
        return false;
    }
    const OfxPointD uv = getParam2D(_param, args.time);
    // A press outside HIT_TOLERANCE (15) of the marker returns false, leaving the event for other
    // overlays.
    if (!isNear(args.penPosition, normalizedToPixel(uv.x, uv.y), HIT_TOLERANCE)) {
        return false;
    }
    // The drag position is seeded with the current value, so a press with no motion ends at the
    // same point when penUp writes it.
    _dragU = uv.x;
    _dragV = uv.y;
    beginDrag("Drag " + _paramName);
    return true;
}

bool PointOverlay::penMotion(const PenArgs& args) {
    if (_vectorChild && _vectorChild->penMotion(args)) {
        return true;
    }
    if (!dragContinues(args.time)) {
        return false;
    }
    ensureParam();
    if (_param == nullptr) {
        return false;
    }
    // The marker's centre jumps to the pen.
    const OfxPointD uv = pixelToNormalized(args.penPosition.x, args.penPosition.y);
    _dragU = uv.x;
    _dragV = uv.y;
    // Both the cache and the parameter are updated, which keeps draw and the final write in penUp
    // in step.
    setParam2D(_param, args.time, uv.x, uv.y);
    return true;
}

bool PointOverlay::penUp(const PenArgs& args) {
    if (_vectorChild && _vectorChild->penUp(args)) {
        return true;
    }
    // Only a drag the marker itself began is ended here; the arrow's drags were already consumed
    // above.
    if (state() != OverlayState::Dragging) {
        return false;
    }
    endDrag();
    // The last position once more, after the edit block has closed.
    setParam2D(_param, args.time, _dragU, _dragV);
    return true;
}

void PointOverlay::cancelDrag() {
    if (_vectorChild) {
        _vectorChild->cancelDrag();
    }
    // The arrow is cancelled first so that both drags stop together, whichever one was active.
    OverlayBase::cancelDrag();
}

PointOverlay::Style PointOverlay::parseStyle(const std::string& text) {
    // Matching uses exact equality, so "cross" and "crosshair" never shadow each other and the
    // order of the table does not matter.
    static const std::pair<const char*, Style> keywords[] = {
        {"crosshair", Style::Crosshair},
        {"target", Style::Target},
        {"cross", Style::Cross},
        {"diamond", Style::Diamond},
        {"axis", Style::Axis},
        {"dot", Style::Dot},
        {"sun", Style::Sun},
    };
    const std::string lower = asciiLower(text);
    for (const auto& [keyword, style] : keywords) {
        if (lower == keyword) {
            return style;
        }
    }
    // Unknown words and the empty string fall back to Crosshair.
    return Style::Crosshair;
}

}  // namespace OFX
