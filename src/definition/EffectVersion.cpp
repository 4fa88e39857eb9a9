/*
 * Reads an effect's version as "MAJOR" or "MAJOR.MINOR" and rejects any other text.
 * effectVersionOf loads the XML, takes the root `effect` element's `version` attribute and parses
 * it. It falls back to 1.0 when the XML does not load, the attribute is missing, or the text is
 * rejected.
 */
#include "definition/EffectVersion.h"

#include <pugixml.hpp>

namespace {

// A decimal number of at most 9 digits from `text[at]`, moving `at` past it.
bool readNumber(const std::string& text, std::size_t& at, unsigned int& number) {
    const std::size_t start = at;
    number = 0;
    // The nine-digit cap keeps `number` below 10^9, within a 32-bit unsigned. For "1234567890",
    // the tenth digit stops the loop and the check below fails.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 9) {
        number = number * 10 + static_cast<unsigned int>(text[at] - '0');
        ++at;
    }
    return at > start && (at == text.size() || text[at] < '0' || text[at] > '9');
}

}  // namespace

std::optional<EffectVersion> parseEffectVersion(const std::string& text) {
    EffectVersion version;
    // A missing attribute reads as empty text, so it lands here as 1.0.
    if (text.empty()) {
        return version;
    }
    std::size_t at = 0;
    if (!readNumber(text, at, version.major)) {
        return std::nullopt;
    }
    // The minor part defaults to 0 only after the major part parses, so "3" gives 3.0.
    version.minor = 0;
    if (at == text.size()) {
        return version;
    }
    if (text[at] != '.') {
        return std::nullopt;
    }
    ++at;
    // "2." fails because readNumber needs at least one digit. "2.5x" fails because text is left
    // over.
    if (!readNumber(text, at, version.minor) || at != text.size()) {
        return std::nullopt;
    }
    return version;
}

EffectVersion effectVersionOf(const char* xml) {
    pugi::xml_document document;
    if (xml == nullptr || !document.load_string(xml)) {
        return EffectVersion{};
    }
    const std::optional<EffectVersion> version =
        parseEffectVersion(document.child("effect").attribute("version").as_string());
    return version.value_or(EffectVersion{});
}
