#pragma once

#include "ofx/api/ofx_core.h"
#include "ofx/api/ofx_draw.h"
#include "ofx/support/PropertySet.h"

namespace OFX {

// The in-arguments of an overlay's Draw action.
struct DrawArgs {
    double time = 0.0;
    // Canonical units per screen pixel, per axis.
    OfxPointD pixelScale{1.0, 1.0};
    // Where the draw suite draws; null when the host passes none (hosts that
    // draw overlays with OpenGL).
    OfxDrawContextHandle context = nullptr;
};

// The in-arguments of a pen action (down, motion, up).
struct PenArgs {
    double time = 0.0;
    OfxPointD pixelScale{1.0, 1.0};
    // In canonical coordinates.
    OfxPointD penPosition{0.0, 0.0};
};

// The in-arguments of the focus actions.
struct FocusArgs {
    double time = 0.0;
    OfxPointD pixelScale{1.0, 1.0};
};

namespace Private {

// Read from an action's in-arguments. A missing time reads as 0 and a
// missing or unusable pixel scale (not positive, not finite) as (1, 1): an
// overlay can still draw and follow the pen. readPenArgs returns false when
// there is no usable pen position, and the action is then not passed on.
DrawArgs readDrawArgs(const PropertySet& inArgs);
bool readPenArgs(const PropertySet& inArgs, PenArgs& args);
FocusArgs readFocusArgs(const PropertySet& inArgs);

}  // namespace Private

}  // namespace OFX
