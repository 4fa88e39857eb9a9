#pragma once

#include <memory>
#include <string>
#include <vector>

#include "image/RgbaImage.h"
#include "library/EffectInstance.h"
#include "library/RenderFrames.h"

namespace ofxhost {
struct PluginDescription;
}

// The Overlay Test plug-in, linked into this process, loaded and described
// once for the whole process.
const ofxhost::PluginDescription& linkedOverlayTest();
// The first plug-in of the bundle at `path`, loaded and described once for
// the whole process.
const ofxhost::PluginDescription& bundledPlugin(const std::string& path);

// A plug-in rendering frames of one picture through the headless host
// library as a host plays a clip: one instance and one render sequence per
// object.
class FrameworkRender {
  public:
    // `settings` are Set actions ("NAME=VALUE") applied as a user would.
    FrameworkRender(const ofxhost::PluginDescription& plugin, const ofxhost::RgbaImage& source,
                    const std::vector<std::string>& settings);
    ~FrameworkRender();

    // One frame; returns the milliseconds of its Render action. Throws when
    // the action fails.
    double renderFrame();
    ofxhost::RgbaImage output() const { return _renderer->output(); }

  private:
    const ofxhost::RgbaImage& _source;
    std::vector<std::string> _warnings;
    std::unique_ptr<ofxhost::EffectInstance> _instance;
    std::unique_ptr<ofxhost::FrameRenderer> _renderer;
    double _time = 0.0;
};
