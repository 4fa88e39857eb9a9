#pragma once

#include <string>

namespace OFX {

// The base colour of one on-screen control.
class OverlayColor {
  public:
    // White, not set: the control is drawn white.
    OverlayColor() = default;
    OverlayColor(float red, float green, float blue) : r(red), g(green), b(blue), isSet(true) {}

    // "#" and six hexadecimal digits, three numbers separated by commas, or
    // one of the definition's colour names (any case). Anything else, or a
    // number that does not read, gives the default colour.
    static OverlayColor parse(const std::string& text);

    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    bool isSet = false;
};

}  // namespace OFX
