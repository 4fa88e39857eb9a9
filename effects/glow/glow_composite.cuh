#pragma once

#include "effect_parameters.h"
#include "gpu/EffectKernel.h"

// Process "composite": the blurred light, tinted and scaled, added over the
// source. The sources are the effect's input, then "effectOutput", then each
// process's output in order, so the blur's output, pipelineOutput_1, is
// source 3.
struct glow_compositeKernel {
    static constexpr int kSource = 0;
    static constexpr int kBlurredLight = 3;

    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        const gpu::Float4 source = c.samplePixel(c.source(kSource), c.x, c.y);
        const gpu::Float4 light = c.samplePixel(c.source(kBlurredLight), c.x, c.y);
        const gpu::Float3 tint = c.param<param::tint>();
        const float intensity = c.param<param::intensity>();
        return gpu::Float4{source.x + light.x * tint.x * intensity,
                           source.y + light.y * tint.y * intensity,
                           source.z + light.z * tint.z * intensity, source.w};
    }
};
