#pragma once

#include <cstddef>
#include <string_view>

#include "util/Failure.h"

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

// Parses `text` into `document` within the limits above. Fails, saying why
// and at which byte, for a text over a limit or one that is no well-formed
// XML; the document is then empty.
Outcome parseBoundedXml(std::string_view text, pugi::xml_document& document);
