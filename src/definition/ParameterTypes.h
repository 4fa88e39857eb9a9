#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "definition/ParameterValue.h"

// The one place that says what each parameter type of an effect definition
// is: how the parser reads it, what the host is told it is, what an instance
// fetches and reads, what a preset stores and where the kernels find its
// value. Every module asks this table instead of comparing type texts.

// Every definition type, plus Unknown for any other text.
enum class ParameterType {
    Double,
    Float,
    Int,
    Bool,
    Choice,
    Color,
    Vec2,
    Vec3,
    Vec4,
    ColorRgba,
    String,
    FilePath,
    PushButton,
    Curve,
    Unknown
};

// Which attributes of a `parameter` element the parser reads for a type.
enum class ParameterForm {
    None,        // only the common attributes
    Number,      // default, min, max, displayMin, displayMax, inc
    Boolean,     // default into defaultBool
    Text,        // default into defaultString
    FilePath,    // default into defaultString, mustexist
    Choice,      // default (an option index), option children
    Components,  // component children, or the default/min/max lists
    Curve        // default_shape, curve_background
};

// The host parameter kind an instance fetches a type as, and reads and sets
// its value through.
enum class HostParamKind {
    None,
    Double,
    Int,
    Boolean,
    Choice,
    RGB,
    RGBA,
    Double2D,
    Double3D,
    String,
    PushButton
};

// The array of the kernels' animated-parameter record that receives a type's
// value.
enum class KernelSlot { None, Float, Int, Bool, Vec2, Vec3, Color, ColorRgba };

struct ParameterTypeInfo {
    ParameterType type;
    // The `type` attribute text; empty for Unknown.
    const char* xmlName;
    // The OFX parameter type the describe step defines it as; null when it is
    // not described (the host is warned instead).
    const char* ofxType;
    ParameterForm form;
    // One letter per component, in order ("xy", "rgb", ...); empty for types
    // without components.
    const char* componentNames;
    HostParamKind fetchedAs;
    // The kind of value presets and defaults carry; none for types without a
    // value (buttons, curves).
    std::optional<ParameterValue::Type> value;
    // Whether the render path and identity decisions read its value.
    bool readAtRender;
    // The `type` written to a preset file; null: the definition text as is.
    const char* presetType;
    KernelSlot kernelSlot;
    // How fetch failures name the type.
    const char* fetchName;

    std::size_t componentCount() const;
    // The name of component `index` ("x", "r", ...); `index` below the count.
    std::string componentName(std::size_t index) const;
};

// The row of a `type` attribute text (exact, case-sensitive); the Unknown row
// for any text that is not a definition type.
const ParameterTypeInfo& parameterTypeInfo(const std::string& xmlName);
const ParameterTypeInfo& parameterTypeInfo(ParameterType type);

// The rows of the known types, in enumeration order (Unknown excluded).
const std::array<ParameterTypeInfo, static_cast<std::size_t>(ParameterType::Unknown)>&
knownParameterTypes();
