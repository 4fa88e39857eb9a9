// Moving parameter values between the host and maps of name to
// ParameterValue: reading and writing one value by the definition's type,
// collecting every value for a preset, applying a preset, and the defaults.

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "definition/FrameworkParameterNames.h"
#include "definition/ParameterTypes.h"
#include "effect/GenericEffect.h"
#include "presets/PresetValueCheck.h"
#include "util/Logger.h"

namespace {

using ParameterDef = XMLEffectDefinition::ParameterDef;

// `param` as the kind its definition type was fetched as.
template <class T>
T& as(OFX::Param& param) {
    // A handle of the wrong kind becomes a runtime_error naming the parameter.
    // collectAllParameterValues and applyParameterValues catch it and log it for that parameter
    // alone.
    T* typed = dynamic_cast<T*>(&param);
    if (typed == nullptr) {
        throw std::runtime_error("Parameter " + param.getName() + " is of an unexpected kind");
    }
    return *typed;
}

template <class T>
const T& as(const OFX::Param& param) {
    const T* typed = dynamic_cast<const T*>(&param);
    if (typed == nullptr) {
        throw std::runtime_error("Parameter " + param.getName() + " is of an unexpected kind");
    }
    return *typed;
}

// Reads through getValue or getValueAtTime of any typed parameter.
template <class T, class... Out>
auto read(const T& param, std::optional<double> time, Out&... out) {
    // With a time, the value at that time is read; without one, the host's current value is read.
    // Multi-component kinds pass their outputs through `out`, and scalar kinds return the value.
    if (time) {
        return param.getValueAtTime(*time, out...);
    }
    return param.getValue(out...);
}

// Names of the preset section, never part of a preset.
bool isPresetControl(const std::string& name) {
    using namespace FrameworkParameterNames;
    // Skipping these keeps a saved preset from capturing the preset section's own name, list and
    // buttons.
    for (const char* control :
         {PRESET_NAME, PRESET_LIST, REFRESH_PRESETS, LOAD_PRESET, DELETE_PRESET, SAVE_PRESET}) {
        if (name == control) {
            return true;
        }
    }
    return false;
}

// Returns `missing` when the definition lists fewer components than `index + 1`.
double component(const ParameterDef& def, std::size_t index, double missing) {
    return index < def.components.size() ? def.components[index].defaultValue : missing;
}

// The definition's default as the kind of value its type carries; none for a
// type without a value. Missing components count as 0, a missing fourth one
// (alpha) as 1.
std::optional<ParameterValue> defaultValue(const ParameterDef& def) {
    // Types that carry no value, such as buttons, give none here, so loadDefaultValues leaves them
    // out.
    const std::optional<ParameterValue::Type> kind = parameterTypeInfo(def.type).value;
    if (!kind) {
        return std::nullopt;
    }
    switch (*kind) {
        case ParameterValue::Type::Double:
            return ParameterValue(def.defaultValue);
        case ParameterValue::Type::Int:
            // The double default is converted through ParameterValue's asInt.
            return ParameterValue(ParameterValue(def.defaultValue).asInt());
        case ParameterValue::Type::Bool:
            return ParameterValue(def.defaultBool);
        case ParameterValue::Type::String:
            return ParameterValue(def.defaultString);
        case ParameterValue::Type::Vec2:
            return ParameterValue(component(def, 0, 0.0), component(def, 1, 0.0));
        case ParameterValue::Type::Vec3:
            return ParameterValue(component(def, 0, 0.0), component(def, 1, 0.0),
                                  component(def, 2, 0.0));
        case ParameterValue::Type::Vec4:
            // For example, a colour defined with three components gets an alpha of 1.0, so its
            // default is opaque.
            return ParameterValue(component(def, 0, 0.0), component(def, 1, 0.0),
                                  component(def, 2, 0.0), component(def, 3, 1.0));
    }
    return std::nullopt;
}

}  // namespace

// The host kind from the type table decides which typed handle is read. PushButton and None give
// no value. A handle of a different kind throws.
std::optional<ParameterValue> GenericEffect::readValue(const ParameterDef& def,
                                                       const OFX::Param& param,
                                                       std::optional<double> time) {
    switch (parameterTypeInfo(def.type).fetchedAs) {
        case HostParamKind::Double:
            return ParameterValue(read(as<OFX::DoubleParam>(param), time));
        case HostParamKind::Int:
            return ParameterValue(read(as<OFX::IntParam>(param), time));
        case HostParamKind::Choice:
            return ParameterValue(read(as<OFX::ChoiceParam>(param), time));
        case HostParamKind::Boolean:
            return ParameterValue(read(as<OFX::BooleanParam>(param), time));
        case HostParamKind::String:
            return ParameterValue(read(as<OFX::StringParam>(param), time));
        case HostParamKind::Double2D: {
            double x = 0.0, y = 0.0;
            read(as<OFX::Double2DParam>(param), time, x, y);
            return ParameterValue(x, y);
        }
        case HostParamKind::Double3D: {
            double x = 0.0, y = 0.0, z = 0.0;
            read(as<OFX::Double3DParam>(param), time, x, y, z);
            return ParameterValue(x, y, z);
        }
        case HostParamKind::RGB: {
            double r = 0.0, g = 0.0, b = 0.0;
            read(as<OFX::RGBParam>(param), time, r, g, b);
            return ParameterValue(r, g, b);
        }
        case HostParamKind::RGBA: {
            double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
            read(as<OFX::RGBAParam>(param), time, r, g, b, a);
            return ParameterValue(r, g, b, a);
        }
        case HostParamKind::PushButton:
        case HostParamKind::None:
            break;
    }
    return std::nullopt;
}

// Values are converted through ParameterValue's accessors. Vector and colour components pass
// through float on the way to the handle.
void GenericEffect::writeValue(const ParameterDef& def, OFX::Param& param,
                               const ParameterValue& value) {
    switch (parameterTypeInfo(def.type).fetchedAs) {
        case HostParamKind::Double:
            as<OFX::DoubleParam>(param).setValue(value.asDouble());
            break;
        case HostParamKind::Int:
            as<OFX::IntParam>(param).setValue(value.asInt());
            break;
        case HostParamKind::Choice:
            // A choice is stored as its integer index.
            as<OFX::ChoiceParam>(param).setValue(value.asInt());
            break;
        case HostParamKind::Boolean:
            as<OFX::BooleanParam>(param).setValue(value.asBool());
            break;
        case HostParamKind::String:
            as<OFX::StringParam>(param).setValue(value.asString());
            break;
        case HostParamKind::Double2D: {
            float x = 0.0f, y = 0.0f;
            value.asVec2(x, y);
            as<OFX::Double2DParam>(param).setValue(x, y);
            break;
        }
        case HostParamKind::Double3D: {
            float x = 0.0f, y = 0.0f, z = 0.0f;
            value.asVec3(x, y, z);
            as<OFX::Double3DParam>(param).setValue(x, y, z);
            break;
        }
        case HostParamKind::RGB: {
            float r = 0.0f, g = 0.0f, b = 0.0f;
            value.asVec3(r, g, b);
            as<OFX::RGBParam>(param).setValue(r, g, b);
            break;
        }
        case HostParamKind::RGBA: {
            float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
            value.asVec4(r, g, b, a);
            as<OFX::RGBAParam>(param).setValue(r, g, b, a);
            break;
        }
        case HostParamKind::PushButton:
        case HostParamKind::None:
            break;
    }
}

// Gathers current values for a preset. The handle map is copied under _paramMutex and read outside
// the lock. Preset controls, push buttons and parameters without a fetched handle are skipped. A
// parameter whose read throws is logged and left out, and the rest are still collected.
std::map<std::string, ParameterValue> GenericEffect::collectAllParameterValues() {
    fetchParametersLazily();
    std::map<std::string, OFX::Param*> handles;
    {
        std::lock_guard<std::mutex> lock(_paramMutex);
        handles = _params;
    }
    std::map<std::string, ParameterValue> values;
    // Definitions are walked in order, and the result is keyed by name.
    for (const ParameterDef& def : _definition.getParameters()) {
        const auto handle = handles.find(def.name);
        if (isPresetControl(def.name) ||
            parameterTypeInfo(def.type).type == ParameterType::PushButton ||
            handle == handles.end()) {
            continue;
        }
        try {
            if (std::optional<ParameterValue> value =
                    readValue(def, *handle->second, std::nullopt)) {
                values[def.name] = *value;
            }
        } catch (const std::exception& error) {
            Logger::getInstance()->logMessage(LogLevel::Error,
                                              "Failed to collect parameter '%s': %s",
                                              def.name.c_str(), error.what());
        }
    }
    return values;
}

// Writes each value onto the handle with the same name. Names without a handle are logged at Info
// and skipped. A write that throws is logged, and the remaining values are still applied.
void GenericEffect::applyParameterValues(const std::map<std::string, ParameterValue>& values) {
    Logger* log = Logger::getInstance();
    fetchParametersLazily();
    std::map<std::string, OFX::Param*> handles;
    {
        std::lock_guard<std::mutex> lock(_paramMutex);
        handles = _params;
    }
    // One undo step for the whole preset.
    bool editBlock = false;
    try {
        beginEditBlock("Apply preset");
        editBlock = true;
    } catch (const std::exception& error) {
        log->logMessage(LogLevel::Error, "Failed to begin an edit block: %s", error.what());
    }
    for (const auto& [name, value] : values) {
        const auto handle = handles.find(name);
        if (handle == handles.end()) {
            log->logMessage(LogLevel::Info, "Preset parameter '%s' not found in effect - skipping",
                            name.c_str());
            continue;
        }
        try {
            writeValue(_definition.getParameter(name), *handle->second, value);
        } catch (const std::exception& error) {
            log->logMessage(LogLevel::Error, "Failed to apply preset parameter '%s': %s",
                            name.c_str(), error.what());
        }
    }
    if (editBlock) {
        try {
            endEditBlock();
        } catch (const std::exception& error) {
            log->logMessage(LogLevel::Error, "Failed to end an edit block: %s", error.what());
        }
    }
}

// Filters preset values against the definition. Names the definition lacks pass through unchanged.
// Known names are replaced by checkPresetValue's result, or dropped when it returns none.
std::map<std::string, ParameterValue> GenericEffect::checkPresetValues(
    const std::map<std::string, ParameterValue>& values) const {
    const std::vector<ParameterDef>& defs = _definition.getParameters();
    std::map<std::string, ParameterValue> checked;
    for (const auto& [name, value] : values) {
        // A name the definition lacks is left for applying to report.
        if (std::none_of(defs.begin(), defs.end(),
                         [&name = name](const ParameterDef& def) { return def.name == name; })) {
            checked.emplace(name, value);
        } else if (std::optional<ParameterValue> fit =
                       checkPresetValue(_definition.getParameter(name), value)) {
            checked.emplace(name, *fit);
        }
    }
    return checked;
}

// Builds every default from the definition and applies them through applyParameterValues, so the
// reset forms a single edit block like a preset.
void GenericEffect::loadDefaultValues() {
    Logger* log = Logger::getInstance();
    log->logMessage(LogLevel::Info, "Loading default values from XML definition");
    std::map<std::string, ParameterValue> defaults;
    for (const ParameterDef& def : _definition.getParameters()) {
        if (std::optional<ParameterValue> value = defaultValue(def)) {
            defaults[def.name] = *value;
        }
    }
    applyParameterValues(defaults);
    // The count is the number of defaults built, including any whose parameter had no handle and
    // was skipped.
    log->logMessage(LogLevel::Info, "Default values loaded: %zu parameters reset", defaults.size());
}
