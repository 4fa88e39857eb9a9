/*
 * Plays clips through one effect instance that the session makes at construction. play ends the
 * running sequence and starts a new renderer over a copy of the picture. render advances time one
 * frame per call, and time carries on across clips. render and output need play to have run first.
 */
#include "ClipPlayer.h"

#include <limits>

#include "LinkedSession.h"

ClipPlayer::ClipPlayer(LinkedSession& session, const ofxhost::ProjectSize& project,
                       const EffectSetup& setup)
    : _instance(session.makeInstance(project, setup)) {}

ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::play(const ofxhost::RgbaImage& picture, const std::optional<OfxRectI>& window) {
    // The old renderer is dropped before _picture is replaced, because it renders from that
    // object.
    _renderer.reset();
    _picture = picture;
    ofxhost::RenderSettings settings;
    settings.time = _time;
    settings.frames = std::numeric_limits<int>::max() / 2;
    settings.window = window;
    _renderer = std::make_unique<ofxhost::FrameRenderer>(*_instance, _picture, settings, _warnings);
}

ofxhost::FrameRenderer::Frame ClipPlayer::render() {
    const ofxhost::FrameRenderer::Frame frame = _renderer->render(_time);
    _time += 1.0;
    return frame;
}

ofxhost::RgbaImage ClipPlayer::output() const {
    return _renderer->output();
}
