/*
 * Test plumbing over the plug-in's first entry: a host made lazily from options on first need, and
 * descriptors and argument sets kept alive for the whole test. Every action goes through call,
 * which makes sure the host exists and is set on the plug-in before mainEntry runs, so options
 * must be filled before a test's first call or descriptor. Lookups by name throw out_of_range when
 * absent; property reads give JSON null.
 */
#include "PluginFixture.h"

#include <stdexcept>

#include "commands/DescriptionJson.h"
#include "library/Param.h"
#include "library/PropertySet.h"
#include "ofx/support/OfxEntryPoints.h"

void PluginFixture::SetUp() {
    plugin = OfxGetPlugin(0);
    ASSERT_NE(plugin, nullptr);
}

void PluginFixture::TearDown() {
    // Unload is sent only if a host was ever made, so a test that called nothing sends nothing.
    if (_host) {
        call(kOfxActionUnload);
    }
}

ofxhost::Host& PluginFixture::host() {
    if (!_host) {
        _host = std::make_unique<ofxhost::Host>(options);
        plugin->setHost(_host->ofxHost());
    }
    return *_host;
}

OfxStatus PluginFixture::call(const char* action, const void* handle, OfxPropertySetHandle inArgs) {
    host();
    return plugin->mainEntry(action, handle, inArgs, nullptr);
}

ofxhost::ImageEffect& PluginFixture::newDescriptor() {
    _effects.push_back(ofxhost::ImageEffect::describeDescriptor(host(), "/tmp/test.ofx.bundle"));
    return *_effects.back();
}

ofxhost::ImageEffect& PluginFixture::newContextDescriptor() {
    const ofxhost::ImageEffect& described = newDescriptor();
    _effects.push_back(ofxhost::ImageEffect::contextDescriptor(described));
    return *_effects.back();
}

OfxStatus PluginFixture::describeInContext(ofxhost::ImageEffect& effect,
                                           const std::string& context) {
    // Kept in _arguments so the handle passed to the plug-in stays valid after the call returns.
    _arguments.push_back(std::make_unique<ofxhost::PropertySet>());
    _arguments.back()->addString(kOfxImageEffectPropContext, {context});
    return call(kOfxImageEffectActionDescribeInContext, effect.handle(),
                _arguments.back()->handle());
}

nlohmann::json PluginFixture::property(const ofxhost::PropertySet& properties, const char* name) {
    // The whole set is turned into JSON and the named entry taken, so a missing property gives
    // JSON null.
    return ofxhost::propertiesJson(properties).value(name, nlohmann::json());
}

std::vector<std::string> PluginFixture::clipNames(const ofxhost::ImageEffect& effect) {
    std::vector<std::string> names;
    for (const auto& clip : effect.clips()) {
        names.push_back(clip->name());
    }
    return names;
}

std::vector<std::string> PluginFixture::paramNames(const ofxhost::ImageEffect& effect) {
    std::vector<std::string> names;
    for (const auto& param : effect.params().params()) {
        names.push_back(param->name());
    }
    return names;
}

ofxhost::Param& PluginFixture::param(const ofxhost::ImageEffect& effect, const std::string& name) {
    ofxhost::Param* found = effect.params().find(name);
    if (found == nullptr) {
        throw std::out_of_range("no parameter " + name);
    }
    return *found;
}

ofxhost::Clip& PluginFixture::clip(const ofxhost::ImageEffect& effect, const std::string& name) {
    ofxhost::Clip* found = effect.findClip(name);
    if (found == nullptr) {
        throw std::out_of_range("no clip " + name);
    }
    return *found;
}
