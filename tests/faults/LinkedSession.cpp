/*
 * Loads the plug-in linked into this executable and describes it, then makes instances from its
 * first plugin and first context. It connects optional inputs if the setup asks and applies the
 * setup's settings. Each new instance restarts the log capture, so log() covers only the latest
 * instance.
 */
#include "LinkedSession.h"

#include "commands/InstanceCommands.h"
#include "library/EffectProperties.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/support/OfxEntryPoints.h"

LinkedSession::LinkedSession(const ofxhost::HostOptions& options) : _session(options) {
    _session.loadLinked("linked plug-in", {&OfxGetNumberOfPlugins, &OfxGetPlugin});
    _session.describe();
}

std::unique_ptr<ofxhost::EffectInstance> LinkedSession::makeInstance(
    const ofxhost::ProjectSize& project, const EffectSetup& setup) {
    const ofxhost::PluginDescription& plugin = _session.plugins().front();
    auto instance =
        std::make_unique<ofxhost::EffectInstance>(plugin, plugin.contexts.front(), project);
    // The instance has just opened the effect's own log; its lines go to a
    // log of this process from here on.
    _log.reset();
    // reset before emplace closes the earlier capture before the new one begins.
    _log.emplace();
    const std::string& depth = instance->effect().host().options().pixelDepth;
    for (const auto& clip : instance->effect().clips()) {
        // Only clips the host left unconnected get clip properties defined, and only when the
        // setup asks for optional inputs.
        if (setup.connectOptionalInputs && !clip->connected()) {
            ofxhost::defineClipInstanceProperties(clip->properties(), true, depth);
        }
    }
    for (const std::string& setting : setup.settings) {
        // Each "NAME=VALUE" setting is applied in order at time 0.
        const ofxhost::InstanceAction set = ofxhost::parseSetAction(setting);
        instance->setValue(set.name, set.value, 0.0);
    }
    return instance;
}

std::string LinkedSession::log() const {
    // Before any instance has been made there is no capture, so the log is empty.
    return _log ? _log->text() : std::string();
}
