#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace pugi {
class xml_attribute;
class xml_node;
}  // namespace pugi

// A rule of the definition format that the document breaks. what() is the
// rule's fixed text, as the log shows it; the error also knows where in the
// text it happened, for tools that point authors at the line.
class DefinitionError : public std::runtime_error {
  public:
    // At element `node`.
    DefinitionError(const std::string& message, const pugi::xml_node& node);
    // At attribute `attribute` of `node`, with `where` naming it for a reader
    // ("parameter 'center', attribute 'min'").
    DefinitionError(const std::string& message, const pugi::xml_node& node,
                    const pugi::xml_attribute& attribute, std::string where);

    // Byte offset into the parsed text; -1 when unknown.
    std::ptrdiff_t offset() const { return _offset; }
    const std::string& where() const { return _where; }

  private:
    std::ptrdiff_t _offset;
    std::string _where;
};

// Byte offsets into the text a document was parsed from; -1 for a node or
// attribute that did not come from the text.
std::ptrdiff_t offsetOf(const pugi::xml_node& node);
std::ptrdiff_t offsetOf(const pugi::xml_node& node, const pugi::xml_attribute& attribute);
