#pragma once

#include "gpu/KernelLaunch.h"
#include "gpu/KernelRegistry.h"
#include "probe.cuh"

// What the launchers of the probe kernels share. Every probe definition
// declares the inputs "Plate" and "Layer", in this order, so the sources
// are: Plate 0, Layer 1, "effectOutput" 2 and "pipelineOutput_<p>" 3 + p.
namespace probe {

constexpr int PLATE_SOURCE = 0;
constexpr int EFFECT_OUTPUT_SOURCE = 2;
constexpr int FIRST_PIPELINE_SOURCE = 3;

// The image a pass works on: the previous pass's result; for the first pass
// of a run, this pipeline's previous run, else the previous pipeline's
// result, else the previous effect execution's, else the plate.
inline gpu::TextureObject workingImage(const SystemParameters& system,
                                       const SourceConnections& sources,
                                       gpu::TextureObject inputTexture) {
    if (inputTexture != 0) {
        return inputTexture;
    }
    int index = PLATE_SOURCE;
    if (system.currentProcessExecution >= 1) {
        index = FIRST_PIPELINE_SOURCE + system.currentPipeline;
    } else if (system.currentPipeline > 0) {
        index = FIRST_PIPELINE_SOURCE + system.currentPipeline - 1;
    } else if (system.currentPipelineExecution >= 1) {
        index = EFFECT_OUTPUT_SOURCE;
    }
    return index < sources.count ? sources.sources[index].texture : 0;
}

// One pass of the probe kernel with the kernel id `id`.
inline void launch(int id, const gpu::Stream& stream, const SystemParameters& system,
                   const SourceConnections& sources, const AnimatedParameters& params,
                   const BundledResources& resources, gpu::TextureObject inputTexture,
                   gpu::SurfaceObject outputSurface) {
    gpu::launchKernel<ProbeKernel>(stream, gpu::gridFor(system.width, system.height), id, system,
                                   workingImage(system, sources, inputTexture), sources,
                                   outputSurface, params, resources);
}

}  // namespace probe
