/*
 * Derives the range of each component of a parameter from its definition, by the host kind that
 * ParameterTypes gives its type. Numbers give one range, choices one range of option indices, and
 * 2D and 3D vectors one range per axis. Every other kind gives none.
 */
#include "definition/ParameterRanges.h"

#include "definition/ParameterTypes.h"
#include "definition/ParameterValue.h"

namespace {

double truncated(double value) {
    // The value goes through ParameterValue's integer reading, so an int's limits become integers
    // the same way its values do.
    return ParameterValue(value).asInt();
}

// Axis `index` of a vector: the component named like it (its min and max), or
// 0 to 1 when the definition has none of that name.
ValueRange axis(const XMLEffectDefinition::ParameterDef& def, const ParameterTypeInfo& type,
                std::size_t index) {
    // Components are found by the type's one-letter names ("x", "y", "z"), so a component named
    // otherwise has no effect on the range.
    const std::string name = type.componentName(index);
    for (const XMLEffectDefinition::ParameterComponentDef& component : def.components) {
        if (component.name == name) {
            return {component.minValue, component.maxValue};
        }
    }
    return {0.0, 1.0};
}

}  // namespace

std::vector<ValueRange> declaredRanges(const XMLEffectDefinition::ParameterDef& def) {
    const ParameterTypeInfo& type = parameterTypeInfo(def.type);
    switch (type.fetchedAs) {
        case HostParamKind::Double:
            return {{def.minValue, def.maxValue}};
        case HostParamKind::Int:
            return {{truncated(def.minValue), truncated(def.maxValue)}};
        case HostParamKind::Choice:
            // This guard is needed because size() - 1 would wrap around on an empty list.
            if (def.options.empty()) {
                return {};
            }
            // Three options give {0, 2}.
            return {{0.0, static_cast<double>(def.options.size() - 1)}};
        case HostParamKind::Double2D:
        // vec2 gives two ranges and vec3 three. RGB colours are fetched as RGB, not as these
        // kinds, so they get none.
        case HostParamKind::Double3D: {
            std::vector<ValueRange> ranges;
            for (std::size_t i = 0; i < type.componentCount(); ++i) {
                ranges.push_back(axis(def, type, i));
            }
            return ranges;
        }
        case HostParamKind::None:
        case HostParamKind::Boolean:
        case HostParamKind::RGB:
        case HostParamKind::RGBA:
        case HostParamKind::String:
        case HostParamKind::PushButton:
            break;
    }
    return {};
}
