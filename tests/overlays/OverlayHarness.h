#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/EffectProperties.h"
#include "library/Host.h"
#include "library/HostOptions.h"
#include "library/ImageEffect.h"
#include "library/ParamSet.h"
#include "ofx/support/ImageEffect.h"
#include "ofx/support/InteractArguments.h"
#include "overlay/DrawCall.h"
#include "overlays/OverlayBase.h"

// An effect instance served in process by the headless host, with the
// parameters a test declares and a connected "Source" clip covering the
// frame, and the host's suites handed to the support layer: overlay controls
// run against an OFX::ImageEffect over it, as in the plug-in. Values are read
// and written on the host side, as a user would see and change them.
class OverlayHarness {
  public:
    struct ParamSpec {
        std::string name;
        // An OFX parameter type, e.g. kOfxParamTypeDouble2D.
        const char* type;
        std::vector<double> value;
    };

    // A value the plug-in set through the parameter suite, and how many edit
    // blocks were open when it did.
    struct Write {
        std::string param;
        std::vector<double> value;
        int openEdits;
    };

    explicit OverlayHarness(const std::vector<ParamSpec>& params,
                            const ofxhost::HostOptions& options = {},
                            const ofxhost::ProjectSize& frame = {});
    ~OverlayHarness();
    OverlayHarness(const OverlayHarness&) = delete;
    OverlayHarness& operator=(const OverlayHarness&) = delete;

    ofxhost::Host& host() { return _host; }
    OFX::ImageEffect* effect() { return _effect.get(); }
    ofxhost::ImageEffect& hostInstance() { return *_instance; }
    ofxhost::Clip& source();

    std::vector<double> value(const std::string& name) const;
    void setValue(const std::string& name, const std::vector<double>& value);
    const std::vector<Write>& writes() const { return _writes; }
    std::vector<ofxhost::ParamSet::EditMark> editMarks() const;

    // One Draw of `overlay` with a live draw context; what it drew.
    static std::vector<ofxhost::DrawCall> draw(OFX::OverlayBase& overlay,
                                               const OfxPointD& pixelScale = {1.0, 1.0},
                                               double time = 0.0);
    static OFX::PenArgs pen(double x, double y, const OfxPointD& pixelScale = {1.0, 1.0});

  private:
    ofxhost::Host _host;
    std::unique_ptr<ofxhost::ImageEffect> _described;
    std::unique_ptr<ofxhost::ImageEffect> _descriptor;
    std::unique_ptr<ofxhost::ImageEffect> _instance;
    std::unique_ptr<OFX::ImageEffect> _effect;
    std::vector<Write> _writes;
};

// Draw calls as short texts, numbers to two decimals, for readable
// comparisons: "colour R G B A", "width W", "stipple P",
// "PRIMITIVE x,y x,y ...", "text TEXT x,y ALIGNMENT".
std::vector<std::string> describeCalls(const std::vector<ofxhost::DrawCall>& calls);
// Only the shapes and texts, without colour, width and pattern.
std::vector<std::string> describeShapes(const std::vector<ofxhost::DrawCall>& calls);
// "x,y" as describeCalls writes a point.
std::string pointText(double x, double y);
