#pragma once

#include <string>
#include <utility>
#include <vector>

// The elements and attributes an effect definition may hold: the names the
// parser reads and the checker knows, in one table. A name outside it is
// ignored by the plug-in, which is almost always a typo.

struct AttributeSchema {
    // An attribute of any value.
    AttributeSchema(const char* attributeName) : name(attributeName) {}
    AttributeSchema(const char* attributeName, std::vector<const char*> knownValues,
                    bool compareAnyCase, const char* unknownValue)
        : name(attributeName),
          values(std::move(knownValues)),
          anyCase(compareAnyCase),
          otherwise(unknownValue) {}

    const char* name;
    // The values the plug-in understands; empty: any text (or a number).
    std::vector<const char*> values;
    // Whether `values` are compared without regard to ASCII case.
    bool anyCase = false;
    // What the plug-in does with a value outside `values`.
    const char* otherwise = "";
};

struct ElementSchema {
    // The element's parent; an empty text for the root.
    const char* parent;
    const char* name;
    std::vector<AttributeSchema> attributes;

    // The attribute `name`; null when the element has none of that name.
    const AttributeSchema* attribute(const std::string& name) const;
};

// Every element, under each parent it may have.
const std::vector<ElementSchema>& definitionSchema();

// The element `name` under `parent`; null when the definition format has
// none there.
const ElementSchema* findElementSchema(const std::string& parent, const std::string& name);

// The element names the format has under `parent`.
std::vector<std::string> childNamesOf(const std::string& parent);

// Whether `value` is one the plug-in understands for attribute `attribute`
// of element `name` under `parent` (any value for an attribute without a set
// of values; none for an attribute the table does not have).
bool isKnownValue(const std::string& parent, const std::string& name, const std::string& attribute,
                  const std::string& value);

// Whether `name` is an element under `process` that holds a kernel.
bool isKernelPlatform(const std::string& name);
