/*
 * Wraps a HostSession around one probe bundle on a chosen back-end. The constructor loads and
 * describes the bundle, keeps the first plug-in's label and creates an instance in its first
 * context. For CUDA it also creates a device. `set` writes parameter values at time 0. `render`
 * packs time, frame count, window and device into settings for renderFrames. `log` reads the
 * plug-in's log file, whose name is built from the label. `occurrences` counts matches of a needle
 * in the text.
 */
#include "ProbeSession.h"

#include "ofx/api/ofx_core.h"
#include "presets/FileText.h"

namespace {

ofxhost::HostOptions withBackend(ofxhost::HostOptions options, Backend backend) {
    // The options arrive by value, so the caller's copy keeps its own cuda flag.
    options.cuda = backend == Backend::Cuda;
    return options;
}

}  // namespace

ProbeSession::ProbeSession(const std::string& bundle, Backend backend,
                           const ofxhost::HostOptions& options)
    : _session(withBackend(options, backend)) {
    // Only the CUDA back-end gets a device; otherwise `render` passes a null device pointer.
    if (backend == Backend::Cuda) {
        _device.emplace();
    }
    _session.load(bundle);
    _session.describe();
    const ofxhost::PluginDescription& plugin = _session.plugins().front();
    // The label names the log file that `log` reads.
    _effectName = plugin.descriptor->properties().getString(kOfxPropLabel);
    _instance = std::make_unique<ofxhost::EffectInstance>(plugin, plugin.contexts.front());
}

void ProbeSession::set(const std::string& name, const std::string& value) {
    // Every value is set at time 0.0, whatever time a later render uses.
    _instance->setValue(name, value, 0.0);
}

void ProbeSession::set(std::initializer_list<std::pair<std::string, std::string>> values) {
    for (const auto& [name, value] : values) {
        set(name, value);
    }
}

ofxhost::RenderResult ProbeSession::render(const ofxhost::RgbaImage& source, double time,
                                           int frames, const std::optional<OfxRectI>& window) {
    ofxhost::RenderSettings settings;
    settings.time = time;
    settings.frames = frames;
    settings.window = window;
    settings.device = _device ? &*_device : nullptr;
    return ofxhost::renderFrames(*_instance, source, settings, _warnings);
}

std::string ProbeSession::log() const {
    return readFileText("/tmp/" + _effectName + "_plugin_log.txt");
}

int occurrences(const std::string& text, const std::string& needle) {
    int count = 0;
    // The search resumes past the whole match, so overlapping matches count once; for example,
    // "aa" in "aaa" counts 1.
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}
