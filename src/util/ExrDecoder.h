#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

// An OpenEXR image decoded to interleaved RGBA 32-bit float, rows in file
// order. RGB without alpha gets alpha 1; a single channel fills all four
// components, alpha included.
struct ExrImage {
    struct Free {
        void operator()(float* pixels) const { std::free(pixels); }
    };
    int width = 0;
    int height = 0;
    std::unique_ptr<float, Free> rgba;
};

// Images larger than this are refused before any pixel is decoded, so that
// a damaged or hostile header cannot make the decoder allocate without bound.
constexpr int MAX_EXR_SIDE = 16384;
constexpr long long MAX_EXR_PIXELS = 1LL << 26;

// Decodes a whole EXR file held in memory. False with the decoder's reason
// in `error` ("unknown error" when it gives none).
bool decodeExr(const unsigned char* bytes, std::size_t size, ExrImage& image, std::string& error);
