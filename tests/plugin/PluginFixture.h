#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "library/Host.h"
#include "library/HostOptions.h"
#include "library/ImageEffect.h"
#include "ofx/api/ofx_api.h"

// The plug-in linked into the test, driven in process by the headless host's
// library: a fresh host for each test, made with the `options` the test set
// before its first action, and the plug-in unloaded afterwards.
class PluginFixture : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The host, made on first use with `options` and handed to the plug-in.
    ofxhost::Host& host();
    // Sends `action` to the plug-in (after handing it the host).
    OfxStatus call(const char* action, const void* handle = nullptr,
                   OfxPropertySetHandle inArgs = nullptr);

    // A fresh descriptor as Describe gets it.
    ofxhost::ImageEffect& newDescriptor();
    // A fresh descriptor as DescribeInContext gets it, starting from a new
    // describe descriptor.
    ofxhost::ImageEffect& newContextDescriptor();
    // The describe-in-context action on `effect` for the context named `context`.
    OfxStatus describeInContext(ofxhost::ImageEffect& effect, const std::string& context);

    // What the plug-in left in a property, as the host holds it: [values...].
    static nlohmann::json property(const ofxhost::PropertySet& properties, const char* name);
    // The names of what `effect` holds, in the order the plug-in defined them.
    static std::vector<std::string> clipNames(const ofxhost::ImageEffect& effect);
    static std::vector<std::string> paramNames(const ofxhost::ImageEffect& effect);
    // The parameter or clip of that name; fails the test when there is none.
    static ofxhost::Param& param(const ofxhost::ImageEffect& effect, const std::string& name);
    static ofxhost::Clip& clip(const ofxhost::ImageEffect& effect, const std::string& name);

    ofxhost::HostOptions options;
    OfxPlugin* plugin = nullptr;

  private:
    std::unique_ptr<ofxhost::Host> _host;
    std::vector<std::unique_ptr<ofxhost::ImageEffect>> _effects;
    std::vector<std::unique_ptr<ofxhost::PropertySet>> _arguments;
};
