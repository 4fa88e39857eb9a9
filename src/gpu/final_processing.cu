#include <cmath>

#include "gpu/DeviceApi.h"
#include "gpu/KernelLaunch.h"
#include "gpu/final_processing.h"

namespace {

struct applyFinalProcessingKernel {
    GPU_HOST_DEVICE static void pixel(int x, int y, gpu::SurfaceObject outputSurface,
                                      gpu::SurfaceObject sourceSurface,
                                      const SystemParameters& params) {
        if (x >= params.width || y >= params.height) {
            return;
        }
        const int column = x * static_cast<int>(sizeof(gpu::Float4));
        const gpu::Float4 effect = gpu::readSurface(outputSurface, column, y);
        gpu::Float4 result = effect;
        const float blend = params.blend;
        if (blend < 1.0f && sourceSurface != 0) {
            const gpu::Float4 source = gpu::readSurface(sourceSurface, column, y);
            const float rest = 1.0f - blend;
            result.x = fmaf(blend, effect.x, rest * source.x);
            result.y = fmaf(blend, effect.y, rest * source.y);
            result.z = fmaf(blend, effect.z, rest * source.z);
        }
        result.w = effect.w;
        gpu::writeSurface(result, outputSurface, column, y);
    }
};

}  // namespace

void launchFinalProcessing(const gpu::Stream& stream, gpu::SurfaceObject outputSurface,
                           gpu::SurfaceObject sourceSurface, const SystemParameters& params) {
    gpu::launchKernel<applyFinalProcessingKernel>(stream, gpu::gridFor(params.width, params.height),
                                                  outputSurface, sourceSurface, params);
}
