#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "gpu/KernelLaunch.h"
#include "gpu/KernelRegistry.h"
#include "gpu/PixelContext.h"
#include "util/Logger.h"

// The launcher every effect kernel gets from the build: it picks the pass's
// working image, logs it, and runs the kernel over the frame. Kernels are
// written either as
//
//     GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c);
//
// (the framework writes the result), or the long way, as
//
//     GPU_HOST_DEVICE static void pixel(int x, int y, const SystemParameters&,
//         const PipelineParameters&, gpu::TextureObject working,
//         const SourceConnections&, gpu::SurfaceObject output,
//         const AnimatedParameters&, const BundledResources&);
//
// which writes its own output. Either way only pixels inside the frame run.
namespace gpu {

namespace detail {

template <class Kernel, class = void>
struct TakesContext : std::false_type {};

template <class Kernel>
struct TakesContext<Kernel,
                    std::void_t<decltype(Kernel::pixel(std::declval<const PixelContext&>()))>>
    : std::true_type {};

// The per-pixel function the launch runs: the bounds check, then the
// kernel's own function.
template <class Kernel>
struct FramedKernel {
    GPU_HOST_DEVICE static void pixel(int x, int y, const SystemParameters& system,
                                      const PipelineParameters& pipeline, TextureObject working,
                                      const SourceConnections& sources, SurfaceObject output,
                                      const AnimatedParameters& parameters,
                                      const BundledResources& resources) {
        if (x >= system.width || y >= system.height) {
            return;
        }
        if constexpr (TakesContext<Kernel>::value) {
            const PixelContext context{x,       y,       system,     pipeline,
                                       working, sources, parameters, resources};
            writePixel(Kernel::pixel(context), output, x, y);
        } else {
            Kernel::pixel(x, y, system, pipeline, working, sources, output, parameters, resources);
        }
    }
};

#if !defined(__CUDA_ARCH__)
// The CPU's per-pixel function of a kernel that returns its pixel, for an
// output surface that covers the frame: the value is stored without the
// surface's check, as no pixel of the frame can fault.
template <class Kernel>
struct FramedKernelInside {
    static void pixel(int x, int y, const SystemParameters& system,
                      const PipelineParameters& pipeline, TextureObject working,
                      const SourceConnections& sources, SurfaceObject output,
                      const AnimatedParameters& parameters, const BundledResources& resources) {
        if (x >= system.width || y >= system.height) {
            return;
        }
        const PixelContext context{x, y, system, pipeline, working, sources, parameters, resources};
        reinterpret_cast<const cpu::CpuSurface*>(output)->storeInside(Kernel::pixel(context), x, y);
    }
};
#endif

}  // namespace detail

// The image a pass works on: the pass's input when it has one (the previous
// pass's result). For the first pass of a run, with the sources in their
// order (the effect's `inputCount` inputs, "effectOutput", then pipeline
// output p at inputCount + 1 + p): in a repeated run of a pipeline, its own
// previous output; in a repeated effect execution, "effectOutput"; after
// the first pipeline, the previous pipeline's output; else source 0. Sets
// `index` to the source taken (-1: the input, or none).
inline TextureObject workingImage(const SystemParameters& system, const SourceConnections& sources,
                                  TextureObject inputTexture, int inputCount, int& index) {
    index = -1;
    if (inputTexture != 0) {
        return inputTexture;
    }
    const int count = sources.count;
    const int effectOutput = inputCount;
    const int firstPipeline = inputCount + 1;
    if (system.currentProcessExecution >= 1) {
        index = firstPipeline + system.currentPipeline;
    } else if (system.currentPipelineExecution >= 1) {
        index = effectOutput;
    } else if (system.currentPipeline > 0 && firstPipeline + system.currentPipeline - 1 < count) {
        index = firstPipeline + system.currentPipeline - 1;
    } else {
        index = 0;
    }
    if (index >= count) {
        index = -1;
    }
    return index >= 0 ? sources.sources[index].texture : 0;
}

// One pass of `Kernel`, for the launcher call_<stem>_kernel_Pass of an
// effect with `inputCount` inputs.
template <class Kernel>
void launchEffectKernel(const char* stem, int inputCount, const Stream& stream,
                        const SystemParameters& system, const PipelineParameters& pipeline,
                        const SourceConnections& sources, const AnimatedParameters& parameters,
                        const BundledResources& resources, TextureObject inputTexture,
                        SurfaceObject outputSurface) {
    int index = -1;
    const TextureObject working = workingImage(system, sources, inputTexture, inputCount, index);
    std::string handles;
    for (int i = 0; i < sources.count; ++i) {
        handles += (i == 0 ? "" : ", ") + std::to_string(sources.sources[i].texture);
    }
    Logger::getInstance()->logMessage(
        LogLevel::Error, "%s pass %d: working image %llu (source %d), sources [%s]", stem,
        system.currentPass, static_cast<unsigned long long>(working), index, handles.c_str());
    const LaunchGrid grid = gridFor(system.width, system.height);
#if !defined(__CUDA_ARCH__)
    if constexpr (detail::TakesContext<Kernel>::value) {
        const auto* surface = reinterpret_cast<const cpu::CpuSurface*>(outputSurface);
        if (stream.device->backend() == Backend::Cpu && surface != nullptr &&
            surface->covers(system.width, system.height) && grid.blocksX > 0 && grid.blocksY > 0) {
            launchOnCpu<detail::FramedKernelInside<Kernel>>(
                *static_cast<cpu::CpuDevice*>(stream.device), grid, system, pipeline, working,
                sources, outputSurface, parameters, resources);
            return;
        }
    }
#endif
    launchKernel<detail::FramedKernel<Kernel>>(stream, grid, system, pipeline, working, sources,
                                               outputSurface, parameters, resources);
}

}  // namespace gpu
