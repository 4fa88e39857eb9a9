#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>

#include "gpu/Device.h"
#include "gpu/GpuTypes.h"
#include "gpu/KernelAttributes.h"

namespace gpu::cpu {

// A texture object of the CPU back-end: where the texels are and how to
// sample them. Sampling follows CUDA's rules: with normalised coordinates
// texel i covers [i, i + 1) / n and its centre is (i + 0.5) / n; linear
// filtering weighs the four texels around the sample point (exact weights,
// where CUDA's hardware uses 8-bit fractions); the address mode decides
// what texels outside the image are.
class CpuTexture {
  public:
    CpuTexture(const unsigned char* firstRow, std::ptrdiff_t pitch, int width, int height,
               const TextureDesc& description)
        : _firstRow(firstRow),
          _pitch(pitch),
          _width(width),
          _height(height),
          _description(description) {}

    // Inlined into kernels: a call per sample costs more than the sample.
    GPU_INLINE Float4 sample(float u, float v) const {
        float x = u;
        float y = v;
        if (_description.normalizedCoords) {
            x *= static_cast<float>(_width);
            y *= static_cast<float>(_height);
        }
        if (_description.filterMode == FilterMode::Point) {
            return texel(floorIndex(x), floorIndex(y));
        }
        x -= 0.5f;
        y -= 0.5f;
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        const int i = toIndex(fx);
        const int j = toIndex(fy);
        const float a = x - fx;
        const float b = y - fy;
        // At a texel centre the other three weights are zero.
        if (a == 0.0f && b == 0.0f) {
            return texel(i, j);
        }
        const Float4 t00 = texel(i, j);
        const Float4 t10 = texel(i + 1, j);
        const Float4 t01 = texel(i, j + 1);
        const Float4 t11 = texel(i + 1, j + 1);
        const float w00 = (1.0f - a) * (1.0f - b);
        const float w10 = a * (1.0f - b);
        const float w01 = (1.0f - a) * b;
        const float w11 = a * b;
        return Float4{w00 * t00.x + w10 * t10.x + w01 * t01.x + w11 * t11.x,
                      w00 * t00.y + w10 * t10.y + w01 * t01.y + w11 * t11.y,
                      w00 * t00.z + w10 * t10.z + w01 * t01.z + w11 * t11.z,
                      w00 * t00.w + w10 * t10.w + w01 * t01.w + w11 * t11.w};
    }

    int width() const { return _width; }
    int height() const { return _height; }

  private:
    // Far-away coordinates (and NaN) saturate instead of overflowing an int.
    static int toIndex(float floored) {
        constexpr float kLimit = 1 << 30;
        if (!(floored > -kLimit)) {
            return -(1 << 30);
        }
        return floored < kLimit ? static_cast<int>(floored) : (1 << 30);
    }
    static int floorIndex(float coordinate) { return toIndex(std::floor(coordinate)); }

    // The texel index that `i` addresses along an axis of `n` texels, or -1
    // for a texel outside the image under border addressing.
    static int address(int i, int n, AddressMode mode) {
        if (i >= 0 && i < n) {
            return i;
        }
        switch (mode) {
            case AddressMode::Wrap: {
                const int wrapped = i % n;
                return wrapped < 0 ? wrapped + n : wrapped;
            }
            case AddressMode::Mirror: {
                int period = i % (2 * n);
                if (period < 0) {
                    period += 2 * n;
                }
                return period < n ? period : 2 * n - 1 - period;
            }
            case AddressMode::Border:
                return -1;
            case AddressMode::Clamp:
                break;
        }
        return i < 0 ? 0 : n - 1;
    }

    GPU_INLINE Float4 texel(int i, int j) const {
        const int column = address(i, _width, _description.addressModeX);
        const int row = address(j, _height, _description.addressModeY);
        if (column < 0 || row < 0) {
            return Float4{0.0f, 0.0f, 0.0f, 0.0f};
        }
        Float4 value;
        // Host images need not align rows to 16 bytes.
        std::memcpy(
            &value,
            _firstRow + static_cast<std::ptrdiff_t>(row) * _pitch +
                static_cast<std::ptrdiff_t>(column) * static_cast<std::ptrdiff_t>(sizeof(Float4)),
            sizeof(Float4));
        return value;
    }

    const unsigned char* _firstRow;
    std::ptrdiff_t _pitch;
    int _width;
    int _height;
    TextureDesc _description;
};

}  // namespace gpu::cpu
