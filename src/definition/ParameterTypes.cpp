/*
 * Keeps one row per ParameterType, with the rows stored in enumerator order, plus a separate
 * Unknown row. A row can be found by its `type` text, through a linear exact match, or by its
 * enumerator, through a bounds-checked index. Either lookup gives the Unknown row when nothing
 * matches, so callers always get a row rather than null. The componentNames string supplies both
 * componentCount and componentName.
 */
#include "definition/ParameterTypes.h"

#include <cstring>

#include "ofx/api/ofx_param.h"
#include "ofx/api/ofx_parametric_param.h"

namespace {

using Kind = ParameterValue::Type;
using Form = ParameterForm;
using Host = HostParamKind;
using Slot = KernelSlot;
using Type = ParameterType;

// Unknown is the last enumerator, so its value is the number of known types, 14. The rows below
// must stay in enumerator order, because the index lookup relies on it.
constexpr std::size_t kKnownCount = static_cast<std::size_t>(Type::Unknown);

// clang-format off
const std::array<ParameterTypeInfo, kKnownCount> kKnownTypes = {{
//  type              xml name      OFX type                 form              parts   fetched as        value         render preset type   kernel slot      fetch name
    {Type::Double,     "double",     kOfxParamTypeDouble,     Form::Number,     "",     Host::Double,     Kind::Double, true,  "float",      Slot::Float,     "double"},
    {Type::Float,      "float",      kOfxParamTypeDouble,     Form::Number,     "",     Host::Double,     Kind::Double, true,  "float",      Slot::Float,     "double"},
    {Type::Int,        "int",        kOfxParamTypeInteger,    Form::Number,     "",     Host::Int,        Kind::Int,    true,  "int",        Slot::Int,       "int"},
    {Type::Bool,       "bool",       kOfxParamTypeBoolean,    Form::Boolean,    "",     Host::Boolean,    Kind::Bool,   true,  "bool",       Slot::Bool,      "bool"},
    {Type::Choice,     "choice",     kOfxParamTypeChoice,     Form::Choice,     "",     Host::Choice,     Kind::Int,    true,  "choice",     Slot::Int,       "choice"},
    {Type::Color,      "color",      kOfxParamTypeRGB,        Form::Components, "rgb",  Host::RGB,        Kind::Vec3,   true,  "vec3",       Slot::Color,     "color"},
    {Type::Vec2,       "vec2",       kOfxParamTypeDouble2D,   Form::Components, "xy",   Host::Double2D,   Kind::Vec2,   true,  "vec2",       Slot::Vec2,      "vec2"},
    {Type::Vec3,       "vec3",       kOfxParamTypeDouble3D,   Form::Components, "xyz",  Host::Double3D,   Kind::Vec3,   true,  "vec3",       Slot::Vec3,      "vec3"},
    // Parsed and kept in presets and defaults, but no host parameter has four
    // free components: never described, fetched or passed to kernels.
    {Type::Vec4,       "vec4",       nullptr,                 Form::Components, "rgba", Host::None,       Kind::Vec4,   false, "vec4",       Slot::None,      "vec4"},
    {Type::ColorRgba,  "color_rgba", kOfxParamTypeRGBA,       Form::Components, "rgba", Host::RGBA,       Kind::Vec4,   true,  "vec4",       Slot::ColorRgba, "color_rgba"},
    {Type::String,     "string",     kOfxParamTypeString,     Form::Text,       "",     Host::String,     Kind::String, true,  "string",     Slot::None,      "string"},
    // A path is text for presets, but no value the render path can use.
    {Type::FilePath,   "filepath",   kOfxParamTypeString,     Form::FilePath,   "",     Host::String,     Kind::String, false, "filepath",   Slot::None,      "filepath"},
    {Type::PushButton, "pushbutton", kOfxParamTypePushButton, Form::None,       "",     Host::PushButton, std::nullopt, false, "pushbutton", Slot::None,      "pushbutton"},
    // Described for the panel; the instance has no use for its handle.
    {Type::Curve,      "curve",      kOfxParamTypeParametric, Form::Curve,      "",     Host::None,       std::nullopt, false, "curve",      Slot::None,      "curve"},
}};

// Has no OFX type, host kind, value kind or kernel slot, so every module treats an unknown type as
// one it neither describes, fetches nor renders.
const ParameterTypeInfo kUnknownType = {
    Type::Unknown, "", nullptr, Form::None, "", Host::None, std::nullopt, false, nullptr, Slot::None, ""};
// clang-format on

}  // namespace

// "xy" gives 2, "rgba" gives 4, and types without components give 0.
std::size_t ParameterTypeInfo::componentCount() const {
    return std::strlen(componentNames);
}

std::string ParameterTypeInfo::componentName(std::size_t index) const {
    // A one-letter string: index 2 of "rgb" gives "b".
    return std::string(1, componentNames[index]);
}

// Double and float are separate rows even though both map to the same OFX type and kernel array.
const ParameterTypeInfo& parameterTypeInfo(const std::string& xmlName) {
    for (const ParameterTypeInfo& info : kKnownTypes) {
        if (xmlName == info.xmlName) {
            return info;
        }
    }
    return kUnknownType;
}

const ParameterTypeInfo& parameterTypeInfo(ParameterType type) {
    const auto index = static_cast<std::size_t>(type);
    // Unknown, or any cast value past the table, falls to the Unknown row.
    return index < kKnownCount ? kKnownTypes[index] : kUnknownType;
}

const std::array<ParameterTypeInfo, kKnownCount>& knownParameterTypes() {
    // Row i holds ParameterType value i, since the table is kept in enumerator order.
    return kKnownTypes;
}
