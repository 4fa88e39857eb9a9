#pragma once

#include "effect_parameters.h"
#include "gpu/EffectKernel.h"

// Process "threshold": what of each component lies above the threshold, the
// light that will glow. Its working image is the source.
struct glow_thresholdKernel {
    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        const gpu::Float4 source = c.workingPixel();
        const float threshold = c.param<param::threshold>();
        const float r = source.x - threshold;
        const float g = source.y - threshold;
        const float b = source.z - threshold;
        return gpu::Float4{r > 0.0f ? r : 0.0f, g > 0.0f ? g : 0.0f, b > 0.0f ? b : 0.0f, 1.0f};
    }
};
