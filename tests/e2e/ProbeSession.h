#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BackendTest.h"
#include "image/RgbaImage.h"
#include "library/CudaDevice.h"
#include "library/EffectInstance.h"
#include "library/HostOptions.h"
#include "library/HostSession.h"
#include "library/RenderFrames.h"

// One instance of a probe effect's bundle in a host session of its own,
// rendered through the host library the way a host plays a clip. The
// plug-in's instance log starts afresh when the instance is made.
class ProbeSession {
  public:
    ProbeSession(const std::string& bundle, Backend backend,
                 const ofxhost::HostOptions& options = {});

    // A user's edit at time 0.
    void set(const std::string& name, const std::string& value);
    // Users' edits at time 0, in the order given.
    void set(std::initializer_list<std::pair<std::string, std::string>> values);
    // Renders `frames` frames of `source` from `time` on; the window defaults
    // to the whole picture.
    ofxhost::RenderResult render(const ofxhost::RgbaImage& source, double time = 0.0,
                                 int frames = 1, const std::optional<OfxRectI>& window = {});
    // What the instance wrote to its log, /tmp/<effect name>_plugin_log.txt.
    std::string log() const;
    // The host's warnings: images left unreleased, writes outside images.
    const std::vector<std::string>& warnings() const { return _warnings; }

  private:
    std::optional<ofxhost::CudaDevice> _device;
    ofxhost::HostSession _session;
    std::unique_ptr<ofxhost::EffectInstance> _instance;
    std::string _effectName;
    std::vector<std::string> _warnings;
};

// How often `needle` occurs in `text`, such as a line in a log.
int occurrences(const std::string& text, const std::string& needle);
