#pragma once

#include <memory>
#include <string>
#include <vector>

#include "image/RgbaImage.h"
#include "library/Host.h"
#include "library/ImageEffect.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/support/ImageEffect.h"

// One effect instance served in process by the headless host, for testing
// GenericEffect directly: the host's suites are handed to the support layer,
// and the instance has the clips given and the parameters that describe
// declares for this test's embedded definition (its own parameters in their
// OFX kinds, plus the preset section and the global blend). Values are read
// and written on the host side, as a user would change them.
class EffectInstanceHarness {
  public:
    explicit EffectInstanceHarness(const std::vector<std::string>& clips = {"Background", "Source",
                                                                            "Output"});
    ~EffectInstanceHarness();
    EffectInstanceHarness(const EffectInstanceHarness&) = delete;
    EffectInstanceHarness& operator=(const EffectInstanceHarness&) = delete;

    OfxImageEffectHandle handle() const { return _instance->handle(); }

    bool hasParam(const std::string& name) const;
    std::vector<double> numbers(const std::string& name) const;
    void setNumbers(const std::string& name, const std::vector<double>& values);
    std::string text(const std::string& name) const;
    void setText(const std::string& name, const std::string& value);
    std::vector<std::string> options(const std::string& name) const;
    bool secret(const std::string& name) const;
    // What the instance posted through the message suite, in order.
    std::vector<ofxhost::Message> messages() const { return _host.messages().messages(); }

    // Renders the frame at time 0 through `effect`, the plug-in side of
    // this instance, as a host without a GPU path does: every input clip
    // hands over `source` and the output clip an image of its size, in host
    // memory with packed rows. Throws what the render throws.
    void render(OFX::ImageEffect& effect, const ofxhost::RgbaImage& source);

  private:
    ofxhost::Param& param(const std::string& name) const;

    ofxhost::Host _host;
    std::unique_ptr<ofxhost::ImageEffect> _described;
    std::unique_ptr<ofxhost::ImageEffect> _descriptor;
    std::unique_ptr<ofxhost::ImageEffect> _instance;
};
