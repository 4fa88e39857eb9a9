#pragma once

#include <string>

#include "RgbaImage.h"

namespace ofxhost {

// OpenEXR through tinyexr: 32-bit float RGBA (an RGB file reads with an
// opaque alpha). Failures throw HostError.
RgbaImage readExrFile(const std::string& path);
void writeExrFile(const std::string& path, const RgbaImage& picture);

}  // namespace ofxhost
