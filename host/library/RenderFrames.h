#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/RgbaImage.h"
#include "library/CudaDevice.h"
#include "library/EffectInstance.h"
#include "ofx/api/ofx_core.h"

namespace ofxhost {

// How to render.
struct RenderSettings {
    // Time of the first frame; the others follow one frame apart.
    double time = 0.0;
    int frames = 1;
    // The pixels to render (x2, y2 exclusive, y up); none: the whole picture.
    std::optional<OfxRectI> window;
    // Images in this device's memory and its stream for the plug-in; null:
    // images in host memory. Used only when the plug-in renders with CUDA.
    CudaDevice* device = nullptr;
    // Told after each frame: its number (from 1), the frame count and the
    // milliseconds it took.
    std::function<void(int frame, int frames, double milliseconds)> progress;
};

struct RenderResult {
    // The status of the failed Render action, or kOfxStatOK.
    OfxStatus status = kOfxStatOK;
    // Why it failed, in the plug-in's words: the last error it posted through
    // the message suite during the action (else its last message); may be empty.
    std::string reason;
    // The last frame was an identity: the clip it named was passed through.
    bool identity = false;
    // The plug-in rendered with CUDA, on device images.
    bool cuda = false;
    // Per frame done, the milliseconds of its IsIdentity and Render actions
    // (the CUDA stream finished).
    std::vector<double> milliseconds;
    // The last frame; empty after a failure.
    RgbaImage image;
};

// Renders the frames of one sequence of an instance, one at a time, as
// renderFrames describes; the sequence ends when it is destroyed. The
// instance, the source and the warnings must outlive it.
class FrameRenderer {
  public:
    struct Frame {
        // The status of the Render action (OK for an identity) and, after a
        // failure, the plug-in's reason.
        OfxStatus status = kOfxStatOK;
        std::string reason;
        bool identity = false;
        // IsIdentity and Render; Render alone.
        double milliseconds = 0.0;
        double renderMilliseconds = 0.0;
    };

    // Applies the clip preferences and sends BeginSequenceRender. Throws
    // like renderFrames.
    FrameRenderer(EffectInstance& instance, const RgbaImage& source, const RenderSettings& settings,
                  std::vector<std::string>& warnings);
    // Sends EndSequenceRender.
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The plug-in renders with CUDA, on device images.
    bool cuda() const;
    Frame render(double time);
    // The last frame's picture (transparent black before any).
    RgbaImage output() const;

  private:
    struct State;
    std::unique_ptr<State> _state;
};

// Renders frames of an instance the way a host plays a clip of one picture,
// `source`, which every connected input delivers: it applies the clip
// preferences, then sends BeginSequenceRender, per frame IsIdentity and
// either Render or, for an identity, passes the named clip's image through,
// and EndSequenceRender. Images follow the host options of the instance (row
// layout, depth) and are tracked: what the plug-in leaves unreleased or
// writes outside of becomes a warning. A failed Render stops at that frame
// and is reported in the result; other failed actions throw ActionError, a
// render window outside the picture HostError (unless the host options send
// any window).
RenderResult renderFrames(EffectInstance& instance, const RgbaImage& source,
                          const RenderSettings& settings, std::vector<std::string>& warnings);

}  // namespace ofxhost
