/*
 * Runs a plug-in binary through the actions a host application sends, in order. load or loadLinked
 * hands the binary to attach, which calls OfxSetHost, collects the usable image-effect plug-ins,
 * calls setHost on each and sends Load. describe sends Describe, the overlay's describe and
 * DescribeInContext; createAndDestroyInstances makes and drops one instance per described context;
 * unload sends Unload. Every action sent through send is appended to _actions with its status, and
 * statuses that leave a plug-in unusable throw while the rest become entries in _warnings.
 */
#include "library/HostSession.h"

#include <algorithm>
#include <cstring>

#include "library/BundlePath.h"
#include "library/ContextNames.h"
#include "library/HostError.h"
#include "library/StatusNames.h"
#include "ofx/api/ofx_draw.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/api/ofx_interact.h"

namespace ofxhost {

namespace {

// kOfxStatReplyDefault counts as success for Load, the overlay describe, CreateInstance,
// DestroyInstance and Unload; Describe and DescribeInContext take only kOfxStatOK.
bool acceptedOrDefault(OfxStatus status) {
    return status == kOfxStatOK || status == kOfxStatReplyDefault;
}

// Actions outside a context pass an empty context and get no "in the … context" suffix.
std::string describeAction(const PluginDescription& plugin, const char* action,
                           const std::string& context) {
    std::string text = std::string(action) + " of " + plugin.identifier;
    if (!context.empty()) {
        text += " in the " + shortContextName(context) + " context";
    }
    return text;
}

[[noreturn]] void fail(const PluginDescription& plugin, const char* action,
                       const std::string& context, OfxStatus status) {
    throw ActionError(describeAction(plugin, action, context) + " failed: " + statusName(status),
                      status);
}

}  // namespace

HostSession::HostSession(HostOptions options) : _host(options) {}

// Unload goes in reverse load order and only to plug-ins still flagged loaded; it calls mainEntry
// directly, so nothing is logged and statuses are ignored. unload() clears the flags first, so no
// plug-in gets Unload twice.
HostSession::~HostSession() {
    for (auto it = _plugins.rbegin(); it != _plugins.rend(); ++it) {
        if (it->loaded) {
            it->plugin->mainEntry(kOfxActionUnload, nullptr, nullptr, nullptr);
        }
    }
}

// Records the action even when it failed, before the caller decides whether to throw; no outArgs
// are ever passed.
OfxStatus HostSession::send(PluginDescription& plugin, const char* action, const void* handle,
                            const std::string& context, OfxPropertySetHandle inArgs) {
    const OfxStatus status = plugin.plugin->mainEntry(action, handle, inArgs, nullptr);
    _actions.push_back({plugin.identifier, action, context, status});
    return status;
}

// A session holds one binary: a second load throws before anything is resolved. Only here is
// _bundlePath set, so linked plug-ins are described with an empty bundle path.
void HostSession::load(const std::string& bundleOrBinary) {
    if (_binary) {
        throw HostError("this session has already loaded " + _binary->path());
    }
    const BundlePath where = BundlePath::resolve(bundleOrBinary);
    _bundlePath = where.bundle;
    attach(std::make_unique<PluginBinary>(where.binary));
}

void HostSession::loadLinked(const std::string& name, const PluginEntryPoints& entryPoints) {
    if (_binary) {
        throw HostError("this session has already loaded " + _binary->path());
    }
    attach(std::make_unique<PluginBinary>(name, entryPoints));
}

// _binary is stored before any check, so after attach throws the session still counts as loaded
// and refuses another load.
void HostSession::attach(std::unique_ptr<PluginBinary> binary) {
    _binary = std::move(binary);
    const std::string& name = _binary->path();
    const OfxStatus hostStatus = _binary->setHost(_host.ofxHost());
    if (hostStatus != kOfxStatOK) {
        throw ActionError(
            name + " declined the host: OfxSetHost returned " + statusName(hostStatus), hostStatus);
    }
    const int count = _binary->pluginCount();
    if (count <= 0) {
        throw HostError(name + " holds no plug-ins (OfxGetNumberOfPlugins returned " +
                        std::to_string(count) + ")");
    }
    // A null plug-in, or one of another API or version, is skipped with a warning; one lacking
    // setHost or mainEntry stops the whole load.
    for (int index = 0; index < count; ++index) {
        OfxPlugin* plugin = _binary->plugin(index);
        if (plugin == nullptr) {
            _warnings.push_back("OfxGetPlugin(" + std::to_string(index) + ") returned nothing");
            continue;
        }
        // Null strings are read as empty so strcmp and the messages work.
        const char* api = plugin->pluginApi == nullptr ? "" : plugin->pluginApi;
        const char* id = plugin->pluginIdentifier == nullptr ? "" : plugin->pluginIdentifier;
        if (std::strcmp(api, kOfxImageEffectPluginApi) != 0 ||
            plugin->apiVersion != kOfxImageEffectPluginApiVersion) {
            _warnings.push_back(std::string("skipping ") + id + ": API " + api + " version " +
                                std::to_string(plugin->apiVersion) + " is not supported");
            continue;
        }
        if (plugin->setHost == nullptr || plugin->mainEntry == nullptr) {
            throw HostError(std::string(id) + " has no setHost or mainEntry function");
        }
        PluginDescription description;
        description.plugin = plugin;
        description.identifier = id;
        description.versionMajor = plugin->pluginVersionMajor;
        description.versionMinor = plugin->pluginVersionMinor;
        _plugins.push_back(std::move(description));
    }
    if (_plugins.empty()) {
        throw HostError(name + " holds no image-effect plug-in this host can use");
    }
    // Every plug-in gets setHost before any gets Load.
    for (PluginDescription& plugin : _plugins) {
        plugin.plugin->setHost(_host.ofxHost());
    }
    // The first refused Load throws; plug-ins loaded before it stay flagged and are unloaded by
    // unload() or the destructor, while the failing one is not, since its flag is set only on
    // success.
    for (PluginDescription& plugin : _plugins) {
        const OfxStatus status = send(plugin, kOfxActionLoad, nullptr);
        if (!acceptedOrDefault(status)) {
            fail(plugin, kOfxActionLoad, "", status);
        }
        plugin.loaded = true;
    }
}

void HostSession::describe(const std::vector<std::string>& contexts) {
    // Only the first plug-in's flag is checked.
    if (_plugins.empty() || !_plugins.front().loaded) {
        throw HostError("describe needs a loaded plug-in binary");
    }
    for (PluginDescription& plugin : _plugins) {
        describePlugin(plugin, contexts);
    }
}

// Each call starts from a fresh descriptor and an empty context list, so describing again replaces
// the earlier results.
void HostSession::describePlugin(PluginDescription& plugin,
                                 const std::vector<std::string>& contexts) {
    plugin.descriptor = ImageEffect::describeDescriptor(_host, _bundlePath);
    plugin.contexts.clear();
    const OfxStatus status = send(plugin, kOfxActionDescribe, plugin.descriptor->handle());
    if (status != kOfxStatOK) {
        fail(plugin, kOfxActionDescribe, "", status);
    }
    describeOverlay(plugin);
    for (const std::string& context : contextsToDescribe(plugin, contexts)) {
        describeInContext(plugin, context);
    }
    if (plugin.contexts.empty()) {
        throw HostError(plugin.identifier + " was described in no context");
    }
}

// The V2 entry is preferred only when the descriptor has that property and the draw suite is
// served; otherwise, or when V2 is null, V1 is used, so withholding {"OfxDrawSuite", 1} falls back
// to V1. A refused describe drops the overlay with a warning.
void HostSession::describeOverlay(PluginDescription& plugin) {
    const PropertySet& properties = plugin.descriptor->properties();
    // The draw-suite overlay is only usable where the draw suite exists.
    void* entry = nullptr;
    if (properties.has(kOfxImageEffectPluginPropOverlayInteractV2) &&
        _host.fetchSuite(kOfxDrawSuite, 1) != nullptr) {
        entry = properties.getPointer(kOfxImageEffectPluginPropOverlayInteractV2);
    }
    if (entry == nullptr) {
        entry = properties.getPointer(kOfxImageEffectPluginPropOverlayInteractV1);
    }
    if (entry == nullptr) {
        return;
    }
    plugin.overlay = std::make_unique<Interact>(reinterpret_cast<OfxPluginEntryPoint*>(entry));
    const OfxStatus status = plugin.overlay->entry()(kOfxActionDescribeInteract,
                                                     plugin.overlay->handle(), nullptr, nullptr);
    _actions.push_back(
        {plugin.identifier, "overlay " + std::string(kOfxActionDescribeInteract), "", status});
    if (!acceptedOrDefault(status)) {
        _warnings.push_back("the overlay interact of " + plugin.identifier +
                            " failed to describe: " + statusName(status));
        plugin.overlay.reset();
    }
}

// With no request, the result is the host's order filtered by the plug-in's declared contexts: a
// plug-in declaring general and filter gets filter then general. A request is checked only against
// the declaration, kept in its own order with any duplicates, and one undeclared context throws.
std::vector<std::string> HostSession::contextsToDescribe(
    const PluginDescription& plugin, const std::vector<std::string>& requested) const {
    const std::vector<std::string> declared =
        plugin.descriptor->properties().getStrings(kOfxImageEffectPropSupportedContexts);
    const auto supportedByPlugin = [&](const std::string& context) {
        return std::find(declared.begin(), declared.end(), context) != declared.end();
    };
    std::vector<std::string> contexts;
    if (requested.empty()) {
        for (const std::string& context : Host::supportedContexts()) {
            if (supportedByPlugin(context)) {
                contexts.push_back(context);
            }
        }
        return contexts;
    }
    for (const std::string& context : requested) {
        if (!supportedByPlugin(context)) {
            throw HostError(plugin.identifier + " does not support the " +
                            shortContextName(context) + " context");
        }
        contexts.push_back(context);
    }
    return contexts;
}

// The context descriptor is kept only when the plug-in answers kOfxStatOK;
// kOfxStatErrMissingHostFeature skips the context with a warning, and anything else throws.
void HostSession::describeInContext(PluginDescription& plugin, const std::string& context) {
    std::unique_ptr<ImageEffect> descriptor = ImageEffect::contextDescriptor(*plugin.descriptor);
    PropertySet inArgs;
    inArgs.addString(kOfxImageEffectPropContext, {context});
    const OfxStatus status = send(plugin, kOfxImageEffectActionDescribeInContext,
                                  descriptor->handle(), context, inArgs.handle());
    if (status == kOfxStatErrMissingHostFeature) {
        _warnings.push_back(
            describeAction(plugin, kOfxImageEffectActionDescribeInContext, context) +
            " needs a feature this host lacks; context skipped");
        return;
    }
    if (status != kOfxStatOK) {
        fail(plugin, kOfxImageEffectActionDescribeInContext, context, status);
    }
    plugin.contexts.push_back({context, std::move(descriptor)});
}

// Failures here are only warnings. Each instance is freed at the end of its loop turn, whatever
// the plug-in answered.
void HostSession::createAndDestroyInstances() {
    for (PluginDescription& plugin : _plugins) {
        for (const ContextDescription& described : plugin.contexts) {
            std::unique_ptr<ImageEffect> instance =
                ImageEffect::instance(*described.descriptor, described.context);
            const OfxStatus created =
                send(plugin, kOfxActionCreateInstance, instance->handle(), described.context);
            if (!acceptedOrDefault(created)) {
                // The host drops an instance whose creation failed without destroying it.
                _warnings.push_back(
                    describeAction(plugin, kOfxActionCreateInstance, described.context) +
                    " failed: " + statusName(created));
                continue;
            }
            const OfxStatus destroyed =
                send(plugin, kOfxActionDestroyInstance, instance->handle(), described.context);
            if (!acceptedOrDefault(destroyed)) {
                _warnings.push_back(
                    describeAction(plugin, kOfxActionDestroyInstance, described.context) +
                    " failed: " + statusName(destroyed));
            }
        }
    }
}

// Unload is sent to every loaded plug-in in reverse order, even after one refuses. Flags are
// cleared before sending, and only the first refusal met (the latest-loaded refusing plug-in) is
// thrown once all are done.
void HostSession::unload() {
    const PluginDescription* failed = nullptr;
    OfxStatus failure = kOfxStatOK;
    for (auto it = _plugins.rbegin(); it != _plugins.rend(); ++it) {
        if (!it->loaded) {
            continue;
        }
        it->loaded = false;
        const OfxStatus status = send(*it, kOfxActionUnload, nullptr);
        if (!acceptedOrDefault(status) && failed == nullptr) {
            failed = &*it;
            failure = status;
        }
    }
    if (failed != nullptr) {
        fail(*failed, kOfxActionUnload, "", failure);
    }
}

}  // namespace ofxhost
