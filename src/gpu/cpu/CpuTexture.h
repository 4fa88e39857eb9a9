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
// filtering weighs the two texels around the sample point on each axis by
// a fraction held, as CUDA's texture hardware holds it, in 9-bit fixed point
// with 8 fractional bits; the address mode decides what texels outside the
// image are.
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
            return fetch(address(floorIndex(x), _width, _description.addressModeX),
                         address(floorIndex(y), _height, _description.addressModeY));
        }
        const Taps across = taps(x - 0.5f, _width, _description.addressModeX);
        const Taps down = taps(y - 0.5f, _height, _description.addressModeY);
        // A texel-centre sample (and any whose fractions round to whole
        // texels) reads one texel, which it returns unchanged.
        if (across.count == 1 && down.count == 1) {
            return fetch(across.index[0], down.index[0]);
        }
        // Only texels of weight above 0 are read: 0 x infinity would be NaN.
        Float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
        bool first = true;
        for (int r = 0; r < down.count; ++r) {
            for (int c = 0; c < across.count; ++c) {
                const float weight = across.weight[c] * down.weight[r];
                const Float4 t = fetch(across.index[c], down.index[r]);
                if (first) {
                    sum = Float4{weight * t.x, weight * t.y, weight * t.z, weight * t.w};
                    first = false;
                } else {
                    sum.x += weight * t.x;
                    sum.y += weight * t.y;
                    sum.z += weight * t.z;
                    sum.w += weight * t.w;
                }
            }
        }
        return sum;
    }

    int width() const { return _width; }
    int height() const { return _height; }

  private:
    // The fraction `fraction` (0 <= fraction < 1, or NaN) in the filter's
    // fixed point: a whole number of 256ths from 0 to 256.
    //
    // CUDA's programming guide gives linear filtering as
    // (1 - a) T[i] + a T[i + 1] with a "stored in 9-bit fixed point format
    // with 8 bits of fractional value", so that 1.0 is exact. A ninth bit for
    // 1.0 is only needed when the fraction is rounded to the nearest 256th
    // (truncation never reaches 1), so the fraction is rounded to nearest.
    // The guide does not say which way a tie (an odd number of 512ths) goes;
    // ties go to even here, as float arithmetic rounds. Rounding to nearest
    // is what makes a sample at a texel centre exact: u = (i + 0.5) / n,
    // scaled back, misses the centre by float rounding only (at most 1/512
    // of a texel up to 32768 texels a side, a tie that goes to the centre),
    // and the fraction rounds to 0 or 1.
    static int fixedFraction(float fraction) {
        if (!(fraction > 0.0f)) {
            return 0;
        }
        // Adding 1.5 x 2^23 leaves no fractional bits: the sum is rounded to
        // a whole number, to nearest and ties to even.
        constexpr float kRoundToWhole = 12582912.0f;
        const float scaled = fraction * 256.0f;
        return static_cast<int>((scaled + kRoundToWhole) - kRoundToWhole);
    }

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

    // The texels a linear filter reads along one axis (one where the other
    // would weigh 0 or is the same texel) and their weights.
    struct Taps {
        int index[2];
        float weight[2];
        int count;
    };

    static Taps taps(float coordinate, int n, AddressMode mode) {
        const float whole = std::floor(coordinate);
        const int i = toIndex(whole);
        const int fraction = fixedFraction(coordinate - whole);
        const int left = address(i, n, mode);
        if (fraction == 0) {
            return Taps{{left, left}, {1.0f, 0.0f}, 1};
        }
        const int right = address(i + 1, n, mode);
        if (fraction == 256 || right == left) {
            return Taps{{right, right}, {1.0f, 0.0f}, 1};
        }
        constexpr float kStep = 1.0f / 256.0f;
        return Taps{
            {left, right},
            {static_cast<float>(256 - fraction) * kStep, static_cast<float>(fraction) * kStep},
            2};
    }

    // The texel at an addressed column and row; -1 (border addressing) reads
    // transparent black.
    GPU_INLINE Float4 fetch(int column, int row) const {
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
