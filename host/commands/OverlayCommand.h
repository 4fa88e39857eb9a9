#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "commands/RenderCommand.h"
#include "ofx/api/ofx_core.h"

namespace ofxhost {

// One scripted viewer event of `ofxhost overlay`.
struct OverlayEvent {
    enum class Kind { PenDown, PenMotion, PenUp, FocusGained, FocusLost };
    Kind kind = Kind::PenDown;
    // Of a pen event, in canonical (frame) coordinates.
    OfxPointD position{0.0, 0.0};
};

// "down:X,Y", "motion:X,Y" or "up:X,Y" with decimal numbers; throws HostError
// for anything else.
OverlayEvent parsePenEvent(const std::string& text);
// "lost" or "gained"; throws HostError for anything else.
OverlayEvent parseFocusEvent(const std::string& text);
// "SX,SY", both positive decimal numbers; throws HostError otherwise.
OfxPointD parsePixelScale(const std::string& text);

// What `ofxhost overlay` was asked for.
struct OverlayRequest {
    // The bundle, time, actions and host options; the frame: its --input
    // picture or its --size (with its pattern); and `output`, the picture to
    // write, empty for none.
    RenderRequest frame;
    // Canonical units per screen pixel of the viewer.
    OfxPointD pixelScale{1.0, 1.0};
    std::vector<OverlayEvent> events;
};

// `ofxhost overlay`: makes one instance in a project the size of the frame,
// applies the actions, creates its overlay interact, gives it the focus and
// draws it once, then sends the events in order, drawing again after each,
// as a viewer redraws. A pen event after the focus was lost first gives it
// back. Prints one JSON document:
//   {"interact": LABEL or null (no overlay), "draws": [[CALL, ...], ...],
//    "events": [{"event": NAME, "position": [x, y] (pen events),
//                "handled": bool}, ...],
//    "editBlocks": [{"begin": LABEL} or {"end": null}, ...],
//    "params": {NAME: value}}
// with CALL as in DrawCallJson.h and NAME one of penDown, penMotion, penUp,
// gainFocus, loseFocus. With an output file it then renders the frame and
// writes the last draw over it; when the effect cannot render, over the
// source picture (a warning says so). Returns 0, or 1 after "error: ...".
int runOverlay(const OverlayRequest& request, std::ostream& out, std::ostream& err);

}  // namespace ofxhost
