#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/RgbaImage.h"
#include "library/EffectInstance.h"
#include "library/RenderFrames.h"
#include "ofx/api/ofx_core.h"

struct EffectSetup;
class LinkedSession;

// One instance of the linked effect playing clips as a host does: each clip
// is one picture rendered frame after frame in a render sequence of its own,
// with images that keep their addresses; the next clip starts after the
// previous sequence ended. The instance goes when the player goes.
class ClipPlayer {
  public:
    ClipPlayer(LinkedSession& session, const ofxhost::ProjectSize& project,
               const EffectSetup& setup);
    ~ClipPlayer();
    ClipPlayer(const ClipPlayer&) = delete;
    ClipPlayer& operator=(const ClipPlayer&) = delete;

    // Ends the current clip and starts one of `picture`, rendering `window`
    // of it (the whole picture by default).
    void play(const ofxhost::RgbaImage& picture, const std::optional<OfxRectI>& window = {});
    // The next frame of the current clip.
    ofxhost::FrameRenderer::Frame render();
    // The latest frame's picture.
    ofxhost::RgbaImage output() const;
    // What the host found wrong: images left unreleased, writes outside images.
    const std::vector<std::string>& warnings() const { return _warnings; }

  private:
    std::vector<std::string> _warnings;
    ofxhost::RgbaImage _picture;
    std::unique_ptr<ofxhost::EffectInstance> _instance;
    std::unique_ptr<ofxhost::FrameRenderer> _renderer;
    double _time = 0.0;
};
