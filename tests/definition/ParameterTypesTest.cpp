// The parameter-type table checked by the rules its columns must keep with
// one another, so that a row edited into an impossible combination fails
// (a type read at render that no host parameter gives, a kernel slot of
// the wrong shape, an OFX type that does not match what is fetched).

#include "definition/ParameterTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "ofx/api/ofx_param.h"

namespace {

using Kind = ParameterValue::Type;

// What the OFX parameter suite reads from a host parameter of each kind.
std::optional<Kind> valueOfHostKind(HostParamKind kind) {
    switch (kind) {
        case HostParamKind::Double:
            return Kind::Double;
        case HostParamKind::Int:
        case HostParamKind::Choice:
            return Kind::Int;
        case HostParamKind::Boolean:
            return Kind::Bool;
        case HostParamKind::RGB:
        case HostParamKind::Double3D:
            return Kind::Vec3;
        case HostParamKind::RGBA:
            return Kind::Vec4;
        case HostParamKind::Double2D:
            return Kind::Vec2;
        case HostParamKind::String:
            return Kind::String;
        case HostParamKind::None:
        case HostParamKind::PushButton:
            break;
    }
    return std::nullopt;
}

// The OFX parameter type a host parameter of each kind is.
const char* ofxTypeOfHostKind(HostParamKind kind) {
    switch (kind) {
        case HostParamKind::Double:
            return kOfxParamTypeDouble;
        case HostParamKind::Int:
            return kOfxParamTypeInteger;
        case HostParamKind::Boolean:
            return kOfxParamTypeBoolean;
        case HostParamKind::Choice:
            return kOfxParamTypeChoice;
        case HostParamKind::RGB:
            return kOfxParamTypeRGB;
        case HostParamKind::RGBA:
            return kOfxParamTypeRGBA;
        case HostParamKind::Double2D:
            return kOfxParamTypeDouble2D;
        case HostParamKind::Double3D:
            return kOfxParamTypeDouble3D;
        case HostParamKind::String:
            return kOfxParamTypeString;
        case HostParamKind::PushButton:
            return kOfxParamTypePushButton;
        case HostParamKind::None:
            break;
    }
    return nullptr;
}

// The value shape each array of the kernels' record holds.
std::optional<Kind> valueOfSlot(KernelSlot slot) {
    switch (slot) {
        case KernelSlot::Float:
            return Kind::Double;
        case KernelSlot::Int:
            return Kind::Int;
        case KernelSlot::Bool:
            return Kind::Bool;
        case KernelSlot::Vec2:
            return Kind::Vec2;
        case KernelSlot::Vec3:
        case KernelSlot::Color:
            return Kind::Vec3;
        case KernelSlot::ColorRgba:
            return Kind::Vec4;
        case KernelSlot::None:
            break;
    }
    return std::nullopt;
}

std::size_t componentsOf(std::optional<Kind> value) {
    if (value == Kind::Vec2) {
        return 2;
    }
    if (value == Kind::Vec3) {
        return 3;
    }
    return value == Kind::Vec4 ? 4 : 0;
}

}  // namespace

// Names the row in failure messages.
void PrintTo(const ParameterTypeInfo& row, std::ostream* out) {
    *out << '"' << row.xmlName << '"';
}

namespace {

class ParameterTypesTest : public testing::TestWithParam<ParameterTypeInfo> {};

TEST_P(ParameterTypesTest, IsFoundByItsNameAndType) {
    const ParameterTypeInfo& row = GetParam();
    ASSERT_NE(row.type, ParameterType::Unknown);
    EXPECT_GT(std::strlen(row.xmlName), 0u);
    EXPECT_EQ(parameterTypeInfo(row.xmlName).type, row.type) << "names are unique";
    EXPECT_EQ(&parameterTypeInfo(parameterTypeInfo(row.xmlName).type),
              &parameterTypeInfo(row.xmlName));
    EXPECT_NE(row.presetType, nullptr) << "every type can be written to a preset";
    EXPECT_GT(std::strlen(row.fetchName), 0u);
}

TEST_P(ParameterTypesTest, ColumnsAgreeWithOneAnother) {
    const ParameterTypeInfo& row = GetParam();
    // What is fetched was described, as the OFX type of that host kind, and
    // reads the row's value.
    if (row.fetchedAs != HostParamKind::None) {
        ASSERT_NE(row.ofxType, nullptr);
        EXPECT_STREQ(row.ofxType, ofxTypeOfHostKind(row.fetchedAs));
        EXPECT_EQ(valueOfHostKind(row.fetchedAs), row.value);
    }
    // The render path reads only what it fetches and can hold.
    if (row.readAtRender) {
        EXPECT_NE(row.fetchedAs, HostParamKind::None);
        EXPECT_TRUE(row.value.has_value());
    }
    // Kernels receive only values read at render, in an array of their shape.
    if (row.kernelSlot != KernelSlot::None) {
        EXPECT_TRUE(row.readAtRender);
        EXPECT_EQ(valueOfSlot(row.kernelSlot), row.value);
    }
    // Components name the parts of a vector value, and only such a value.
    EXPECT_EQ(row.componentCount(), componentsOf(row.value));
    EXPECT_EQ(row.form == ParameterForm::Components, row.componentCount() > 0);
    if (row.form == ParameterForm::Number) {
        EXPECT_TRUE(row.value == Kind::Double || row.value == Kind::Int);
    }
}

INSTANTIATE_TEST_SUITE_P(KnownTypes, ParameterTypesTest, testing::ValuesIn(knownParameterTypes()),
                         [](const testing::TestParamInfo<ParameterTypeInfo>& info) {
                             return std::string(info.param.xmlName);
                         });

TEST(ParameterTypesOrderTest, RowsFollowTheEnumeration) {
    std::size_t index = 0;
    for (const ParameterTypeInfo& row : knownParameterTypes()) {
        EXPECT_EQ(static_cast<std::size_t>(row.type), index++) << row.xmlName;
    }
}

TEST(ParameterTypesOrderTest, OtherTextsAreUnknown) {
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
