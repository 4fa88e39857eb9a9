/*
 * Builds an effect instance on the host side for unit tests. Its descriptor is described for a
 * made-up bundle path and given the requested clips, the preset section, Blend and each
 * embedded-definition parameter the instance fetches; it is then instantiated in the filter
 * context. The constructor then hands the host to the support layer and fetches suites, and the
 * destructor releases them and clears the global. Accessors look a name up on the instance and
 * throw std::logic_error if it is absent. render binds one image set to every clip for a single
 * call.
 */
#include "EffectInstanceHarness.h"

#include <stdexcept>

#include "definition/EmbeddedXml.h"
#include "definition/ParameterTypes.h"
#include "definition/XMLEffectDefinition.h"
#include "library/ClipImages.h"
#include "library/Param.h"
#include "ofx/api/ofx_param.h"
#include "ofx/support/Suites.h"

namespace {

// A status other than kOfxStatOK throws a std::logic_error naming the parameter, so a broken
// fixture fails at once instead of returning through the null pointer.
ofxhost::Param& define(ofxhost::ImageEffect& descriptor, const char* kind,
                       const std::string& name) {
    ofxhost::Param* param = nullptr;
    if (descriptor.params().define(kind, name, param) != kOfxStatOK) {
        throw std::logic_error("cannot define " + name);
    }
    return *param;
}

}  // namespace

EffectInstanceHarness::EffectInstanceHarness(const std::vector<std::string>& clips) {
    // The described descriptor yields the context descriptor that clips and parameters are defined
    // on; the instance is later made from the latter.
    _described = ofxhost::ImageEffect::describeDescriptor(_host, "/tmp/harness.ofx.bundle");
    _descriptor = ofxhost::ImageEffect::contextDescriptor(*_described);
    for (const std::string& name : clips) {
        ofxhost::Clip* clip = nullptr;
        _descriptor->defineClip(name, clip);
    }

    // The preset section, as describe declares it.
    define(*_descriptor, kOfxParamTypeChoice, "factory_preset_list")
        .properties()
        .setStrings(kOfxParamPropChoiceOption, {"(no factory presets)"});
    define(*_descriptor, kOfxParamTypeChoice, "preset_list")
        .properties()
        .setStrings(kOfxParamPropChoiceOption, {"(no presets found)"});
    define(*_descriptor, kOfxParamTypePushButton, "delete_preset");
    define(*_descriptor, kOfxParamTypeString, "preset_name");
    define(*_descriptor, kOfxParamTypePushButton, "save_preset");
    define(*_descriptor, kOfxParamTypePushButton, "tutorialsButton");
    // Blend defaults to 1.0, as a whole-strength mix.
    define(*_descriptor, kOfxParamTypeDouble, "Blend")
        .properties()
        .setDoubles(kOfxParamPropDefault, {1.0});

    XMLEffectDefinition definition;
    // A definition that does not parse throws, so no test runs with a partial parameter set.
    if (!definition.parseFromEmbeddedXML(EMBEDDED_XML)) {
        throw std::logic_error("the test definition does not parse");
    }
    for (const XMLEffectDefinition::ParameterDef& def : definition.getParameters()) {
        // As describe declares it; types the instance never fetches (curves,
        // unknown types) are left out.
        const ParameterTypeInfo& type = parameterTypeInfo(def.type);
        // Each parameter is defined in its OFX kind, taken from the type table: a float XML type,
        // for example, becomes whatever ofxType that table maps it to.
        if (type.fetchedAs != HostParamKind::None) {
            define(*_descriptor, type.ofxType, def.name);
        }
    }
    // The instance is made only after every clip and parameter is defined, so it carries all of
    // them.
    _instance = ofxhost::ImageEffect::instance(*_descriptor, kOfxImageEffectContextFilter);

    // The support layer's global host is set before fetching suites, which read it; the destructor
    // undoes both in reverse order.
    OFX::Private::gHost = _host.ofxHost();
    OFX::Private::fetchSuites();
}

EffectInstanceHarness::~EffectInstanceHarness() {
    OFX::Private::releaseSuites();
    OFX::Private::gHost = nullptr;
}

ofxhost::Param& EffectInstanceHarness::param(const std::string& name) const {
    ofxhost::Param* found = _instance->params().find(name);
    if (found == nullptr) {
        throw std::logic_error("no parameter " + name);
    }
    return *found;
}

bool EffectInstanceHarness::hasParam(const std::string& name) const {
    return _instance->params().find(name) != nullptr;
}

std::vector<double> EffectInstanceHarness::numbers(const std::string& name) const {
    return param(name).numbers();
}

void EffectInstanceHarness::setNumbers(const std::string& name, const std::vector<double>& values) {
    param(name).setNumbers(values);
}

std::string EffectInstanceHarness::text(const std::string& name) const {
    return param(name).text();
}

void EffectInstanceHarness::setText(const std::string& name, const std::string& value) {
    param(name).setText(value);
}

std::vector<std::string> EffectInstanceHarness::options(const std::string& name) const {
    return param(name).properties().getStrings(kOfxParamPropChoiceOption);
}

bool EffectInstanceHarness::secret(const std::string& name) const {
    // Any non-zero kOfxParamPropSecret counts as hidden.
    return param(name).properties().getInt(kOfxParamPropSecret) != 0;
}

void EffectInstanceHarness::render(OFX::ImageEffect& effect, const ofxhost::RgbaImage& source) {
    ofxhost::ClipImages images(source, ofxhost::HostOptions(), nullptr);
    // The clips deliver images only while bound, as during a host's render.
    struct Binding {
        ofxhost::ImageEffect& instance;
        // Declared after images, so it is destroyed first. It unbinds every clip on any exit, a
        // throwing render included, so no clip keeps pointing at the local images.
        ~Binding() {
            for (const auto& clip : instance.clips()) {
                clip->setImages(nullptr);
            }
        }
    } binding{*_instance};
    for (const auto& clip : _instance->clips()) {
        clip->setImages(&images);
    }
    // Time 0 is the only frame this harness renders.
    images.beginFrame(0.0);
    OFX::RenderArguments args;
    // The window covers the whole source, for example {0, 0, 64, 36} for a 64 x 36 picture.
    args.renderWindow = OfxRectI{0, 0, source.width(), source.height()};
    effect.render(args);
}
