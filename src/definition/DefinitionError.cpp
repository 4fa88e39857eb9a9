#include "definition/DefinitionError.h"

#include <pugixml.hpp>

#include <utility>

DefinitionError::DefinitionError(const std::string& message, const pugi::xml_node& node)
    : std::runtime_error(message), _offset(offsetOf(node)) {}

DefinitionError::DefinitionError(const std::string& message, const pugi::xml_node& node,
                                 const pugi::xml_attribute& attribute, std::string where)
    : std::runtime_error(message), _offset(offsetOf(node, attribute)), _where(std::move(where)) {}

std::ptrdiff_t offsetOf(const pugi::xml_node& node) {
    return node.offset_debug();
}

std::ptrdiff_t offsetOf(const pugi::xml_node& node, const pugi::xml_attribute& attribute) {
    const std::ptrdiff_t nodeOffset = node.offset_debug();
    if (!attribute || nodeOffset < 0) {
        return nodeOffset;
    }
    // Parsed in place, names point into one buffer: the attribute's name lies
    // that far after its element's name.
    return nodeOffset + (attribute.name() - node.name());
}
