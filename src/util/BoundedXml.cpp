#include "util/BoundedXml.h"

#include <pugixml.hpp>

#include <string>

namespace {

// The first node (in document order) that breaks a limit: a document type
// declaration, or an element deeper than MAX_XML_DEPTH. Walked without
// recursion, however deep the text nests.
Outcome withinLimits(const pugi::xml_document& document) {
    pugi::xml_node node = document.first_child();
    int depth = 1;
    while (node) {
        if (node.type() == pugi::node_doctype) {
            return Failure{"a document type declaration (DOCTYPE) is not allowed",
                           node.offset_debug()};
        }
        if (node.type() == pugi::node_element && depth > MAX_XML_DEPTH) {
            return Failure{"elements nest deeper than the limit of " +
                               std::to_string(MAX_XML_DEPTH) + " levels",
                           node.offset_debug()};
        }
        if (const pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        while (!node.next_sibling() && depth > 1) {
            node = node.parent();
            --depth;
        }
        node = node.next_sibling();
    }
    return {};
}

}  // namespace

Outcome parseBoundedXml(std::string_view text, pugi::xml_document& document) {
    document.reset();
    if (text.size() > MAX_XML_BYTES) {
        return Failure{"the document is larger than the limit of " + std::to_string(MAX_XML_BYTES) +
                       " bytes"};
    }
    // The declaration is kept as a node only so that it can be refused.
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype);
    if (!result) {
        document.reset();
        return Failure{result.description(), result.offset};
    }
    Outcome limits = withinLimits(document);
    if (!limits) {
        document.reset();
    }
    return limits;
}
