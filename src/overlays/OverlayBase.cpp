/*
 * Implements the shared behaviour of on-screen controls: reading and writing effect parameters
 * through the host with errors caught, mapping positions between parameter, normalized and frame
 * coordinates, and drawing lines, circles and labels in the state colour. A drag runs through
 * beginDrag, then dragContinues on each motion, then endDrag or cancelDrag. Across that sequence
 * the _editBlockOpen flag keeps at most one edit block open per control. Positions go from
 * parameter values through paramToUV to normalized coordinates, and then to canonical units by way
 * of the frame that updateImageDimensions refreshes.
 */
#include "overlays/OverlayBase.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "ofx/support/OverlayDrawing.h"
#include "util/Logger.h"

namespace OFX {

namespace {

// Centred horizontally, anchored at the top of the text.
constexpr int LABEL_ALIGNMENT = kOfxDrawTextAlignmentCenterH | kOfxDrawTextAlignmentTop;

// Fetches through a pointer to an ImageEffect member, so one body serves both parameter kinds. A
// handle that is already set is kept, so calls after the first success do nothing. A fetch that
// throws is logged and leaves the handle null, so the next call tries again.
template <class Param, class Fetch>
void fetchInto(Param*& handle, ImageEffect* effect, const std::string& name, Fetch fetch) {
    if (handle != nullptr || effect == nullptr || name.empty()) {
        return;
    }
    try {
        handle = (effect->*fetch)(name);
    } catch (const std::exception& error) {
        Logger::getInstance()->logMessage("Overlay parameter '%s' not available: %s", name.c_str(),
                                          error.what());
    }
}

void logWriteFailure(const Param& param, const std::exception& error) {
    Logger::getInstance()->logMessage(LogLevel::Error, "Overlay could not set '%s': %s",
                                      param.getName().c_str(), error.what());
}

}  // namespace

OverlayBase::OverlayBase(ImageEffect* effect) : _effect(effect) {}

void OverlayBase::cancelDrag() {
    endDrag();
}

bool OverlayBase::isVisible(double time) const {
    if (_visibleWhen.empty() || _effect == nullptr) {
        return true;
    }
    try {
        const BooleanParam* visible = _effect->fetchBooleanParam(_visibleWhen);
        // A null parameter from the host counts as visible, just as a failed fetch does below.
        return visible == nullptr || visible->getValueAtTime(time);
    } catch (const std::exception&) {
        return true;
    }
}

OfxPointD OverlayBase::normalizedToPixel(double u, double v) const {
    return _frame.normalizedToPixel(u, v);
}

OfxPointD OverlayBase::pixelToNormalized(double x, double y) const {
    return _frame.pixelToNormalized(x, y);
}

// centered_aspect divides x by the width-to-height ratio. Example: a 1920 by 1080 frame has a
// ratio of 1.7778, so x = 0.5 gives u = 0.5 + 0.28125 = 0.78125; uvToParam multiplies by the same
// ratio and brings 0.78125 back to 0.5.
OfxPointD OverlayBase::paramToUV(double x, double y) const {
    switch (_coordSystem) {
        case CoordSystem::uv:
            return {x, y};
        case CoordSystem::centered:
            return {x + 0.5, y + 0.5};
        case CoordSystem::centered_aspect:
            return {0.5 + x / (imageWidth() / imageHeight()), y + 0.5};
    }
    return {x, y};
}

OfxPointD OverlayBase::uvToParam(double u, double v) const {
    switch (_coordSystem) {
        case CoordSystem::uv:
            return {u, v};
        case CoordSystem::centered:
            return {u - 0.5, v - 0.5};
        case CoordSystem::centered_aspect:
            return {(u - 0.5) * (imageWidth() / imageHeight()), v - 0.5};
    }
    return {u, v};
}

OfxPointD OverlayBase::getParam2D(const Double2DParam* param, double time) const {
    if (param == nullptr) {
        return {0.5, 0.5};
    }
    // A value the host cannot give stands for the frame centre too.
    const OfxPointD value = readValue(param, time, uvToParam(0.5, 0.5));
    return paramToUV(value.x, value.y);
}

void OverlayBase::setParam2D(Double2DParam* param, double, double u, double v) {
    if (param == nullptr) {
        return;
    }
    const OfxPointD value = uvToParam(u, v);
    writeValue(param, value.x, value.y);
}

void OverlayBase::updateImageDimensions(double time) {
    _frame.update(_effect, time);
}

void OverlayBase::getStateColor(float& r, float& g, float& b) const {
    r = _color.isSet ? _color.r : 1.0f;
    g = _color.isSet ? _color.g : 1.0f;
    b = _color.isSet ? _color.b : 1.0f;
    if (_state != OverlayState::Dragging) {
        return;
    }
    // Light colours darken and the others brighten, so the dragged control
    // stands out from its idle look.
    const float luminance = (r + g + b) / 3.0f;
    // Worked: white (1, 1, 1) has luminance 1 and becomes (0.7, 0.7, 0.7) while dragged; red (1,
    // 0, 0) has luminance 0.33 and becomes (1, 0.4, 0.2).
    if (luminance > 0.7f) {
        r = std::max(r - 0.3f, 0.0f);
        g = std::max(g - 0.3f, 0.0f);
        b = std::max(b - 0.3f, 0.0f);
    } else {
        r = std::min(r + 0.2f, 1.0f);
        g = std::min(g + 0.4f, 1.0f);
        b = std::min(b + 0.2f, 1.0f);
    }
}

void OverlayBase::setDrawColor(OfxDrawContextHandle context) const {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    getStateColor(r, g, b);
    OverlayDrawing(context).setColour(r, g, b, 1.0f);
}

void OverlayBase::setDrawLineWidth(OfxDrawContextHandle context, float width) const {
    const OverlayDrawing drawing(context);
    drawing.setLineWidth(width);
    // The pattern is reset to solid on each call, so a stipple already set on the context does not
    // carry over.
    drawing.setLineStipple(kOfxDrawLineStipplePatternSolid);
}

void OverlayBase::drawLine(OfxDrawContextHandle context, double x1, double y1, double x2, double y2,
                           const OfxPointD&) const {
    OverlayDrawing(context).draw(kOfxDrawPrimitiveLines, {{x1, y1}, {x2, y2}});
}

void OverlayBase::drawCircle(OfxDrawContextHandle context, double cx, double cy, double radius,
                             const OfxPointD& pixelScale) const {
    // radius is in screen pixels, and pixelScale turns it into canonical units per axis, so the
    // circle stays round on screen when the two axes scale differently. The two points passed are
    // opposite corners of the ellipse's box.
    const double rx = radius * pixelScale.x;
    const double ry = radius * pixelScale.y;
    OverlayDrawing(context).draw(kOfxDrawPrimitiveEllipse,
                                 {{cx - rx, cy - ry}, {cx + rx, cy + ry}});
}

void OverlayBase::drawLabel(OfxDrawContextHandle context, double x, double y,
                            const OfxPointD&) const {
    if (!_label.empty()) {
        OverlayDrawing(context).drawText(_label, {x, y}, LABEL_ALIGNMENT);
    }
}

// Compares per axis, so the hit area is a square rather than a circle; the bound is inclusive and
// is in the points' own units.
bool OverlayBase::isNear(const OfxPointD& a, const OfxPointD& b, double tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

double OverlayBase::minSide() const {
    return std::min(imageWidth(), imageHeight());
}

void OverlayBase::ensureParam(DoubleParam*& handle, const std::string& name) const {
    fetchInto(handle, _effect, name, &ImageEffect::fetchDoubleParam);
}

void OverlayBase::ensureParam(Double2DParam*& handle, const std::string& name) const {
    fetchInto(handle, _effect, name, &ImageEffect::fetchDouble2DParam);
}

double OverlayBase::readValue(const DoubleParam* param, double time, double fallback) const {
    if (param == nullptr) {
        return fallback;
    }
    try {
        return param->getValueAtTime(time);
    } catch (const std::exception&) {
        return fallback;
    }
}

OfxPointD OverlayBase::readValue(const Double2DParam* param, double time,
                                 const OfxPointD& fallback) const {
    if (param == nullptr) {
        return fallback;
    }
    try {
        OfxPointD value{0.0, 0.0};
        param->getValueAtTime(time, value.x, value.y);
        return value;
    } catch (const std::exception&) {
        return fallback;
    }
}

void OverlayBase::writeValue(DoubleParam* param, double value) const {
    // Non-finite values are dropped silently; only host errors are logged.
    if (param == nullptr || !std::isfinite(value)) {
        return;
    }
    try {
        param->setValue(value);
    } catch (const std::exception& error) {
        logWriteFailure(*param, error);
    }
}

void OverlayBase::writeValue(Double2DParam* param, double x, double y) const {
    if (param == nullptr || !std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    try {
        param->setValue(x, y);
    } catch (const std::exception& error) {
        logWriteFailure(*param, error);
    }
}

// The state changes first and whatever happens next, so a control without an effect, or one whose
// block failed to open, still drags. The flag check stops a repeated beginDrag from opening a
// nested block.
void OverlayBase::beginDrag(const std::string& label) {
    _state = OverlayState::Dragging;
    if (_effect == nullptr || _editBlockOpen) {
        return;
    }
    try {
        _effect->beginEditBlock(label);
        // Set only once the host has accepted the block, so endDrag closes only blocks that were
        // really opened.
        _editBlockOpen = true;
    } catch (const std::exception& error) {
        Logger::getInstance()->logMessage(LogLevel::Error, "Edit block '%s' not opened: %s",
                                          label.c_str(), error.what());
    }
}

bool OverlayBase::dragContinues(double time) {
    if (_state != OverlayState::Dragging) {
        return false;
    }
    // cancelDrag is virtual, so a subclass's override runs when the control becomes hidden in the
    // middle of a drag.
    if (!isVisible(time)) {
        cancelDrag();
        return false;
    }
    updateImageDimensions(time);
    return true;
}

void OverlayBase::endDrag() {
    _state = OverlayState::Idle;
    if (!_editBlockOpen) {
        return;
    }
    // Cleared before the host call, so a failing endEditBlock is logged once and the next
    // beginDrag opens a new block. _effect is not null here, because the flag is set only when it
    // was present.
    _editBlockOpen = false;
    try {
        _effect->endEditBlock();
    } catch (const std::exception& error) {
        Logger::getInstance()->logMessage(LogLevel::Error, "Edit block not closed: %s",
                                          error.what());
    }
}

}  // namespace OFX
