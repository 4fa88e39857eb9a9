#include "FrameworkRender.h"

#include <limits>
#include <stdexcept>

#include "commands/InstanceCommands.h"
#include "library/HostSession.h"
#include "library/StatusNames.h"
#include "ofx/support/OfxEntryPoints.h"

namespace {

// The session with the plug-in loaded and described, made at first use.
ofxhost::HostSession& describedSession() {
    static ofxhost::HostSession linked;
    static const bool ready = [] {
        linked.loadLinked("overlay_test (linked)",
                          ofxhost::PluginEntryPoints{&OfxGetNumberOfPlugins, &OfxGetPlugin});
        linked.describe();
        return true;
    }();
    static_cast<void>(ready);
    return linked;
}

}  // namespace

FrameworkRender::FrameworkRender(const ofxhost::RgbaImage& source,
                                 const std::vector<std::string>& settings)
    : _source(source) {
    const ofxhost::PluginDescription& plugin = describedSession().plugins().front();
    _instance = std::make_unique<ofxhost::EffectInstance>(
        plugin, plugin.contexts.front(), ofxhost::ProjectSize{source.width(), source.height()});
    ofxhost::InstanceRequest request;
    for (const std::string& setting : settings) {
        request.actions.push_back(ofxhost::parseSetAction(setting));
    }
    ofxhost::applyActions(*_instance, request);
    ofxhost::RenderSettings sequence;
    sequence.frames = std::numeric_limits<int>::max() / 2;
    _renderer = std::make_unique<ofxhost::FrameRenderer>(*_instance, source, sequence, _warnings);
}

FrameworkRender::~FrameworkRender() = default;

double FrameworkRender::renderFrame() {
    const ofxhost::FrameRenderer::Frame frame = _renderer->render(_time);
    _time += 1.0;
    if (frame.status != kOfxStatOK) {
        throw std::runtime_error("Render failed: " + ofxhost::statusName(frame.status) + " " +
                                 frame.reason);
    }
    return frame.renderMilliseconds;
}
