#pragma once

#include <type_traits>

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

namespace detail {

// A kernel may also give the CPU whole rows,
//
//     static void rows(int first, int end, arguments...);
//
// the same arithmetic as its per-pixel function for rows [first, end) of
// the grid (the rows below the frame and the columns right of it included,
// where the per-pixel function returns at once), written as a loop over a
// row the compiler vectorises.
template <class Kernel, class = void>
struct HasRows : std::false_type {};

template <class Kernel>
struct HasRows<Kernel, std::void_t<decltype(&Kernel::rows)>> : std::true_type {};

// Rows [first, end) of a grid `width` threads wide: the kernel's rows, or its
// per-pixel function for every thread.
template <class Kernel, class... Arguments>
GPU_INLINE void runRows(int first, int end, int width, const Arguments&... arguments) {
    if constexpr (HasRows<Kernel>::value) {
        Kernel::rows(first, end, arguments...);
    } else {
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < width; ++x) {
                Kernel::pixel(x, y, arguments...);
            }
        }
    }
}

// The rows built twice: for CPUs with AVX2 and FMA, where a kernel's fused
// multiply-adds are single instructions instead of library calls (the
// results are the same: both round once), and for any x86-64. Both take
// the whole kernel inline (flatten), so the FMA build covers it. The records
// come by value: copies of the band's own, which no surface write can
// alias, so the compiler hoists what a kernel derives from them out of the
// pixel loop.
template <class Kernel, class... Arguments>
__attribute__((target("avx2,fma"), flatten)) void pixelRowsWithFma(int first, int end, int width,
                                                                   Arguments... arguments) {
    runRows<Kernel>(first, end, width, arguments...);
}

template <class Kernel, class... Arguments>
__attribute__((flatten)) void pixelRows(int first, int end, int width, Arguments... arguments) {
    runRows<Kernel>(first, end, width, arguments...);
}

}  // namespace detail

#if defined(__CUDACC__)
template <class Kernel, class... Arguments>
__global__ void kernelEntry(Arguments... arguments) {
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    Kernel::pixel(x, y, arguments...);
}
#endif

// The CPU back-end's part of launchKernel.
template <class Kernel, class... Arguments>
void launchOnCpu(cpu::CpuDevice& device, LaunchGrid grid, const Arguments&... arguments) {
    const int width = grid.blocksX * kBlockSize;
    if (device.hasFma()) {
        device.launch(grid.blocksY * kBlockSize, [&](int first, int end) {
            detail::pixelRowsWithFma<Kernel>(first, end, width, arguments...);
        });
    } else {
        device.launch(grid.blocksY * kBlockSize, [&](int first, int end) {
            detail::pixelRows<Kernel>(first, end, width, arguments...);
        });
    }
}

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
    launchOnCpu<Kernel>(*static_cast<cpu::CpuDevice*>(stream.device), grid, arguments...);
}

}  // namespace gpu
