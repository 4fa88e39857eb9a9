/*
 * Turns a parsed effect definition into an ordered JSON object whose keys keep the order they are
 * written in here. `definitionToJson` reads the definition's getters and passes each record list
 * to `listToJson`, which calls the matching `toJson` overload for every record. Nested records go
 * through the same pair again: groups hold columns, pipelines hold kernels, and overlays hold
 * child overlays. Overlay floats pass through `shortestDouble`. Parameter entries also get their
 * kernel array and slot from `kernelParameterLayout`.
 */
#include "DefinitionJson.h"

#include <cstdio>
#include <cstdlib>

#include "definition/KernelParameterLayout.h"

namespace {

using Definition = XMLEffectDefinition;
using json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, so that 0.08f shows
// as 0.08 rather than its nearest double.
double shortestDouble(float value) {
    // 32 bytes is well above the longest `%.9g` text a float can produce, sign and exponent
    // included.
    char text[32];
    // Nine significant digits are enough to read back any finite float, so the loop stops by then.
    // Example: 0.08f is about 0.0799999982; precision 1 gives "0.08", which reads back as the same
    // float, so the loop stops there. NaN never compares equal, so for NaN the text keeps its
    // nine-digit try.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    // The result is the double nearest the short decimal, so the JSON writer prints 0.08 and not
    // the float's longer double expansion, 0.07999999821186066.
    return std::strtod(text, nullptr);
}

// Records hold lists of records, down to overlays that hold overlays.
json toJson(const Definition::InputDef& input);
json toJson(const Definition::ResourceDef& resource);
json toJson(const Definition::ParameterOptionDef& option);
json toJson(const Definition::ParameterComponentDef& component);
json toJson(const Definition::ParameterDef& parameter);
json toJson(const Definition::UIParameterDef& reference);
json toJson(const Definition::UIColumnDef& column);
json toJson(const Definition::UIGroupDef& group);
json toJson(const Definition::KernelDef& kernel);
json toJson(const Definition::PipelineDef& pipeline);
json toJson(const Definition::IdentityConditionDef& condition);
json toJson(const Definition::OverlayColorDef& color);
json toJson(const Definition::OverlayDef& overlay);

// Overloaded `toJson` is found by ordinary lookup where this template is defined. The record types
// live outside this unnamed namespace, so argument-dependent lookup would not find the overloads,
// and the declarations above must come before this template. An empty vector gives `[]`, not null.
template <typename Record>
json listToJson(const std::vector<Record>& records) {
    json list = json::array();
    for (const Record& record : records) {
        list.push_back(toJson(record));
    }
    return list;
}

json toJson(const Definition::InputDef& input) {
    return {{"name", input.name},
            {"label", input.label},
            {"optional", input.optional},
            {"borderMode", input.borderMode},
            {"noInputMode", input.noInputMode}};
}

json toJson(const Definition::ResourceDef& resource) {
    return {{"name", resource.name},
            {"file", resource.file},
            {"channels", resource.channels},
            {"sampler", resource.sampler},
            {"wrap", resource.wrap}};
}

json toJson(const Definition::ParameterOptionDef& option) {
    return {{"value", option.value}, {"label", option.label}};
}

json toJson(const Definition::ParameterComponentDef& component) {
    return {{"name", component.name},
            {"defaultValue", component.defaultValue},
            {"minValue", component.minValue},
            {"maxValue", component.maxValue},
            {"increment", component.increment}};
}

// Every field is written whatever the parameter type, so consumers see the same keys on each
// parameter. `options` and `components` come out as arrays, empty when there are none.
json toJson(const Definition::ParameterDef& parameter) {
    return {{"name", parameter.name},
            {"type", parameter.type},
            {"label", parameter.label},
            {"hint", parameter.hint},
            {"defaultValue", parameter.defaultValue},
            {"minValue", parameter.minValue},
            {"maxValue", parameter.maxValue},
            {"displayMin", parameter.displayMin},
            {"displayMax", parameter.displayMax},
            {"increment", parameter.increment},
            {"defaultShape", parameter.defaultShape},
            {"options", listToJson(parameter.options)},
            {"components", listToJson(parameter.components)},
            {"defaultString", parameter.defaultString},
            {"mustExist", parameter.mustExist},
            {"defaultBool", parameter.defaultBool},
            {"resDependent", parameter.resDependent},
            {"curveBackground", parameter.curveBackground}};
}

json toJson(const Definition::UIParameterDef& reference) {
    return {{"name", reference.name}};
}

json toJson(const Definition::UIColumnDef& column) {
    return {{"name", column.name},
            {"tooltip", column.tooltip},
            {"parameters", listToJson(column.parameters)}};
}

// A group lists both its columns and its own parameters, and each column again lists parameter
// references through `listToJson`.
json toJson(const Definition::UIGroupDef& group) {
    return {{"name", group.name},
            {"tooltip", group.tooltip},
            {"open", group.open},
            {"columns", listToJson(group.columns)},
            {"parameters", listToJson(group.parameters)}};
}

json toJson(const Definition::KernelDef& kernel) {
    return {
        {"platform", kernel.platform}, {"file", kernel.file}, {"executions", kernel.executions}};
}

json toJson(const Definition::PipelineDef& pipeline) {
    return {{"name", pipeline.name},
            {"kernels", listToJson(pipeline.kernels)},
            {"executions", pipeline.executions},
            {"initialization", pipeline.initialization}};
}

json toJson(const Definition::IdentityConditionDef& condition) {
    return {{"parameter", condition.parameter}, {"op", condition.op}, {"value", condition.value}};
}

json toJson(const Definition::OverlayColorDef& color) {
    // Each channel is rounded back to its shortest decimal, so a colour such as 0.1f reads as 0.1.
    return {{"r", shortestDouble(color.r)},
            {"g", shortestDouble(color.g)},
            {"b", shortestDouble(color.b)},
            {"isSet", color.isSet}};
}

json toJson(const Definition::OverlayDef& overlay) {
    // The overlay type is written by the name `overlayTypeName` gives it, not as its enum number.
    // `children` recurses through `listToJson` into this same overload.
    return {{"type", Definition::overlayTypeName(overlay.type)},
            {"param", overlay.param},
            {"style", overlay.style},
            {"center", overlay.center},
            {"fixedX", shortestDouble(overlay.fixedX)},
            {"visibleWhen", overlay.visibleWhen},
            {"color", toJson(overlay.color)},
            {"label", overlay.label},
            {"direction", overlay.direction},
            {"magnitude", overlay.magnitude},
            {"fixedMagnitude", shortestDouble(overlay.fixedMagnitude)},
            {"children", listToJson(overlay.children)}};
}

// The parameters, each with the kernel array and slot it is read from (null
// for those that reach no kernel).
json parametersToJson(const XMLEffectDefinition& definition) {
    // The parameter objects are built first. The kernel fields are then added by position, so
    // `places[i]` must describe `getParameters()[i]`.
    json list = listToJson(definition.getParameters());
    const std::vector<KernelParameterPlace> places = kernelParameterLayout(definition);
    for (std::size_t i = 0; i < places.size(); ++i) {
        // A negative slot marks a parameter that no kernel reads. For such a parameter, both
        // `kernelArray` and `kernelSlot` are null rather than missing.
        const bool placed = places[i].slot >= 0;
        // The array is named by the `field` string from `kernelArrayInfo`, not by its enum value.
        list[i]["kernelArray"] =
            placed ? json(kernelArrayInfo(places[i].array).field) : json(nullptr);
        list[i]["kernelSlot"] = placed ? json(places[i].slot) : json(nullptr);
    }
    return list;
}

}  // namespace

// Unlike the overlay type, the overlay coordinate system is written as its underlying integer.
nlohmann::ordered_json definitionToJson(const XMLEffectDefinition& definition) {
    return {{"name", definition.getName()},
            {"category", definition.getCategory()},
            {"version", definition.getVersion()},
            {"debugLevel", definition.getDebugLevel()},
            {"supportsTimeline", definition.supportsTimeline()},
            {"supportsMatte", definition.supportsMatte()},
            {"description", definition.getDescription()},
            {"inputs", listToJson(definition.getInputs())},
            {"resources", listToJson(definition.getBundledResources())},
            {"parameters", parametersToJson(definition)},
            {"uiGroups", listToJson(definition.getUIGroups())},
            {"pipelines", listToJson(definition.getPipelines())},
            {"effectExecutions", definition.getEffectExecutions()},
            {"identityConditions", listToJson(definition.getIdentityConditions())},
            {"overlays", listToJson(definition.getOverlays())},
            {"overlayCoordSystem", static_cast<int>(definition.getOverlayCoordSystem())}};
}
