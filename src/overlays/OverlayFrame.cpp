/*
 * Tracks the size of the frame that controls are drawn over by asking the host for the source
 * clip's region of definition, and scales points between normalized and canonical coordinates by
 * that size.
 */
#include "overlays/OverlayFrame.h"

#include <cmath>
#include <exception>

#include "ofx/api/ofx_image_effect.h"
#include "ofx/support/ImageEffect.h"
#include "util/Logger.h"

namespace OFX {

namespace {

double usableSide(double side, double fallback) {
    // NaN, infinities, zero and negative lengths all take the fallback; a region from x1 = 0 to x2
    // = 0 gives a width of 1920.
    return std::isfinite(side) && side > 0.0 ? side : fallback;
}

}  // namespace

void OverlayFrame::update(ImageEffect* effect, double time) {
    if (effect == nullptr) {
        return;
    }
    try {
        const Clip* clip = effect->fetchClip(kOfxImageEffectSimpleSourceClipName);
        if (clip == nullptr || !clip->isConnected()) {
            return;
        }
        const OfxRectD region = clip->getRegionOfDefinition(time);
        _width = usableSide(region.x2 - region.x1, DEFAULT_WIDTH);
        _height = usableSide(region.y2 - region.y1, DEFAULT_HEIGHT);
    } catch (const std::exception& error) {
        Logger::getInstance()->logMessage("Overlay frame size kept: %s", error.what());
    }
}

OfxPointD OverlayFrame::normalizedToPixel(double u, double v) const {
    return {u * _width, v * _height};
}

OfxPointD OverlayFrame::pixelToNormalized(double x, double y) const {
    // update keeps both sides positive and the defaults are positive, so these divisions never
    // divide by zero.
    return {x / _width, y / _height};
}

}  // namespace OFX
