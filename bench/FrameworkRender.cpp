/*
 * Loads and describes plug-ins once per process, keeping their host sessions in function-local
 * statics, and drives one effect instance through a FrameRenderer. The constructor builds the
 * instance, applies the Set actions and only then makes the renderer, so every frame sees the
 * settings. Each renderFrame call renders at the next whole time.
 */
#include "FrameworkRender.h"

#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

#include "commands/InstanceCommands.h"
#include "library/HostSession.h"
#include "library/StatusNames.h"
#include "ofx/support/OfxEntryPoints.h"

namespace {

// The first plug-in of `session` after `load` and Describe.
template <class Load>
const ofxhost::PluginDescription& described(ofxhost::HostSession& session, const Load& load) {
    // The returned reference points into the session's plug-in list, so the session must outlive
    // every user; both callers keep their sessions alive for the process.
    load(session);
    session.describe();
    return session.plugins().front();
}

}  // namespace

const ofxhost::PluginDescription& linkedOverlayTest() {
    // Static locals: loaded and described on the first call only.
    static ofxhost::HostSession session;
    static const ofxhost::PluginDescription& plugin =
        described(session, [](ofxhost::HostSession& linked) {
            linked.loadLinked("overlay_test (linked)",
                              ofxhost::PluginEntryPoints{&OfxGetNumberOfPlugins, &OfxGetPlugin});
        });
    return plugin;
}

const ofxhost::PluginDescription& bundledPlugin(const std::string& path) {
    static std::map<std::string, std::unique_ptr<ofxhost::HostSession>> sessions;
    // operator[] inserts a null pointer for a new path, so null marks the first request; paths are
    // compared as strings.
    std::unique_ptr<ofxhost::HostSession>& session = sessions[path];
    if (!session) {
        session = std::make_unique<ofxhost::HostSession>();
        // The unique_ptr keeps the session at a fixed address while the map grows, so the returned
        // reference stays valid.
        return described(*session, [&](ofxhost::HostSession& loading) { loading.load(path); });
    }
    return session->plugins().front();
}

FrameworkRender::FrameworkRender(const ofxhost::PluginDescription& plugin,
                                 const ofxhost::RgbaImage& source,
                                 const std::vector<std::string>& settings)
    : _source(source) {
    // The instance uses the first context the plug-in lists and a project the size of the source.
    _instance = std::make_unique<ofxhost::EffectInstance>(
        plugin, plugin.contexts.front(), ofxhost::ProjectSize{source.width(), source.height()});
    ofxhost::InstanceRequest request;
    for (const std::string& setting : settings) {
        request.actions.push_back(ofxhost::parseSetAction(setting));
    }
    ofxhost::applyActions(*_instance, request);
    ofxhost::RenderSettings sequence;
    // A sequence long enough that repeated calls, one time unit each, stay inside it.
    sequence.frames = std::numeric_limits<int>::max() / 2;
    _renderer = std::make_unique<ofxhost::FrameRenderer>(*_instance, source, sequence, _warnings);
}

FrameworkRender::~FrameworkRender() = default;

double FrameworkRender::renderFrame() {
    const ofxhost::FrameRenderer::Frame frame = _renderer->render(_time);
    // Time advances before the status check, so a failed frame still uses up its time.
    _time += 1.0;
    if (frame.status != kOfxStatOK) {
        throw std::runtime_error("Render failed: " + ofxhost::statusName(frame.status) + " " +
                                 frame.reason);
    }
    return frame.renderMilliseconds;
}
