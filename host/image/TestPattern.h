#pragma once

#include <string>

#include "image/RgbaImage.h"

namespace ofxhost {

// Pictures the host makes when it is given a size instead of an input file.
enum class Pattern {
    // Opaque grey squares of 32 pixels, light and dark, a dark one at the
    // bottom-left corner.
    Checker,
    // Opaque: red grows from left to right, green from bottom to top, blue
    // is one half.
    Gradient,
};

RgbaImage makePattern(int width, int height, Pattern pattern);

}  // namespace ofxhost
