#pragma once

#include <string>

#include "image/RgbaImage.h"

namespace ofxhost {

// How image files are read and written beyond what their names say.
struct ImageFileOptions {
    // The part of a multi-part EXR file to read, by name; empty: the first.
    std::string exrPart;
    // Bits per component of the PNG files written: 8 or 16.
    int pngDepth = 8;
};

// Pictures in files, chosen by the file name's extension (either case):
// ".exr" (see ExrFile.h) keeps 32-bit float RGBA; ".png" (see PngFile.h) is
// read as stored at any bit depth and colour type, and written as 8-bit (or
// 16-bit) RGBA, each component clamped to 0..1 and rounded. Files store the
// top row first. Failures throw HostError naming the file and the cause.
RgbaImage readImageFile(const std::string& path, const ImageFileOptions& options = {});
void writeImageFile(const std::string& path, const RgbaImage& picture,
                    const ImageFileOptions& options = {});

// Whether the name ends in an extension these functions know.
bool knownImageFileName(const std::string& path);

}  // namespace ofxhost
