#pragma once

#include <cstddef>
#include <string>

#include "RgbaImage.h"

namespace ofxhost {

// OpenEXR through tinyexr: 32-bit float RGBA (an RGB file reads with an
// opaque alpha). Failures throw HostError naming the file.
RgbaImage readExrFile(const std::string& path);
void writeExrFile(const std::string& path, const RgbaImage& picture);

// The picture the bytes of an EXR file hold, `source` naming them in errors.
// Its size is checked (at most `maxPixels` pixels) before it is decoded.
RgbaImage decodeExr(const std::string& bytes, const std::string& source,
                    std::size_t maxPixels = kMaxImagePixels);

}  // namespace ofxhost
