/*
 * Fills a picture of the given size pixel by pixel with one of two opaque patterns: a checkerboard
 * of two greys, or a gradient whose red follows the column and green the row.
 */
#include "image/TestPattern.h"

namespace ofxhost {

namespace {

constexpr int kCheckerSquare = 32;
constexpr float kCheckerDark = 0.2f;
constexpr float kCheckerLight = 0.8f;

// 0 at the first pixel, 1 at the last one.
float ramp(int position, int size) {
    // A side of one pixel would divide by zero, so it stays at 0; with size 5, position 4 gives 4
    // / 4 = 1.
    return size > 1 ? static_cast<float>(position) / static_cast<float>(size - 1) : 0.0f;
}

}  // namespace

RgbaImage makePattern(int width, int height, Pattern pattern) {
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* pixel = picture.at(x, y);
            if (pattern == Pattern::Checker) {
                // Pixel (40, 10) lies in square (1, 0), whose sum 1 is odd, so it is light; square
                // (0, 0) at the bottom-left corner is dark.
                const bool light = (x / kCheckerSquare + y / kCheckerSquare) % 2 != 0;
                const float grey = light ? kCheckerLight : kCheckerDark;
                pixel[0] = pixel[1] = pixel[2] = grey;
            } else {
                pixel[0] = ramp(x, width);
                pixel[1] = ramp(y, height);
                pixel[2] = 0.5f;
            }
            pixel[3] = 1.0f;
        }
    }
    return picture;
}

}  // namespace ofxhost
