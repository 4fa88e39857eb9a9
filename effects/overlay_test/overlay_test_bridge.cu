#include <string>

#include "gpu/KernelLaunch.h"
#include "gpu/KernelRegistry.h"
#include "overlay_test.cuh"
#include "util/Logger.h"

namespace {

// The image a pass works on when it has no previous pass to read: with the
// source order of this one-input effect ("Source" 0, "effectOutput" 1,
// pipeline output p at 2 + p), this pipeline's previous output, else the
// previous effect execution's, else the previous pipeline's, else the source.
gpu::TextureObject workingImage(const SystemParameters& system, const SourceConnections& sources,
                                gpu::TextureObject inputTexture, int& index) {
    index = -1;
    if (inputTexture != 0) {
        return inputTexture;
    }
    const int count = sources.count;
    if (system.currentProcessExecution >= 1) {
        index = system.currentPipeline + 2 < count ? system.currentPipeline + 2 : -1;
    } else if (system.currentPipelineExecution >= 1) {
        index = count >= 2 ? 1 : -1;
    } else if (system.currentPipeline > 0 && system.currentPipeline + 1 < count) {
        index = system.currentPipeline + 1;
    } else {
        index = count >= 1 ? 0 : -1;
    }
    return index >= 0 ? sources.sources[index].texture : 0;
}

}  // namespace

void call_overlay_test_kernel_Pass(const gpu::Stream& stream, const SystemParameters& system,
                                   const PipelineParameters& pipeline,
                                   const SourceConnections& sources,
                                   const AnimatedParameters& params,
                                   const BundledResources& resources, const char*,
                                   gpu::TextureObject inputTexture,
                                   gpu::SurfaceObject outputSurface) {
    int index = -1;
    const gpu::TextureObject working = workingImage(system, sources, inputTexture, index);
    std::string handles;
    for (int i = 0; i < sources.count; ++i) {
        handles += (i == 0 ? "" : ", ") + std::to_string(sources.sources[i].texture);
    }
    Logger::getInstance()->logMessage(
        LogLevel::Error, "overlay_test pass %d: working image %llu (source %d), sources [%s]",
        system.currentPass, static_cast<unsigned long long>(working), index, handles.c_str());
    gpu::launchKernel<overlay_testKernel>(stream, gpu::gridFor(system.width, system.height), system,
                                          pipeline, working, sources, outputSurface, params,
                                          resources);
}
