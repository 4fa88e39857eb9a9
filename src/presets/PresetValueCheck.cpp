/*
 * Fits a preset value to its parameter's kind. numbersOf pulls out the kind's numbers, and the
 * value is refused if any of them is not finite. Each number is then clamped against its
 * declaredRanges entry, and a vector component that still overflows float refuses the value.
 * valueOf rebuilds the value in the parameter's kind. Values of kinds without numbers, and of
 * types with no value kind, pass through unchanged.
 */
#include "presets/PresetValueCheck.h"

#include <cmath>
#include <limits>
#include <vector>

#include "definition/ParameterRanges.h"
#include "definition/ParameterTypes.h"
#include "util/Logger.h"

namespace {

// The numbers of `value` as the parameter's kind reads them; none for kinds
// without numbers.
std::vector<double> numbersOf(ParameterValue::Type kind, const ParameterValue& value) {
    switch (kind) {
        case ParameterValue::Type::Double:
            return {value.asDouble()};
        case ParameterValue::Type::Int:
            // A real number is checked before it is cut to an integer.
            return {value.type() == ParameterValue::Type::Double ? value.asDouble()
                                                                 : value.asInt()};
        // Vector kinds yield one number per component in order, so index i lines up with the i-th
        // declared range below.
        case ParameterValue::Type::Vec2:
            return {value.component(0), value.component(1)};
        case ParameterValue::Type::Vec3:
            return {value.component(0), value.component(1), value.component(2)};
        case ParameterValue::Type::Vec4:
            return {value.component(0), value.component(1), value.component(2), value.component(3)};
        // No numbers here makes the caller return the value as read.
        case ParameterValue::Type::Bool:
        case ParameterValue::Type::String:
            break;
    }
    return {};
}

// Vector components travel as single-precision floats.
bool isVector(ParameterValue::Type kind) {
    return kind == ParameterValue::Type::Vec2 || kind == ParameterValue::Type::Vec3 ||
           kind == ParameterValue::Type::Vec4;
}

// Only called with numbersOf's output for the same kind, which holds an entry for every index read
// here.
ParameterValue valueOf(ParameterValue::Type kind, const std::vector<double>& n) {
    switch (kind) {
        case ParameterValue::Type::Int:
            // The integer comes from ParameterValue's own conversion of the clamped double, so a
            // clamped 10.0 becomes Int 10.
            return ParameterValue(ParameterValue(n[0]).asInt());
        case ParameterValue::Type::Vec2:
            return ParameterValue(n[0], n[1]);
        case ParameterValue::Type::Vec3:
            return ParameterValue(n[0], n[1], n[2]);
        case ParameterValue::Type::Vec4:
            return ParameterValue(n[0], n[1], n[2], n[3]);
        case ParameterValue::Type::Double:
        case ParameterValue::Type::Bool:
        case ParameterValue::Type::String:
            break;
    }
    return ParameterValue(n[0]);
}

}  // namespace

std::optional<ParameterValue> checkPresetValue(const XMLEffectDefinition::ParameterDef& def,
                                               const ParameterValue& value) {
    // A declared type without a value kind leaves nothing to check, so the preset value is
    // returned as read.
    const std::optional<ParameterValue::Type> kind = parameterTypeInfo(def.type).value;
    if (!kind) {
        return value;
    }
    std::vector<double> numbers = numbersOf(*kind, value);
    if (numbers.empty()) {
        return value;
    }
    Logger* log = Logger::getInstance();
    // One non-finite component, such as NaN in the z of a Vec3, refuses the whole value.
    for (const double number : numbers) {
        if (!std::isfinite(number)) {
            log->logMessage(LogLevel::Error,
                            "Preset value of '%s' is not a finite number (%g) - not applied",
                            def.name.c_str(), number);
            return std::nullopt;
        }
    }
    const std::vector<ValueRange> ranges = declaredRanges(def);
    // Components without a declared range are not clamped: a Vec4 with two ranges keeps its third
    // and fourth numbers as read.
    for (std::size_t i = 0; i < numbers.size() && i < ranges.size(); ++i) {
        const ValueRange& range = ranges[i];
        // A definition whose limits are the wrong way round has no range to keep.
        if (range.min > range.max || (numbers[i] >= range.min && numbers[i] <= range.max)) {
            continue;
        }
        // For example, a range of 0 to 10 clamps 12.5 to 10 and -3 to 0.
        const double clamped = numbers[i] < range.min ? range.min : range.max;
        log->logMessage(LogLevel::Info,
                        "Preset value of '%s' clamped from %g to %g, its range being %g to %g",
                        def.name.c_str(), numbers[i], clamped, range.min, range.max);
        numbers[i] = clamped;
    }
    // What is still beyond single precision (a component without a range)
    // would reach the host as an infinity.
    for (const double number : numbers) {
        // Only vector kinds are held to float; an unranged Double or Int passes on as large as it
        // is.
        if (isVector(*kind) && std::fabs(number) > std::numeric_limits<float>::max()) {
            log->logMessage(
                LogLevel::Error,
                "Preset value of '%s' is too large for the parameter (%g) - not applied",
                def.name.c_str(), number);
            return std::nullopt;
        }
    }
    return valueOf(*kind, numbers);
}
