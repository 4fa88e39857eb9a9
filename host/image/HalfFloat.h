#pragma once

#include <cstdint>

namespace ofxhost {

// IEEE 754 binary16 ("half") conversions for OfxBitDepthHalf images. Floats
// round to the nearest half (ties to even); out-of-range values become
// infinities, NaN stays NaN.
std::uint16_t floatToHalf(float value);
float halfToFloat(std::uint16_t half);

}  // namespace ofxhost
