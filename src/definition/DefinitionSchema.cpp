/*
 * Holds, as one flat table built once, every element the definition format allows, keyed by the
 * pair of parent name and element name, with its attributes and, for some attributes, the fixed
 * values the plug-in understands. Every lookup is a linear scan of that table. findElementSchema
 * matches a pair, childNamesOf gathers the names under one parent, and isKnownValue chains
 * findElementSchema and ElementSchema::attribute before testing a value. The table never changes
 * after its first build, so the pointers the lookups return stay valid for the program's life.
 */
#include "definition/DefinitionSchema.h"

#include <algorithm>

#include "util/AsciiLower.h"

namespace {

using Attributes = std::vector<AttributeSchema>;

// isKernelPlatform tests against this same list, so a name added here is both allowed under
// `process` and counted as a kernel.
const char* const kPlatforms[] = {"cuda", "opencl", "metal"};
const char* const kOverlays[] = {"point",  "radius",  "scale2d",  "vslider",
                                 "vector", "ellipse", "qualifier"};
// Entries are keyed by the parent's name alone, so a nested "vector" is itself a valid parent for
// all three of these, at any depth.
const char* const kNestedOverlays[] = {"vector", "radius", "scale2d"};

// Each call returns a fresh list, so every overlay entry owns its attributes. Only `style` has
// fixed values, and it is compared without regard to case.
Attributes overlayAttributes() {
    return {{"param"},
            {"style",
             {"crosshair", "cross", "diamond", "axis", "dot", "sun", "target"},
             true,
             "the plug-in draws a crosshair"},
            {"visible_when"},
            {"label"},
            {"color"},
            {"center"},
            {"fixed_x"},
            {"direction"},
            {"magnitude"},
            {"fixed_magnitude"}};
}

std::vector<ElementSchema> buildSchema() {
    // The four attributes a `component` takes, copied one by one into its entry.
    const Attributes number = {{"default"}, {"min"}, {"max"}, {"inc"}};
    // An entry with an empty attribute list allows the element but none of its attributes, so
    // isKnownValue answers false for any attribute of, say, a `parameter` under `group`. The root
    // `effect` has the empty parent.
    std::vector<ElementSchema> schema = {
        {"",
         "effect",
         {{"name"},
          {"category"},
          {"version"},
          {"debug_level",
           {"debug", "info", "error", "none"},
           false,
           "the plug-in leaves the log level as it is"},
          {"supports_timeline"},
          {"supports_matte"}}},
        {"effect", "description", {}},
        {"effect", "inputs", {}},
        {"inputs",
         "source",
         {{"name"},
          {"label"},
          {"border_mode", {"clamp", "repeat", "mirror", "black"}, false, "kernels clamp"},
          {"noinput", {"error", "black", "white", "transparent"}, false, "the plug-in gives white"},
          {"optional"}}},
        {"effect", "resources", {}},
        {"resources",
         "texture",
         {{"name"},
          {"file"},
          {"channels"},
          {"sampler", {"linear", "nearest"}, false, "the plug-in samples linearly"},
          {"wrap", {"clamp", "repeat", "mirror"}, false, "the plug-in mirrors"}}},
        {"effect", "parameters", {}},
        {"parameters",
         "parameter",
         {{"name"},
          {"type"},
          {"label"},
          {"hint"},
          {"res_dependent"},
          {"default"},
          {"min"},
          {"max"},
          {"displayMin"},
          {"displayMax"},
          {"inc"},
          {"mustexist"},
          {"default_shape"},
          {"curve_background"}}},
        {"parameter", "option", {{"value"}, {"label"}}},
        {"parameter", "component", {{"name"}, number[0], number[1], number[2], number[3]}},
        {"effect", "ui", {}},
        {"ui", "group", {{"name"}, {"label"}, {"tooltip"}, {"open"}}},
        {"group", "column", {{"name"}, {"tooltip"}}},
        {"group", "parameter", {}},
        {"column", "parameter", {}},
        {"effect", "pipeline", {{"executions"}}},
        {"pipeline", "process", {{"name"}, {"executions"}, {"initialization"}}},
        {"effect", "identity_conditions", {}},
        {"identity_conditions", "condition", {}},
        {"condition", "parameter", {{"name"}, {"operator"}, {"value"}}},
        {"effect",
         "overlays",
         {{"coordinates",
           {"uv", "centered", "centered_aspect"},
           false,
           "the plug-in reads positions as uv"}}}};
    // Each platform becomes an element under `process` with `file` and `executions`.
    for (const char* platform : kPlatforms) {
        schema.push_back({"process", platform, {{"file"}, {"executions"}}});
    }
    // The seven kinds give 7 entries under `overlays`, plus 7 × 3 = 21 nested entries, one for
    // each pair of kind and nested kind.
    for (const char* overlay : kOverlays) {
        schema.push_back({"overlays", overlay, overlayAttributes()});
        for (const char* nested : kNestedOverlays) {
            schema.push_back({overlay, nested, overlayAttributes()});
        }
    }
    return schema;
}

}  // namespace

// The name must match exactly, case included, and the first match wins.
const AttributeSchema* ElementSchema::attribute(const std::string& name) const {
    for (const AttributeSchema& known : attributes) {
        if (name == known.name) {
            return &known;
        }
    }
    return nullptr;
}

const std::vector<ElementSchema>& definitionSchema() {
    // The table is built on the first call only; the language runs this initialization once even
    // when first calls overlap.
    static const std::vector<ElementSchema> schema = buildSchema();
    return schema;
}

// A pair missing from the table gives null, as for an element in the wrong parent.
const ElementSchema* findElementSchema(const std::string& parent, const std::string& name) {
    for (const ElementSchema& element : definitionSchema()) {
        if (parent == element.parent && name == element.name) {
            return &element;
        }
    }
    return nullptr;
}

// Names come in table order. A parent with no children, or an unknown parent, gives an empty list.
std::vector<std::string> childNamesOf(const std::string& parent) {
    std::vector<std::string> names;
    for (const ElementSchema& element : definitionSchema()) {
        if (parent == element.parent) {
            names.emplace_back(element.name);
        }
    }
    return names;
}

// Example: for `style` under `overlays`/`point`, "Cross" is lowered to "cross" and matches. For
// `coordinates`, which is not compared in any case, "UV" misses "uv" and gives false.
bool isKnownValue(const std::string& parent, const std::string& name, const std::string& attribute,
                  const std::string& value) {
    const ElementSchema* element = findElementSchema(parent, name);
    const AttributeSchema* known = element == nullptr ? nullptr : element->attribute(attribute);
    if (known == nullptr) {
        return false;
    }
    // An attribute without fixed values accepts any text.
    if (known->values.empty()) {
        return true;
    }
    // Only the value is lowered; the table's entries are already lowercase.
    const std::string compared = known->anyCase ? asciiLower(value) : value;
    return std::find_if(known->values.begin(), known->values.end(), [&](const char* entry) {
               return compared == entry;
           }) != known->values.end();
}

// The match is exact and case-sensitive, so "CUDA" is not a platform.
bool isKernelPlatform(const std::string& name) {
    return std::find(std::begin(kPlatforms), std::end(kPlatforms), name) != std::end(kPlatforms);
}
