#pragma once

#include <cstddef>
#include <string>

#include "image/RgbaImage.h"

namespace ofxhost {

// OpenEXR through the format's own library: any compression, scanline or
// tiled, any line order, the first level of a mip-mapped file, the first
// part of a multi-part file or the part named `part`. The picture is the
// display window (see readOpenExr); RGB reads with an opaque alpha. Files are
// written as 32-bit float RGBA, ZIP-compressed. Failures throw HostError
// naming the file.
RgbaImage readExrFile(const std::string& path, const std::string& part = "");
void writeExrFile(const std::string& path, const RgbaImage& picture);

// The picture the bytes of an EXR file hold, `source` naming them in errors.
// Its size is checked (at most `maxPixels` pixels, for the display and the
// data window each) before it is decoded.
RgbaImage decodeExr(const std::string& bytes, const std::string& source,
                    std::size_t maxPixels = kMaxImagePixels, const std::string& part = "");

}  // namespace ofxhost
