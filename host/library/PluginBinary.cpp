#include "library/PluginBinary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "library/HostError.h"

namespace ofxhost {

namespace {

template <typename Function>
Function lookUp(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

// OFXHOST_KEEP_LOADED (set, and not "0") leaves binaries loaded, as many host
// applications do: leak checkers and debuggers can then still name the
// plug-in's functions, memory it keeps for the process's life is not reported
// as lost, and ThreadSanitizer, which keeps the exit handlers of a closed
// binary, does not call into it at exit.
bool PluginBinary::keepLoaded() {
    const char* setting = std::getenv("OFXHOST_KEEP_LOADED");
    return setting != nullptr && *setting != '\0' && std::strcmp(setting, "0") != 0;
}

void PluginBinary::Closer::operator()(void* library) const {
    if (!keepLoaded()) {
        dlclose(library);
    }
}

PluginBinary::PluginBinary(const std::string& path) : _path(path) {
    _library.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!_library) {
        const char* reason = dlerror();
        throw HostError("cannot load " + path + ": " + (reason ? reason : "unknown reason"));
    }
    _entryPoints.getNumberOfPlugins = lookUp<int (*)()>(_library.get(), "OfxGetNumberOfPlugins");
    _entryPoints.getPlugin = lookUp<OfxPlugin* (*)(int)>(_library.get(), "OfxGetPlugin");
    _entryPoints.setHost = lookUp<OfxStatus (*)(const OfxHost*)>(_library.get(), "OfxSetHost");
    if (_entryPoints.getNumberOfPlugins == nullptr || _entryPoints.getPlugin == nullptr) {
        throw HostError(path + " does not export the OFX entry points " +
                        "OfxGetNumberOfPlugins and OfxGetPlugin");
    }
}

PluginBinary::PluginBinary(const std::string& name, const PluginEntryPoints& entryPoints)
    : _path(name), _entryPoints(entryPoints) {
    if (_entryPoints.getNumberOfPlugins == nullptr || _entryPoints.getPlugin == nullptr) {
        throw HostError(name +
                        " lacks the OFX entry points OfxGetNumberOfPlugins and "
                        "OfxGetPlugin");
    }
}

PluginBinary::~PluginBinary() = default;

OfxStatus PluginBinary::setHost(const OfxHost* host) const {
    return _entryPoints.setHost == nullptr ? kOfxStatOK : _entryPoints.setHost(host);
}

int PluginBinary::pluginCount() const {
    return _entryPoints.getNumberOfPlugins();
}

OfxPlugin* PluginBinary::plugin(int index) const {
    return _entryPoints.getPlugin(index);
}

}  // namespace ofxhost
