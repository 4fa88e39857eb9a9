#pragma once

#include <string>

#include "RgbaImage.h"

namespace ofxhost {

// PNG through libpng: 8-bit RGBA. Failures throw HostError.
RgbaImage readPngFile(const std::string& path);
void writePngFile(const std::string& path, const RgbaImage& picture);

}  // namespace ofxhost
