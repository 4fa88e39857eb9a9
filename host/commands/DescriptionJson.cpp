/*
 * Turns the host's record of described plug-ins into one JSON document. descriptionJson walks each
 * plug-in and writes its identifier, its version pair and its top-level properties, then one entry
 * per described context, keyed by the context's short name. contextJson lists a context's clips
 * and parameters in the order the descriptor holds them, and paramJson adds curve points when a
 * parameter has any. Every property set goes through propertiesJson, which uses valuesJson to turn
 * each property's typed value list into a JSON array.
 */
#include "commands/DescriptionJson.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "library/ContextNames.h"

namespace ofxhost {

namespace {

// A null pointer becomes JSON null rather than the "%p" text for null. Any other pointer is
// printed as text, because nlohmann::json cannot hold a void*; snprintf truncates rather than
// overflows if the text were longer than the buffer.
nlohmann::json pointerJson(void* pointer) {
    if (pointer == nullptr) {
        return nullptr;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%p", pointer);
    return text;
}

// values() is a variant of typed vectors, and the generic lambda is instantiated once per
// alternative. The if constexpr routes only pointer element types through pointerJson; ints,
// doubles and strings go in directly. A property with no values gives [].
nlohmann::json valuesJson(const Property& property) {
    nlohmann::json values = nlohmann::json::array();
    std::visit(
        [&values](const auto& typed) {
            for (const auto& value : typed) {
                if constexpr (std::is_pointer_v<std::decay_t<decltype(value)>>) {
                    values.push_back(pointerJson(value));
                } else {
                    values.push_back(value);
                }
            }
        },
        property.values());
    return values;
}

nlohmann::json paramJson(const Param& param) {
    nlohmann::json json = {{"name", param.name()},
                           {"type", param.type().type},
                           {"properties", propertiesJson(param.properties())}};
    if (!param.curves().empty()) {
        nlohmann::json curves = nlohmann::json::array();
        // The curve index is not written: curves appear in the container's iteration order, and
        // each control point becomes a two-element [key, value] array. With no curves, the
        // "curves" key is left out entirely.
        for (const auto& [index, points] : param.curves()) {
            nlohmann::json curve = nlohmann::json::array();
            for (const ControlPoint& point : points) {
                curve.push_back({point.key, point.value});
            }
            curves.push_back(curve);
        }
        json["curves"] = curves;
    }
    return json;
}

nlohmann::json contextJson(const ImageEffect& descriptor) {
    nlohmann::json clips = nlohmann::json::array();
    // Clips are held through pointers; each becomes {"name", "properties"} in descriptor order.
    for (const auto& clip : descriptor.clips()) {
        clips.push_back(
            {{"name", clip->name()}, {"properties", propertiesJson(clip->properties())}});
    }
    nlohmann::json params = nlohmann::json::array();
    for (const auto& param : descriptor.params().params()) {
        params.push_back(paramJson(*param));
    }
    return {{"clips", clips}, {"params", params}};
}

}  // namespace

// Assigning by name puts the keys in nlohmann::json's object order (sorted by name), not in the
// set's own order.
nlohmann::json propertiesJson(const PropertySet& properties) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [name, property] : properties.properties()) {
        json[name] = valuesJson(property);
    }
    return json;
}

// A plug-in without a descriptor still appears, with an empty "properties" object. Contexts go
// into an object keyed by short name, so if two described contexts shared a short name, the later
// one would replace the earlier.
nlohmann::json descriptionJson(const std::vector<PluginDescription>& plugins) {
    nlohmann::json list = nlohmann::json::array();
    for (const PluginDescription& plugin : plugins) {
        nlohmann::json contexts = nlohmann::json::object();
        for (const ContextDescription& described : plugin.contexts) {
            contexts[shortContextName(described.context)] = contextJson(*described.descriptor);
        }
        list.push_back(
            {{"identifier", plugin.identifier},
             {"version", {plugin.versionMajor, plugin.versionMinor}},
             {"properties", plugin.descriptor ? propertiesJson(plugin.descriptor->properties())
                                              : nlohmann::json::object()},
             {"contexts", contexts}});
    }
    return {{"plugins", list}};
}

}  // namespace ofxhost
