#include <cmath>

#include "gpu/DeviceApi.h"
#include "gpu/KernelLaunch.h"
#include "gpu/final_processing.h"

namespace {

struct applyFinalProcessingKernel {
    GPU_HOST_DEVICE static void pixel(int x, int y, float* output, std::ptrdiff_t outputPitch,
                                      const float* source, std::ptrdiff_t sourcePitch,
                                      FrameRegion region, const SystemParameters& params) {
        if (x >= region.width || y >= region.height) {
            return;
        }
        const int column = region.x + x;
        const int row = region.y + y;
        const gpu::Float4 effect = gpu::loadPixel(output, outputPitch, column, row);
        const gpu::Float4 original = gpu::loadPixel(source, sourcePitch, column, row);
        const float blend = params.blend;
        const float rest = 1.0f - blend;
        const gpu::Float4 result{fmaf(blend, effect.x, rest * original.x),
                                 fmaf(blend, effect.y, rest * original.y),
                                 fmaf(blend, effect.z, rest * original.z), effect.w};
        gpu::storePixel(output, outputPitch, column, row, result);
    }
};

}  // namespace

void launchFinalProcessing(const gpu::Stream& stream, float* output, std::ptrdiff_t outputPitch,
                           const float* source, std::ptrdiff_t sourcePitch,
                           const FrameRegion& region, const SystemParameters& params) {
    gpu::launchKernel<applyFinalProcessingKernel>(stream, gpu::gridFor(region.width, region.height),
                                                  output, outputPitch, source, sourcePitch, region,
                                                  params);
}
