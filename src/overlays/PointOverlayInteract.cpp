/*
 * Implements the fallback centre-point interact directly on the host interact API, without
 * OverlayBase. The centre parameter is fetched on demand and cached, and each event first
 * refreshes the frame so normalized values map to the current pixels. penDown starts a drag only
 * on a hit near the crosshair. penMotion writes the pen's normalized position into the parameter,
 * and penUp or loss of focus ends the drag. _dragging also selects the green colour in
 * drawCrosshair.
 */
#include "overlays/PointOverlayInteract.h"

#include <cmath>
#include <exception>

#include "ofx/support/OverlayDrawing.h"
#include "util/Logger.h"

namespace OFX {

namespace {

// This is the half-length of the crosshair arms and the half-size of its square hit box; the arms
// are multiplied by pixelScale when drawn, but the hit box is not.
constexpr double SIZE = 15.0;
constexpr char CENTER_PARAM[] = "center";
constexpr int LABEL_ALIGNMENT = kOfxDrawTextAlignmentCenterH | kOfxDrawTextAlignmentTop;

}  // namespace

PointOverlayInteract::PointOverlayInteract(OfxInteractHandle handle, ImageEffect* effect)
    : OverlayInteract(handle), _effect(effect) {}

OfxPointD PointOverlayInteract::normalizedToPixel(double u, double v) const {
    return _frame.normalizedToPixel(u, v);
}

OfxPointD PointOverlayInteract::pixelToNormalized(double x, double y) const {
    return _frame.pixelToNormalized(x, y);
}

void PointOverlayInteract::updateImageDimensions(double time) {
    _frame.update(_effect, time);
}

void PointOverlayInteract::ensureCenterParam() {
    // The fetch result is cached; a failed fetch leaves the pointer null, so the next event tries
    // again.
    if (_centerParam != nullptr || _effect == nullptr) {
        return;
    }
    try {
        _centerParam = _effect->fetchDouble2DParam(CENTER_PARAM);
    } catch (const std::exception& error) {
        // A missing centre is logged rather than thrown, so the interact still draws at the
        // default position.
        Logger::getInstance()->logMessage("Centre parameter not available: %s", error.what());
    }
}

bool PointOverlayInteract::isNearCrosshair(const OfxPointD& pen, const OfxPointD& p) {
    // This is a square test, not a circle: a pen 14 units off on both axes still hits, while one
    // 16 units off on either axis does not.
    return std::abs(pen.x - p.x) <= SIZE && std::abs(pen.y - p.y) <= SIZE;
}

std::optional<OfxPointD> PointOverlayInteract::centerValue(double time) const {
    if (_centerParam == nullptr) {
        return std::nullopt;
    }
    try {
        OfxPointD value{0.0, 0.0};
        _centerParam->getValueAtTime(time, value.x, value.y);
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void PointOverlayInteract::drawCrosshair(OfxDrawContextHandle context, const OfxPointD& p,
                                         const OfxPointD& pixelScale, bool highlighted) const {
    const OverlayDrawing drawing(context);
    const bool green = highlighted || _dragging;
    // The colour is white (1, 1, 1) normally and green (0, 1, 0) when highlighted or dragging.
    drawing.setColour(green ? 0.0f : 1.0f, 1.0f, green ? 0.0f : 1.0f, 1.0f);
    drawing.setLineWidth(2.0f);
    drawing.setLineStipple(kOfxDrawLineStipplePatternSolid);
    const double sx = pixelScale.x;
    const double sy = pixelScale.y;
    drawing.draw(kOfxDrawPrimitiveLines, {{p.x - SIZE * sx, p.y},
                                          {p.x + SIZE * sx, p.y},
                                          {p.x, p.y - SIZE * sy},
                                          {p.x, p.y + SIZE * sy}});
    // The ring radius is 0.7 × 15 = 10.5 units, so it sits inside the ends of the arms.
    const double ring = 0.7 * SIZE;
    drawing.draw(kOfxDrawPrimitiveEllipse,
                 {{p.x - ring * sx, p.y - ring * sy}, {p.x + ring * sx, p.y + ring * sy}});
    drawing.drawText(CENTER_PARAM, {p.x, p.y - 1.5 * SIZE * sy}, LABEL_ALIGNMENT);
}

bool PointOverlayInteract::draw(const DrawArgs& args) {
    if (!OverlayDrawing(args.context).available()) {
        return false;
    }
    updateImageDimensions(args.time);
    ensureCenterParam();
    // Without a readable centre the crosshair still draws at the middle of the frame, but penDown
    // will not grab it.
    const OfxPointD uv = centerValue(args.time).value_or(OfxPointD{0.5, 0.5});
    drawCrosshair(args.context, normalizedToPixel(uv.x, uv.y), args.pixelScale, _dragging);
    return true;
}

bool PointOverlayInteract::penDown(const PenArgs& args) {
    updateImageDimensions(args.time);
    ensureCenterParam();
    const std::optional<OfxPointD> uv = centerValue(args.time);
    if (!uv || !isNearCrosshair(args.penPosition, normalizedToPixel(uv->x, uv->y))) {
        return false;
    }
    _dragging = true;
    return true;
}

bool PointOverlayInteract::penMotion(const PenArgs& args) {
    if (!_dragging) {
        return false;
    }
    updateImageDimensions(args.time);
    ensureCenterParam();
    if (_centerParam == nullptr) {
        return false;
    }
    // The centre jumps to the pen; nothing is clamped.
    const OfxPointD uv = pixelToNormalized(args.penPosition.x, args.penPosition.y);
    try {
        // The write is wrapped so that a refused value is logged and the drag carries on.
        _centerParam->setValue(uv.x, uv.y);
    } catch (const std::exception& error) {
        Logger::getInstance()->logMessage(LogLevel::Error, "Could not move the centre: %s",
                                          error.what());
    }
    requestRedraw();
    return true;
}

bool PointOverlayInteract::penUp(const PenArgs&) {
    if (!_dragging) {
        return false;
    }
    _dragging = false;
    requestRedraw();
    return true;
}

bool PointOverlayInteract::gainFocus(const FocusArgs&) {
    requestRedraw();
    return true;
}

bool PointOverlayInteract::loseFocus(const FocusArgs&) {
    // Losing focus during a drag ends the drag, so the crosshair does not stay green.
    if (!_dragging) {
        return false;
    }
    _dragging = false;
    requestRedraw();
    return true;
}

}  // namespace OFX
