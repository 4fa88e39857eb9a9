#pragma once

// Written as the README's authoring section shows it.
#include "effect_parameters.h"
#include "gpu/EffectKernel.h"

struct tinted_boxKernel {
    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        const int radius = c.param<param::radius>();
        gpu::Float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                sum += c.samplePixel(c.working, c.x + dx, c.y + dy);
            }
        }
        const float side = 2.0f * radius + 1.0f;
        const gpu::Float3 tint = c.param<param::tint>();
        const gpu::Float4 blurred = sum / (side * side);
        return gpu::mix(blurred, gpu::Float4{tint.x, tint.y, tint.z, blurred.w},
                        c.param<param::amount>());
    }
};
