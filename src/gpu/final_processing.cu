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

    // The CPU's rows: the same arithmetic, with the region's bounds taken
    // once per row instead of once per pixel, so the loop vectorises.
    static void rows(int first, int end, float* output, std::ptrdiff_t outputPitch,
                     const float* source, std::ptrdiff_t sourcePitch, FrameRegion region,
                     const SystemParameters& params) {
        const float blend = params.blend;
        const float rest = 1.0f - blend;
        const int last = end < region.height ? end : region.height;
        for (int y = first; y < last; ++y) {
            const int row = region.y + y;
            float* effect = gpu::pixelAddress(output, outputPitch, region.x, row);
            const float* original = gpu::pixelAddress(source, sourcePitch, region.x, row);
            for (int i = 0; i < 4 * region.width; i += 4) {
                effect[i] = fmaf(blend, effect[i], rest * original[i]);
                effect[i + 1] = fmaf(blend, effect[i + 1], rest * original[i + 1]);
                effect[i + 2] = fmaf(blend, effect[i + 2], rest * original[i + 2]);
            }
        }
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
