#pragma once

#include <memory>

#include "gpu/Device.h"
#include "gpu/GpuTypes.h"

namespace gpu {

// The CPU back-end's array: width x height texels, rows packed, the first
// row at the start.
struct DeviceArray {
    DeviceArray(int width, int height, bool surfaceLoadStore)
        : width(width),
          height(height),
          surfaceLoadStore(surfaceLoadStore),
          texels(new Float4[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]) {}

    const int width;
    const int height;
    const bool surfaceLoadStore;
    const std::unique_ptr<Float4[]> texels;
};

}  // namespace gpu
