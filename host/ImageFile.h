#pragma once

#include <string>

#include "RgbaImage.h"

namespace ofxhost {

// Pictures in files, chosen by the file name's extension (either case):
// ".exr" keeps 32-bit float RGBA; ".png" is 8-bit RGBA, each component
// clamped to 0..1 and rounded. Files store the top row first. Reading a PNG
// takes 8-bit files of any colour type; 16-bit PNG files are refused.
// Failures throw HostError naming the file and the cause.
RgbaImage readImageFile(const std::string& path);
void writeImageFile(const std::string& path, const RgbaImage& picture);

// Whether the name ends in an extension these functions know.
bool knownImageFileName(const std::string& path);

}  // namespace ofxhost
