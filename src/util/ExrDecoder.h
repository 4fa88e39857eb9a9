#pragma once

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "util/Failure.h"

// An OpenEXR image decoded to interleaved RGBA 32-bit float, top row first:
// the R, G and B channels with A (none: alpha 1), or a single channel for all
// four components, alpha included. The plug-in's decoder for its bundled
// resources, compiled in so that the bundle needs no OpenEXR library.
struct ExrImage {
    struct Free {
        void operator()(float* pixels) const { std::free(pixels); }
    };
    int width = 0;
    int height = 0;
    std::unique_ptr<float, Free> rgba;
};

// Resources larger than this are refused before any pixel is decoded, so
// that a damaged or hostile header cannot make the decoder allocate without
// bound.
constexpr int MAX_EXR_SIDE = 16384;
constexpr long long MAX_EXR_PIXELS = 1LL << 26;

// Told the data window's size before anything of that size is allocated; a
// failure refuses the file. It may also throw, which leaves the decoder with
// nothing held.
using ExrSizeCheck = std::function<Outcome(long long width, long long height)>;

// Decodes a whole EXR file held in memory, in any line order. Refused, with
// the reason, are PIZ, PXR24, B44, B44A, DWAA and DWAB
// compression, multi-level tiled, multi-part and deep files and 32-bit
// integer channels (the build's resource embedding converts such files).
Outcome decodeExr(const unsigned char* bytes, std::size_t size, const ExrSizeCheck& sizeCheck,
                  ExrImage& image);

// Whether a resource of this size is allowed (MAX_EXR_SIDE, MAX_EXR_PIXELS);
// an ExrSizeCheck.
Outcome resourceSizeAllowed(long long width, long long height);

// The same, held to MAX_EXR_SIDE and MAX_EXR_PIXELS.
Outcome decodeExr(const unsigned char* bytes, std::size_t size, ExrImage& image);
