#pragma once

#include <atomic>

#include "gpu/GpuTypes.h"
#include "gpu/cpu/CpuArray.h"

namespace gpu::cpu {

// The flag of the launch the calling thread works for: a surface access
// outside its array sets it and the launch reports the fault, as CUDA's
// trapping boundary mode does. Null outside a launch.
inline std::atomic<bool>*& currentLaunchFault() {
    thread_local std::atomic<bool>* fault = nullptr;
    return fault;
}

// A surface object of the CPU back-end: byte-addressed access to an array's
// texels. Accesses outside the array touch nothing and fault the launch.
class CpuSurface {
  public:
    explicit CpuSurface(DeviceArray& array) : _array(array) {}

    DeviceArray& array() const { return _array; }

    void write(const Float4& value, int xBytes, int y) const {
        if (Float4* target = at(xBytes, y)) {
            *target = value;
        }
    }

    Float4 read(int xBytes, int y) const {
        const Float4* source = at(xBytes, y);
        return source != nullptr ? *source : Float4{0.0f, 0.0f, 0.0f, 0.0f};
    }

  private:
    Float4* at(int xBytes, int y) const {
        constexpr int kTexelBytes = static_cast<int>(sizeof(Float4));
        if (xBytes < 0 || y < 0 || y >= _array.height || xBytes % kTexelBytes != 0 ||
            xBytes / kTexelBytes >= _array.width) {
            if (std::atomic<bool>* fault = currentLaunchFault()) {
                fault->store(true, std::memory_order_relaxed);
            }
            return nullptr;
        }
        return &_array.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_array.width) +
                              static_cast<std::size_t>(xBytes / kTexelBytes)];
    }

    DeviceArray& _array;
};

}  // namespace gpu::cpu
