#pragma once

#include <cstddef>
#include <string>

#include "RgbaImage.h"

namespace ofxhost {

// PNG through libpng: 8-bit RGBA. Failures throw HostError naming the file.
RgbaImage readPngFile(const std::string& path);
void writePngFile(const std::string& path, const RgbaImage& picture);

// The picture the bytes of a PNG file hold, `source` naming them in errors.
// Its size is checked (at most `maxPixels` pixels) before it is decoded, and
// so is every chunk's claimed length against the bytes there are.
RgbaImage decodePng(const std::string& bytes, const std::string& source,
                    std::size_t maxPixels = kMaxImagePixels);

}  // namespace ofxhost
