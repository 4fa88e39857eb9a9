#pragma once

#include <cstddef>
#include <vector>

namespace ofxhost {

// The widest and tallest picture the host works with.
constexpr int kMaxImageSide = 32768;
// The most pixels a picture read from a file may have (16384 x 8192, 2 GiB as
// floats): a file states its own size, and a small hostile one could
// otherwise ask for any amount of memory.
constexpr std::size_t kMaxImagePixels = std::size_t(1) << 27;
// The largest image file read.
constexpr std::size_t kMaxImageFileBytes = std::size_t(4) << 30;

// A picture as the host keeps it: RGBA, one float per component, rows packed
// and stored as OFX images store them, the bottom row first (y up). Image
// files store the top row first; reading and writing them turns the rows.
class RgbaImage {
  public:
    RgbaImage() = default;
    // Transparent black.
    RgbaImage(int width, int height)
        : _width(width),
          _height(height),
          _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f) {}

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _pixels.empty(); }

    // The four components of pixel (x, y), y counted from the bottom row.
    float* at(int x, int y) { return &_pixels[index(x, y)]; }
    const float* at(int x, int y) const { return &_pixels[index(x, y)]; }
    std::vector<float>& pixels() { return _pixels; }
    const std::vector<float>& pixels() const { return _pixels; }

  private:
    std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                static_cast<std::size_t>(x)) *
               4;
    }

    int _width = 0;
    int _height = 0;
    std::vector<float> _pixels;
};

}  // namespace ofxhost
