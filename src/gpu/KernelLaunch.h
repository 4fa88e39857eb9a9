#pragma once

#include "gpu/Device.h"
#include "gpu/cpu/CpuDevice.h"
#include "util/Logger.h"

// Launching a kernel written once. A kernel is a type with a static
// per-pixel function `pixel(x, y, arguments...)`, marked GPU_HOST_DEVICE;
// it checks its own bounds, as CUDA kernels do. On a CUDA stream the launch
// is a CUDA grid of 16 x 16 blocks (the translation unit must be compiled by
// nvcc); on the CPU back-end the same function runs for every thread of the
// same grid, in bands of rows on all cores. Launches check nothing: errors
// are left for the caller's getLastError, as with CUDA.
namespace gpu {

constexpr int kBlockSize = 16;

// A grid of 16 x 16 blocks.
struct LaunchGrid {
    int blocksX;
    int blocksY;
};

// The grid that covers width x height threads.
inline LaunchGrid gridFor(int width, int height) {
    return LaunchGrid{(width + kBlockSize - 1) / kBlockSize,
                      (height + kBlockSize - 1) / kBlockSize};
}

#if defined(__CUDACC__)
template <class Kernel, class... Arguments>
__global__ void kernelEntry(Arguments... arguments) {
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    Kernel::pixel(x, y, arguments...);
}
#endif

template <class Kernel, class... Arguments>
void launchKernel(const Stream& stream, LaunchGrid grid, const Arguments&... arguments) {
    if (grid.blocksX <= 0 || grid.blocksY <= 0) {
        return;
    }
    if (stream.device->backend() == Backend::Cuda) {
#if defined(__CUDACC__)
        kernelEntry<Kernel, Arguments...>
            <<<dim3(static_cast<unsigned>(grid.blocksX), static_cast<unsigned>(grid.blocksY)),
               dim3(kBlockSize, kBlockSize), 0, static_cast<cudaStream_t>(stream.native)>>>(
                arguments...);
#else
        Logger::getInstance()->logMessage(LogLevel::Error,
                                          "Kernel not compiled for CUDA; nothing launched");
#endif
        return;
    }
    const int width = grid.blocksX * kBlockSize;
    static_cast<cpu::CpuDevice*>(stream.device)
        ->launch(grid.blocksY * kBlockSize, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                for (int x = 0; x < width; ++x) {
                    Kernel::pixel(x, y, arguments...);
                }
            }
        });
}

}  // namespace gpu
