/*
 * Builds a filter-context effect instance on the in-process headless host, with a Source and an
 * Output clip and the declared parameters. It then points the support layer's global host at it
 * and fetches its suites, so overlay code runs against an OFX::ImageEffect as in the plug-in.
 * Parameter values are read and written on the host side, and a value observer records each write
 * the host reports, together with how many edit blocks were open. The draw and pen helpers build
 * the argument structs for single calls. The describe functions turn recorded draw calls into
 * short texts for comparison.
 */
#include "OverlayHarness.h"

#include <cstdio>
#include <stdexcept>

#include "library/Param.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/support/ImageEffectHostDescription.h"
#include "ofx/support/Suites.h"
#include "overlay/DrawContext.h"

OverlayHarness::OverlayHarness(const std::vector<ParamSpec>& params,
                               const ofxhost::HostOptions& options,
                               const ofxhost::ProjectSize& frame)
    : _host(options) {
    // The instance is later made from this filter-context descriptor, so its clips and parameters
    // are defined on it first.
    _described = ofxhost::ImageEffect::describeDescriptor(_host, "/tmp/overlays.ofx.bundle");
    _descriptor = ofxhost::ImageEffect::contextDescriptor(*_described);
    ofxhost::Clip* clip = nullptr;
    // clip receives the defined clip but is not kept; clips are found by name later, as source()
    // does.
    _descriptor->defineClip(kOfxImageEffectSimpleSourceClipName, clip);
    _descriptor->defineClip(kOfxImageEffectOutputClipName, clip);
    for (const ParamSpec& spec : params) {
        ofxhost::Param* param = nullptr;
        // A type or name the host refuses stops construction with a logic_error naming the
        // parameter.
        if (_descriptor->params().define(spec.type, spec.name, param) != kOfxStatOK) {
            throw std::logic_error("cannot define " + spec.name);
        }
    }
    _instance = ofxhost::ImageEffect::instance(*_descriptor, kOfxImageEffectContextFilter, frame);
    // Initial values are set before the observer is installed, so they never appear in writes().
    for (const ParamSpec& spec : params) {
        setValue(spec.name, spec.value);
    }
    _instance->params().setValueObserver([this](ofxhost::Param& param) {
        // Each record keeps the parameter name, its numbers after the write and the open edit
        // count at that moment, which lets tests check that a write happened inside a drag's edit
        // block.
        _writes.push_back({param.name(), param.numbers(), _instance->params().openEdits()});
    });

    // The support layer works through this global host, so the suites and host description are
    // read from it before the OFX::ImageEffect wrapper is made over the instance handle.
    OFX::Private::gHost = _host.ofxHost();
    OFX::Private::fetchSuites();
    OFX::Private::readHostDescription();
    _effect = std::make_unique<OFX::ImageEffect>(_instance->handle());
}

OverlayHarness::~OverlayHarness() {
    // Teardown runs in reverse: the wrapper goes before the suites are released and the global
    // host is cleared.
    _effect.reset();
    OFX::Private::releaseSuites();
    OFX::Private::gHost = nullptr;
}

ofxhost::Clip& OverlayHarness::source() {
    // Dereferences the lookup by the standard source clip name, which the constructor always
    // defines.
    return *_instance->findClip(kOfxImageEffectSimpleSourceClipName);
}

std::vector<double> OverlayHarness::value(const std::string& name) const {
    // name has to be a declared parameter; the values come back as the host's number list, e.g.
    // {x, y} for a Double2D.
    return _instance->params().find(name)->numbers();
}

void OverlayHarness::setValue(const std::string& name, const std::vector<double>& value) {
    _instance->params().find(name)->setNumbers(value);
}

std::vector<ofxhost::ParamSet::EditMark> OverlayHarness::editMarks() const {
    return _instance->params().editMarks();
}

std::vector<ofxhost::DrawCall> OverlayHarness::draw(OFX::OverlayBase& overlay,
                                                    const OfxPointD& pixelScale, double time) {
    ofxhost::DrawContext context;
    // The context is switched active for the call, and the returned calls are exactly what the
    // overlay issued during this one draw.
    context.setActive(true);
    OFX::DrawArgs args;
    args.time = time;
    args.pixelScale = pixelScale;
    args.context = context.handle();
    overlay.draw(context.handle(), args);
    return context.calls();
}

OFX::PenArgs OverlayHarness::pen(double x, double y, const OfxPointD& pixelScale) {
    // Only pixel scale and pen position are filled; every other PenArgs field keeps its default.
    OFX::PenArgs args;
    args.pixelScale = pixelScale;
    args.penPosition = {x, y};
    return args;
}

namespace {

std::string number(double value) {
    char text[32];
    // Fixed two decimals, so for example 517.5 prints as 517.50 and tests can compare against
    // exact strings.
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

const char* primitiveText(OfxDrawPrimitive primitive) {
    switch (primitive) {
        case kOfxDrawPrimitiveLines:
            return "lines";
        case kOfxDrawPrimitiveRectangle:
            return "rectangle";
        case kOfxDrawPrimitiveEllipse:
            return "ellipse";
        // Any other primitive prints as other instead of failing the description.
        default:
            return "other";
    }
}

std::string callText(const ofxhost::DrawCall& call) {
    using Kind = ofxhost::DrawCall::Kind;
    switch (call.kind) {
        case Kind::GetColour:
            return "getColour";
        case Kind::SetColour:
            return "colour " + number(call.colour.r) + " " + number(call.colour.g) + " " +
                   number(call.colour.b) + " " + number(call.colour.a);
        case Kind::SetLineWidth:
            return "width " + number(call.lineWidth);
        case Kind::SetLineStipple:
            return "stipple " + std::to_string(call.stipple);
        case Kind::Draw: {
            std::string text = primitiveText(call.primitive);
            for (const OfxPointD& point : call.points) {
                text += " " + pointText(point.x, point.y);
            }
            return text;
        }
        case Kind::DrawText:
            // A text call prints its first point as the anchor, so it has to carry at least one
            // point.
            return "text " + call.text + " " + pointText(call.points[0].x, call.points[0].y) + " " +
                   std::to_string(call.alignment);
    }
    // Reached only if kind holds a value outside the listed cases.
    return "?";
}

}  // namespace

std::string pointText(double x, double y) {
    return number(x) + "," + number(y);
}

std::vector<std::string> describeCalls(const std::vector<ofxhost::DrawCall>& calls) {
    std::vector<std::string> texts;
    for (const ofxhost::DrawCall& call : calls) {
        texts.push_back(callText(call));
    }
    return texts;
}

std::vector<std::string> describeShapes(const std::vector<ofxhost::DrawCall>& calls) {
    std::vector<std::string> texts;
    for (const ofxhost::DrawCall& call : calls) {
        // Colour, width, stipple and getColour calls are dropped, leaving only what was drawn, in
        // order.
        if (call.kind == ofxhost::DrawCall::Kind::Draw ||
            call.kind == ofxhost::DrawCall::Kind::DrawText) {
            texts.push_back(callText(call));
        }
    }
    return texts;
}
