#include "util/BoundedXml.h"

#include <pugixml.hpp>

namespace {

// The first node (in document order) that breaks a limit: a document type
// declaration, or an element deeper than MAX_XML_DEPTH. Walked without
// recursion, however deep the text nests.
bool withinLimits(const pugi::xml_document& document, XmlRefusal& refusal) {
    pugi::xml_node node = document.first_child();
    int depth = 1;
    while (node) {
        if (node.type() == pugi::node_doctype) {
            refusal = {"a document type declaration (DOCTYPE) is not allowed", node.offset_debug()};
            return false;
        }
        if (node.type() == pugi::node_element && depth > MAX_XML_DEPTH) {
            refusal = {"elements nest deeper than the limit of " + std::to_string(MAX_XML_DEPTH) +
                           " levels",
                       node.offset_debug()};
            return false;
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
    return true;
}

}  // namespace

bool parseBoundedXml(std::string_view text, pugi::xml_document& document, XmlRefusal& refusal) {
    document.reset();
    if (text.size() > MAX_XML_BYTES) {
        refusal = {
            "the document is larger than the limit of " + std::to_string(MAX_XML_BYTES) + " bytes",
            -1};
        return false;
    }
    // The declaration is kept as a node only so that it can be refused.
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype);
    if (!result) {
        refusal = {result.description(), result.offset};
        document.reset();
        return false;
    }
    if (!withinLimits(document, refusal)) {
        document.reset();
        return false;
    }
    return true;
}
