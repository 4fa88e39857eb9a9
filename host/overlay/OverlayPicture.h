#pragma once

#include <vector>

#include "image/RgbaImage.h"
#include "ofx/api/ofx_core.h"
#include "overlay/DrawCall.h"

namespace ofxhost {

// Draws the recorded calls of one overlay Draw over `picture`, as a viewer
// shows the overlay over the frame: the picture covers the frame, one pixel
// per canonical unit, y up. Line widths, line patterns and text sizes are in
// screen pixels, which `pixelScale` (canonical units per screen pixel) turns
// into picture pixels. Rasterised with Cairo at 8 bits per component, so the
// picture comes back at that precision. Throws HostError when Cairo fails.
void drawOverlayPicture(RgbaImage& picture, const std::vector<DrawCall>& calls,
                        const OfxPointD& pixelScale);

}  // namespace ofxhost
