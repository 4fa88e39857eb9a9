#pragma once

#include <cstddef>
#include <string>

#include "image/RgbaImage.h"

namespace ofxhost {

// PNG through libpng, read as stored: every bit depth (1 to 16) and colour
// type (grey, grey and alpha, palette, RGB, RGBA, a tRNS chunk as alpha), a
// component of maximum M (255 at 8 bits, 65535 at 16) reading as value / M
// with no gamma conversion (gAMA, sRGB and iCCP chunks are ignored). Written
// as RGBA of 8 or 16 bits (`depth`), each component clamped to 0..1 and
// rounded, with no colour chunk. Failures throw HostError naming the file.
RgbaImage readPngFile(const std::string& path);
void writePngFile(const std::string& path, const RgbaImage& picture, int depth = 8);

// The picture the bytes of a PNG file hold, `source` naming them in errors.
// Its size is checked (at most `maxPixels` pixels) before it is decoded, and
// so is every chunk's claimed length against the bytes there are.
RgbaImage decodePng(const std::string& bytes, const std::string& source,
                    std::size_t maxPixels = kMaxImagePixels);

}  // namespace ofxhost
