/*
 * Turns a definition's colour text into an OverlayColor, trying six-digit hex first, then three
 * comma-separated numbers, then the named colour table. Every failed path returns the default,
 * unset colour instead of throwing.
 */
#include "overlays/OverlayColor.h"

#include <cctype>
#include <stdexcept>

#include "definition/NamedColors.h"
#include "util/AsciiLower.h"
#include "util/CLocale.h"

namespace OFX {

namespace {

bool isHexColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    return true;
}

float hexComponent(const std::string& text, std::size_t at) {
    return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
}

}  // namespace

OverlayColor OverlayColor::parse(const std::string& text) {
    if (isHexColor(text)) {
        // Each pair of digits is read in base 16 and divided by 255: "#FF8000" gives (1.0, 0.502,
        // 0.0).
        return {hexComponent(text, 1), hexComponent(text, 3), hexComponent(text, 5)};
    }
    const std::size_t first = text.find(',');
    // Text with fewer than two commas goes on to the name lookup. With two commas, the numbers are
    // read in the C locale, so a decimal point parses the same whatever the process locale is;
    // "0.2,0.4,1" gives (0.2, 0.4, 1).
    const std::size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second != std::string::npos) {
        try {
            return {static_cast<float>(stodInCLocale(text.substr(0, first))),
                    static_cast<float>(stodInCLocale(text.substr(first + 1, second - first - 1))),
                    static_cast<float>(stodInCLocale(text.substr(second + 1)))};
        } catch (const std::exception&) {
            return {};
        }
    }
    const auto& names = namedColors();
    const auto found = names.find(asciiLower(text));
    if (found == names.end()) {
        return {};
    }
    return {found->second[0], found->second[1], found->second[2]};
}

}  // namespace OFX
