#pragma once

#include <cstddef>
#include <vector>

#include "image/PixelFormat.h"
#include "image/RgbaImage.h"
#include "library/HostOptions.h"

namespace ofxhost {

// Host memory holding one image for a plug-in: its pixels in a pixel format,
// its rows in a row layout, and guard bytes before and after the rows and in
// row padding, filled with a pattern, so that a plug-in writing outside the
// pixels is found afterwards.
class ImageBuffer {
  public:
    // Transparent black. Throws HostError for a size the host cannot address.
    ImageBuffer(const PixelFormat& format, int width, int height, RowLayout layout);

    const PixelFormat& format() const { return _format; }
    int width() const { return _width; }
    int height() const { return _height; }

    // Pixel (0, 0), the bottom-left one, and the signed distance in bytes from
    // a pixel to the one above it.
    unsigned char* data() { return &_bytes[_dataOffset]; }
    int rowBytes() const { return _rowBytes; }
    // Every row with its padding, from the lowest address, without guards.
    unsigned char* rows() { return &_bytes[kGuardBytes]; }
    std::size_t rowsSize() const { return _bytes.size() - 2 * kGuardBytes; }

    // Writes a picture of the same size into the pixels.
    void fill(const RgbaImage& picture);
    // Sets every pixel to transparent black.
    void clear();
    RgbaImage read() const;

    // False once something wrote into the guard bytes or the row padding.
    bool untouched() const;

  private:
    static constexpr std::size_t kGuardBytes = 64;

    // Where row y (0 at the bottom) starts in _bytes.
    std::size_t rowOffset(int y) const;
    std::size_t rowStride() const;
    std::size_t packedRowSize() const;
    // Puts the guard pattern back when it was written over.
    void restoreGuards();

    PixelFormat _format;
    int _width;
    int _height;
    int _rowBytes = 0;
    std::size_t _dataOffset = 0;
    std::vector<unsigned char> _bytes;
};

}  // namespace ofxhost
