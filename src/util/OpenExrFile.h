#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "util/ExrDecoder.h"

// OpenEXR files read and written through the format's own library: every
// compression, scanline and tiled parts in any line order, the first level
// of mip-mapped and rip-mapped files, any part of a multi-part file. For the
// host's picture files and for the build's resource embedding (the plug-in
// itself keeps its compiled-in decoder and links no OpenEXR).
struct OpenExrPicture {
    // The display window's size; rows top first, pixels interleaved RGBA.
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
    // The channels the picture was made of: 1 (one channel for all four
    // components), 3 (R, G, B; alpha 1) or 4 (R, G, B, A).
    int channels = 4;
    // Whether all of them are half floats.
    bool half = false;
};

// Data windows and tiles wider or taller than this are refused while the
// file is opened.
constexpr int kMaxOpenExrSide = 32768;

// Reads the part named `part` (the first part when empty). The picture is
// the display window: the data window's pixels at their place in it, pixels
// of the display window outside the data window transparent black, data
// outside the display window left out. Channels as in ExrImage: R, G and B
// with A (none: alpha 1), or the single channel of a one-channel part; a
// part with Y and no R, G, B reads Y as grey. Both windows' sizes go to
// `sizeCheck` before anything of their size is allocated. Throws an
// exception derived from std::exception, with the reason, when the file
// cannot be read or is refused (deep parts, subsampled channels,
// luminance-chroma files).
OpenExrPicture readOpenExr(const unsigned char* bytes, std::size_t size, const std::string& part,
                           const ExrSizeCheck& sizeCheck);

// A single-part scanline file of the picture's channels (as its `channels`
// and `half` say), ZIP-compressed, top row first, display window equal to
// the data window. Throws (std::exception) when it cannot be encoded.
std::string writeOpenExr(const OpenExrPicture& picture);

// The size of the first part's data window and its number of channels, from
// the header alone (no pixels in `rgba`); throws as readOpenExr does.
OpenExrPicture readOpenExrHeader(const unsigned char* bytes, std::size_t size);
