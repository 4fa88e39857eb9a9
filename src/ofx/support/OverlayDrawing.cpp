/*
 * Wraps the host's draw suite for one Draw action. Before every call it checks that the suite and
 * context exist, that the particular suite function is present, and that the numbers passed are
 * finite.
 */
#include "ofx/support/OverlayDrawing.h"

#include <cmath>

#include "ofx/support/Suites.h"

namespace OFX {

namespace {

bool finite(const OfxPointD& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace

// The suite pointer is copied from Private::gDrawSuite at construction and is not read again.
OverlayDrawing::OverlayDrawing(OfxDrawContextHandle context)
    : _suite(Private::gDrawSuite), _context(context) {}

void OverlayDrawing::setColour(float r, float g, float b, float a) const {
    if (!available() || _suite->setColour == nullptr || !std::isfinite(r) || !std::isfinite(g) ||
        !std::isfinite(b) || !std::isfinite(a)) {
        return;
    }
    const OfxRGBAColourF colour{r, g, b, a};
    _suite->setColour(_context, &colour);
}

void OverlayDrawing::setLineWidth(float width) const {
    if (available() && _suite->setLineWidth != nullptr && std::isfinite(width)) {
        _suite->setLineWidth(_context, width);
    }
}

void OverlayDrawing::setLineStipple(OfxDrawLineStipplePattern pattern) const {
    if (available() && _suite->setLineStipple != nullptr) {
        _suite->setLineStipple(_context, pattern);
    }
}

void OverlayDrawing::draw(OfxDrawPrimitive primitive, const std::vector<OfxPointD>& points) const {
    if (!available() || _suite->draw == nullptr || points.empty()) {
        return;
    }
    // A single non-finite point drops the whole primitive, so a list of line pairs is never sent
    // with one end missing.
    for (const OfxPointD& point : points) {
        if (!finite(point)) {
            return;
        }
    }
    _suite->draw(_context, primitive, points.data(), static_cast<int>(points.size()));
}

void OverlayDrawing::drawText(const std::string& text, const OfxPointD& position,
                              int alignment) const {
    // Only the position is checked; the text is passed as given.
    if (available() && _suite->drawText != nullptr && finite(position)) {
        _suite->drawText(_context, text.c_str(), &position, alignment);
    }
}

}  // namespace OFX
