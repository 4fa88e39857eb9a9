// The parameter-type table against the mappings each module relies on: what
// describe defines, what an instance fetches and reads, what presets write and
// collect, and which kernel array receives the value.

#include "definition/ParameterTypes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ofx/api/ofx_param.h"
#include "ofx/api/ofx_parametric_param.h"

namespace {

using Kind = ParameterValue::Type;

// One definition type and what every module must make of it.
struct TypeCase {
    const char* xml;
    const char* described;  // OFX type, null: not described
    HostParamKind fetched;
    std::optional<Kind> renderValue;  // what getParameterValue yields
    std::optional<Kind> presetValue;  // what presets collect and defaults build
    const char* presetType;
    KernelSlot slot;
    const char* components;
};

void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << '"' << c.xml << '"';
}

// clang-format off
const std::vector<TypeCase> kCases = {
    {"double",     kOfxParamTypeDouble,     HostParamKind::Double,     Kind::Double, Kind::Double, "float",      KernelSlot::Float,     ""},
    {"float",      kOfxParamTypeDouble,     HostParamKind::Double,     Kind::Double, Kind::Double, "float",      KernelSlot::Float,     ""},
    {"int",        kOfxParamTypeInteger,    HostParamKind::Int,        Kind::Int,    Kind::Int,    "int",        KernelSlot::Int,       ""},
    {"bool",       kOfxParamTypeBoolean,    HostParamKind::Boolean,    Kind::Bool,   Kind::Bool,   "bool",       KernelSlot::Bool,      ""},
    {"choice",     kOfxParamTypeChoice,     HostParamKind::Choice,     Kind::Int,    Kind::Int,    "choice",     KernelSlot::Int,       ""},
    {"color",      kOfxParamTypeRGB,        HostParamKind::RGB,        Kind::Vec3,   Kind::Vec3,   "vec3",       KernelSlot::Color,     "rgb"},
    {"vec2",       kOfxParamTypeDouble2D,   HostParamKind::Double2D,   Kind::Vec2,   Kind::Vec2,   "vec2",       KernelSlot::Vec2,      "xy"},
    {"vec3",       kOfxParamTypeDouble3D,   HostParamKind::Double3D,   Kind::Vec3,   Kind::Vec3,   "vec3",       KernelSlot::Vec3,      "xyz"},
    {"vec4",       nullptr,                 HostParamKind::None,       std::nullopt, Kind::Vec4,   "vec4",       KernelSlot::None,      "rgba"},
    {"color_rgba", kOfxParamTypeRGBA,       HostParamKind::RGBA,       Kind::Vec4,   Kind::Vec4,   "vec4",       KernelSlot::ColorRgba, "rgba"},
    {"string",     kOfxParamTypeString,     HostParamKind::String,     Kind::String, Kind::String, "string",     KernelSlot::None,      ""},
    {"filepath",   kOfxParamTypeString,     HostParamKind::String,     std::nullopt, Kind::String, "filepath",   KernelSlot::None,      ""},
    {"pushbutton", kOfxParamTypePushButton, HostParamKind::PushButton, std::nullopt, std::nullopt, "pushbutton", KernelSlot::None,      ""},
    {"curve",      kOfxParamTypeParametric, HostParamKind::None,       std::nullopt, std::nullopt, "curve",      KernelSlot::None,      ""},
};
// clang-format on

class ParameterTypesTest : public testing::TestWithParam<TypeCase> {};

TEST_P(ParameterTypesTest, RowMatchesWhatEveryModuleExpects) {
    const TypeCase& c = GetParam();
    const ParameterTypeInfo& info = parameterTypeInfo(c.xml);
    ASSERT_NE(info.type, ParameterType::Unknown);
    EXPECT_STREQ(info.xmlName, c.xml);
    if (c.described == nullptr) {
        EXPECT_EQ(info.ofxType, nullptr);
    } else {
        EXPECT_STREQ(info.ofxType, c.described);
    }
    EXPECT_EQ(info.fetchedAs, c.fetched);
    EXPECT_EQ(info.readAtRender ? info.value : std::nullopt, c.renderValue);
    EXPECT_EQ(info.value, c.presetValue);
    EXPECT_STREQ(info.presetType, c.presetType);
    EXPECT_EQ(info.kernelSlot, c.slot);
    EXPECT_STREQ(info.componentNames, c.components);
    EXPECT_EQ(&parameterTypeInfo(info.type), &info);
}

INSTANTIATE_TEST_SUITE_P(DefinitionTypes, ParameterTypesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TypeCase>& info) {
                             return std::string(info.param.xml);
                         });

TEST(ParameterTypesTest, EveryKnownTypeHasACaseAndOtherTextsAreUnknown) {
    EXPECT_EQ(knownParameterTypes().size(), kCases.size());
    // Type texts are exact and case-sensitive.
    for (const char* text : {"Double", "vec 2", "", "colour", "int "}) {
        const ParameterTypeInfo& info = parameterTypeInfo(text);
        EXPECT_EQ(info.type, ParameterType::Unknown) << text;
        EXPECT_EQ(info.ofxType, nullptr) << text;
        EXPECT_EQ(info.fetchedAs, HostParamKind::None) << text;
        EXPECT_EQ(info.value, std::nullopt) << text;
        EXPECT_EQ(info.presetType, nullptr) << text;
        EXPECT_EQ(info.kernelSlot, KernelSlot::None) << text;
    }
}

}  // namespace
