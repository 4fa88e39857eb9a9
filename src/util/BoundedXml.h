#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}  // namespace pugi

// Limits on every XML document the plug-in reads, its effect definition and
// its preset files alike, so that a hostile one costs bounded memory and time:
// at most MAX_XML_BYTES of text, elements nested at most MAX_XML_DEPTH deep,
// and no document type declaration (the only home of entity definitions; the
// parser expands none, and no definition or preset needs one).
constexpr std::size_t MAX_XML_BYTES = 1024 * 1024;
constexpr int MAX_XML_DEPTH = 128;

// Why a text was refused, and at which byte of it (-1 when at none).
struct XmlRefusal {
    std::string message;
    std::ptrdiff_t offset = -1;
};

// Parses `text` into `document` within the limits above. False, with
// `refusal` saying why, for a text over a limit or one that is no well-formed
// XML; the document is then empty.
bool parseBoundedXml(std::string_view text, pugi::xml_document& document, XmlRefusal& refusal);
