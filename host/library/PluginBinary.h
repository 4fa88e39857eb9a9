#pragma once

#include <memory>
#include <string>

#include "ofx/api/ofx_core.h"

namespace ofxhost {

// The entry points of a plug-in binary.
struct PluginEntryPoints {
    int (*getNumberOfPlugins)() = nullptr;
    OfxPlugin* (*getPlugin)(int) = nullptr;
    OfxStatus (*setHost)(const OfxHost*) = nullptr;
};

// A loaded plug-in binary, reached only through its exported entry points:
// OfxGetNumberOfPlugins and OfxGetPlugin (required) and OfxSetHost (optional).
// Closed when destroyed, unless OFXHOST_KEEP_LOADED asks to keep it loaded.
class PluginBinary {
  public:
    // Throws HostError when the file does not load or lacks a required entry point.
    explicit PluginBinary(const std::string& path);
    // A plug-in linked into this process (benchmarks and tests that need to
    // look inside it), called `name`. Throws HostError without the required
    // entry points.
    PluginBinary(const std::string& name, const PluginEntryPoints& entryPoints);
    ~PluginBinary();
    PluginBinary(const PluginBinary&) = delete;
    PluginBinary& operator=(const PluginBinary&) = delete;

    // Whether OFXHOST_KEEP_LOADED asks to leave binaries loaded when done.
    static bool keepLoaded();

    const std::string& path() const { return _path; }
    bool exportsSetHost() const { return _entryPoints.setHost != nullptr; }
    // kOfxStatOK when the binary does not export OfxSetHost.
    OfxStatus setHost(const OfxHost* host) const;
    int pluginCount() const;
    OfxPlugin* plugin(int index) const;

  private:
    struct Closer {
        void operator()(void* library) const;
    };

    std::string _path;
    std::unique_ptr<void, Closer> _library;
    PluginEntryPoints _entryPoints;
};

}  // namespace ofxhost
