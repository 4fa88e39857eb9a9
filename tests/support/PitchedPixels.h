#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <vector>

#include "gpu/GpuTypes.h"

// Float4 pixels in rows of any layout a host hands over: packed, padded, or
// bottom-up (the first row last in memory, a negative pitch). Every byte
// that is not a pixel (row padding and a guard row before and after the
// image) holds a guard pattern, so that a write outside the pixels shows.
class PitchedPixels {
  public:
    enum class Layout { Packed, Padded, BottomUp };
    static constexpr unsigned char kGuard = 0xA5;
    static constexpr std::size_t kTexelBytes = sizeof(gpu::Float4);

    // Padded and bottom-up rows end in `padBytes` bytes of padding.
    PitchedPixels(int width, int height, Layout layout, std::size_t padBytes = 48)
        : _width(width),
          _height(height),
          _layout(layout),
          _stride(static_cast<std::size_t>(width) * kTexelBytes +
                  (layout == Layout::Packed ? 0 : padBytes)),
          _storage(_stride * static_cast<std::size_t>(height + 2), kGuard) {}

    int width() const { return _width; }
    int height() const { return _height; }
    std::size_t rowBytes() const { return static_cast<std::size_t>(_width) * kTexelBytes; }
    // The first row's first pixel and the signed distance between rows.
    float* firstRow() { return reinterpret_cast<float*>(rowStart(0)); }
    const float* firstRow() const { return reinterpret_cast<const float*>(rowStart(0)); }
    std::ptrdiff_t pitch() const {
        const auto stride = static_cast<std::ptrdiff_t>(_stride);
        return _layout == Layout::BottomUp ? -stride : stride;
    }

    gpu::Float4 at(int x, int y) const {
        gpu::Float4 pixel;
        std::memcpy(&pixel, rowStart(y) + static_cast<std::size_t>(x) * kTexelBytes, kTexelBytes);
        return pixel;
    }
    void set(int x, int y, const gpu::Float4& pixel) {
        std::memcpy(rowStart(y) + static_cast<std::size_t>(x) * kTexelBytes, &pixel, kTexelBytes);
    }
    template <class Fill>
    void fill(Fill pixelAt) {
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                set(x, y, pixelAt(x, y));
            }
        }
    }

    // Whether every byte outside the pixels still holds the guard pattern.
    bool guardsIntact() const {
        std::vector<unsigned char> outside = _storage;
        for (int y = 0; y < _height; ++y) {
            const std::size_t start = static_cast<std::size_t>(rowStart(y) - _storage.data());
            std::memset(outside.data() + start, kGuard, rowBytes());
        }
        for (const unsigned char byte : outside) {
            if (byte != kGuard) {
                return false;
            }
        }
        return true;
    }

  private:
    // Row y of the image; slot 0 of the storage is the guard row before it.
    unsigned char* rowStart(int y) {
        return const_cast<unsigned char*>(static_cast<const PitchedPixels*>(this)->rowStart(y));
    }
    const unsigned char* rowStart(int y) const {
        const int slot = _layout == Layout::BottomUp ? _height - y : y + 1;
        return _storage.data() + static_cast<std::size_t>(slot) * _stride;
    }

    int _width;
    int _height;
    Layout _layout;
    std::size_t _stride;
    std::vector<unsigned char> _storage;
};

inline std::ostream& operator<<(std::ostream& out, PitchedPixels::Layout layout) {
    switch (layout) {
        case PitchedPixels::Layout::Packed:
            return out << "Packed";
        case PitchedPixels::Layout::Padded:
            return out << "Padded";
        case PitchedPixels::Layout::BottomUp:
            return out << "BottomUp";
    }
    return out;
}
