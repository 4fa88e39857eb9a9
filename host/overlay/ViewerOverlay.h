#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/EffectInstance.h"
#include "library/Interact.h"
#include "ofx/api/ofx_core.h"
#include "overlay/DrawCall.h"

namespace ofxhost {

// How a viewer shows the frame an overlay is drawn over.
struct ViewerState {
    // The time the viewer shows, in frames.
    double time = 0.0;
    // Canonical units per screen pixel: 2 shows the frame at half size.
    OfxPointD pixelScale{1.0, 1.0};
    // The viewer's background behind the frame, RGB from 0 to 1.
    OfxRGBColourD background{0.0, 0.0, 0.0};
};

// The overlay interact of one effect instance as a viewer drives it: made
// with CreateInstance, drawn, given the focus, pen and key events, and
// destroyed with DestroyInstance. Every action carries the viewer's state as
// in-arguments and on the interact's properties. A Draw gives the plug-in a
// draw context when the host offers the draw suite, and records every call
// made through it. Values the plug-in sets in an action are reported back to
// it as its own edits.
class ViewerOverlay {
  public:
    // What one action answered.
    struct Result {
        OfxStatus status;
        // OK: drawn or consumed; ReplyDefault: not.
        bool handled() const { return status == kOfxStatOK; }
    };

    // Throws HostError when the plug-in registered no overlay, ActionError
    // when it fails to create the interact.
    ViewerOverlay(EffectInstance& instance, const ViewerState& viewer);
    // Sends DestroyInstance.
    ~ViewerOverlay();
    ViewerOverlay(const ViewerOverlay&) = delete;
    ViewerOverlay& operator=(const ViewerOverlay&) = delete;

    // What the plug-in named its interact in the descriptor's label; may be
    // empty.
    std::string label() const;

    // A Draw; `calls` receives what the plug-in drew (nothing without the
    // draw suite).
    Result draw(std::vector<DrawCall>& calls);
    // Pen positions in canonical coordinates. The pen is pressed from down
    // to up.
    Result penDown(const OfxPointD& position);
    Result penMotion(const OfxPointD& position);
    Result penUp(const OfxPointD& position);
    Result gainFocus();
    Result loseFocus();
    // `symbol` is a key symbol ("kOfxPropKeySym"), `text` its UTF-8 text.
    Result keyDown(int symbol, const std::string& text);
    Result keyUp(int symbol, const std::string& text);
    Result keyRepeat(int symbol, const std::string& text);

    // The redraws the plug-in asked for.
    int redrawRequests() const { return _interact->redrawRequests(); }

  private:
    // In-arguments every interact action shares.
    void addCommonArguments(PropertySet& inArgs) const;
    Result send(const char* action, const PropertySet* inArgs);
    Result pen(const char* action, const OfxPointD& position);
    Result key(const char* action, int symbol, const std::string& text);

    EffectInstance& _instance;
    ViewerState _viewer;
    std::unique_ptr<Interact> _interact;
    bool _penPressed = false;
};

}  // namespace ofxhost
