#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>

#include "gpu/GpuTypes.h"
#include "gpu/KernelAttributes.h"

namespace gpu::cpu {

// The flag of the launch the calling thread works for: a surface access
// outside its array sets it and the launch reports the fault, as CUDA's
// trapping boundary mode does. Null outside a launch.
inline std::atomic<bool>*& currentLaunchFault() {
    thread_local std::atomic<bool>* fault = nullptr;
    return fault;
}

// A surface object of the CPU back-end: byte-addressed access to the texels
// of an array or of pitched memory (rows `pitch` bytes apart, negative for
// bottom-up rows). Accesses outside its width x height texels touch nothing
// and fault the launch.
class CpuSurface {
  public:
    CpuSurface(unsigned char* firstRow, std::ptrdiff_t pitch, int width, int height)
        : _firstRow(firstRow), _pitch(pitch), _width(width), _height(height) {}

    GPU_INLINE void write(const Float4& value, int xBytes, int y) const {
        if (unsigned char* target = at(xBytes, y)) {
            std::memcpy(target, &value, sizeof(Float4));
        }
    }

    // Whether a width x height frame of texels lies inside: writes to its
    // pixels can then go without a check (storeInside).
    bool covers(int width, int height) const { return width <= _width && height <= _height; }

    // Texel (x, y), which the caller knows to be inside.
    GPU_INLINE void storeInside(const Float4& value, int x, int y) const {
        std::memcpy(
            _firstRow + static_cast<std::ptrdiff_t>(y) * _pitch +
                static_cast<std::ptrdiff_t>(x) * static_cast<std::ptrdiff_t>(sizeof(Float4)),
            &value, sizeof(Float4));
    }

    GPU_INLINE Float4 read(int xBytes, int y) const {
        const unsigned char* source = at(xBytes, y);
        if (source == nullptr) {
            return Float4{0.0f, 0.0f, 0.0f, 0.0f};
        }
        Float4 value;
        std::memcpy(&value, source, sizeof(Float4));
        return value;
    }

  private:
    // Memory may be a host image's, aligned to no more than a float.
    GPU_INLINE unsigned char* at(int xBytes, int y) const {
        constexpr int kTexelBytes = static_cast<int>(sizeof(Float4));
        if (xBytes < 0 || y < 0 || y >= _height || xBytes % kTexelBytes != 0 ||
            xBytes / kTexelBytes >= _width) {
            if (std::atomic<bool>* fault = currentLaunchFault()) {
                fault->store(true, std::memory_order_relaxed);
            }
            return nullptr;
        }
        return _firstRow + static_cast<std::ptrdiff_t>(y) * _pitch + xBytes;
    }

    unsigned char* _firstRow;
    std::ptrdiff_t _pitch;
    int _width;
    int _height;
};

}  // namespace gpu::cpu
