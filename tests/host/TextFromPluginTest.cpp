// Every way a plug-in hands the host a text: UTF-8 is taken, anything else is
// refused at once with kOfxStatErrValue and changes nothing, instead of
// breaking whatever shows or saves the text later.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "library/Host.h"
#include "library/ImageEffect.h"
#include "library/ImageEffectSuite.h"
#include "library/MessageSuite.h"
#include "library/ParameterSuite.h"
#include "library/PropertySet.h"
#include "library/PropertySuite.h"
#include "ofx/api/ofx_api.h"

namespace {

using ofxhost::ImageEffect;

// Both strings spell the same word; the final byte of kLatin1 starts a multi-byte UTF-8 sequence
// that never continues, so only kUtf8 is valid UTF-8.
const std::string kLatin1 = "caf\xe9";
const std::string kUtf8 = "caf\xc3\xa9";

// An instance with a string parameter, and the descriptors it came from.
struct Fixture {
    // The string parameter is defined on the context descriptor before the instance is made from
    // it, so the instance's parameter set has "title" to look up; the host's messages are echoed
    // into echo, and the property set gets one single-valued and one variable-length string
    // property.
    Fixture() {
        const OfxParameterSuiteV1& params = *ofxhost::parameterSuite();
        params.paramDefine(descriptor->params().handle(), kOfxParamTypeString, "title", nullptr);
        instance = ImageEffect::instance(*descriptor, kOfxImageEffectContextFilter);
        params.paramGetHandle(instance->params().handle(), "title", &title, nullptr);
        host.messages().echoTo(echo);
        properties.addString("label", {""}).addString("list", {}, ofxhost::Property::kVariable);
    }

    // Members are initialised in declaration order before the constructor body runs, so host must
    // come before described, and described before descriptor, which is built from it.
    ofxhost::Host host;
    std::unique_ptr<ImageEffect> described = ImageEffect::describeDescriptor(host, "/bundle");
    std::unique_ptr<ImageEffect> descriptor = ImageEffect::contextDescriptor(*described);
    std::unique_ptr<ImageEffect> instance;
    OfxParamHandle title = nullptr;
    std::ostringstream echo;
    ofxhost::PropertySet properties;
};

// One way of handing the host a text: call passes the text through that route and held renders
// what the host stores there, so it can be compared before and after.
struct TextCase {
    const char* name;
    std::function<OfxStatus(Fixture&, const char* text)> call;
    // What the host holds afterwards.
    std::function<std::string(Fixture&)> held;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFromPluginTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextFromPluginTest, TakesUtf8AndRefusesAnythingElse) {
    Fixture fixture;
    // The snapshot is taken before any call, so the refused call must leave the stored text
    // exactly as it was.
    const std::string before = GetParam().held(fixture);
    EXPECT_EQ(GetParam().call(fixture, kLatin1.c_str()), kOfxStatErrValue);
    EXPECT_EQ(GetParam().held(fixture), before);

    EXPECT_EQ(GetParam().call(fixture, kUtf8.c_str()), kOfxStatOK);
    // Searched for rather than compared, since several cases join many stored values with commas.
    EXPECT_NE(GetParam().held(fixture).find(kUtf8), std::string::npos);
}

const OfxPropertySuiteV1& props() {
    return *ofxhost::propertySuite();
}

std::string label(Fixture& f) {
    return f.properties.getString("label");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, TextFromPluginTest,
    testing::Values(TextCase{"property_string",
                             [](Fixture& f, const char* text) {
                                 return props().propSetString(f.properties.handle(), "label", 0,
                                                              text);
                             },
                             label},
                    TextCase{"property_strings",
                             [](Fixture& f, const char* text) {
                                 // The valid "fine" comes first, so an unchanged list proves the
                                 // whole call was refused, not just the invalid element.
                                 const char* values[] = {"fine", text};
                                 return props().propSetStringN(f.properties.handle(), "list", 2,
                                                               values);
                             },
                             [](Fixture& f) {
                                 std::string all;
                                 for (const std::string& value : f.properties.getStrings("list")) {
                                     all += value + ",";
                                 }
                                 return all;
                             }},
                    TextCase{"string_parameter_value",
                             [](Fixture& f, const char* text) {
                                 // A string parameter's value is set through the variadic call,
                                 // with the text as its single extra argument.
                                 return ofxhost::parameterSuite()->paramSetValue(f.title, text);
                             },
                             [](Fixture& f) { return f.instance->params().find("title")->text(); }},
                    TextCase{"parameter_name",
                             [](Fixture& f, const char* text) {
                                 // The text becomes the name of a new double parameter on the
                                 // context descriptor; the held side lists every parameter name
                                 // there.
                                 return ofxhost::parameterSuite()->paramDefine(
                                     f.descriptor->params().handle(), kOfxParamTypeDouble, text,
                                     nullptr);
                             },
                             [](Fixture& f) {
                                 std::string names;
                                 for (const auto& param : f.descriptor->params().params()) {
                                     names += param->name() + ",";
                                 }
                                 return names;
                             }},
                    TextCase{"clip_name",
                             [](Fixture& f, const char* text) {
                                 return ofxhost::imageEffectSuite()->clipDefine(
                                     f.descriptor->handle(), text, nullptr);
                             },
                             [](Fixture& f) {
                                 std::string names;
                                 for (const auto& clip : f.descriptor->clips()) {
                                     names += clip->name() + ",";
                                 }
                                 return names;
                             }},
                    TextCase{"message",
                             [](Fixture& f, const char* text) {
                                 // The text goes in as an argument to "%s", so it is checked as
                                 // formatted output rather than as the format itself.
                                 return ofxhost::messageSuite()->message(
                                     f.instance->handle(), kOfxMessageError, nullptr, "%s", text);
                             },
                             [](Fixture& f) { return f.echo.str(); }}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Each message becomes one echoed line: "message (kind): " followed by the formatted text, with
// kinds the host does not know printed as given.
TEST(MessageEchoTest, PrintsWhatThePluginPostsAsOneLineOfItsKind) {
    Fixture fixture;
    const OfxMessageSuiteV2& messages = *ofxhost::messageSuite();
    messages.message(fixture.instance->handle(), kOfxMessageError, nullptr, "cannot save %s: %s",
                     "look", "Permission denied");
    messages.message(fixture.instance->handle(), kOfxMessageWarning, "id", "careful");
    messages.message(fixture.instance->handle(), "CustomKind", nullptr, "odd");
    EXPECT_EQ(fixture.echo.str(),
              "message (error): cannot save look: Permission denied\n"
              "message (warning): careful\n"
              "message (CustomKind): odd\n");
}

}  // namespace
