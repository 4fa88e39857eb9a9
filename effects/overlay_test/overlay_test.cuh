#pragma once

#include "effect_parameters.h"
#include "gpu/EffectKernel.h"

// The Overlay Test kernel: a soft-edged, semi-transparent coloured ellipse
// over source 0. Positions are centred on the frame with x in units of the
// frame height, so the ellipse is round in pixels whatever the frame's
// shape. Every pass draws over source 0 again; repeated executions do not
// accumulate.
struct overlay_testKernel {
    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        const float u = c.u();
        const float v = c.v();
        const gpu::Float4 source = c.sample(c.source(0), u, v);

        const float aspect = static_cast<float>(c.width()) / static_cast<float>(c.height());
        const gpu::Float2 center = c.param<param::center>();
        const gpu::Float2 scale = c.param<param::scale>();
        const gpu::Float3 color = c.param<param::color>();
        const float px = (u - 0.5f) * aspect - center.x;
        const float py = (v - 0.5f) - center.y;
        // max and clamp written out: the same results as fmaxf and fminf
        // (NaN gives the bound), without a library call on the CPU.
        const float rx = scale.x > 0.001f ? scale.x : 0.001f;
        const float ry = scale.y > 0.001f ? scale.y : 0.001f;
        const float d = sqrtf((px * px) / (rx * rx) + (py * py) / (ry * ry));

        const float edgeStart = 0.98f;
        const float edgeWidth = 1.02f - 0.98f;
        const float ramp = (d - edgeStart) / edgeWidth;
        const float above = ramp > 0.0f ? ramp : 0.0f;
        const float t = above < 1.0f ? above : 1.0f;
        const float smooth = t * t * (3.0f - 2.0f * t);
        const float alpha = c.param<param::opacity>() * (1.0f - smooth);

        // Where the ellipse does not reach, the source passes unchanged: the
        // mix would turn an infinite source into NaN (infinity x 0).
        if (alpha == 0.0f) {
            return source;
        }
        return gpu::Float4{fmaf(color.x - source.x, alpha, source.x),
                           fmaf(color.y - source.y, alpha, source.y),
                           fmaf(color.z - source.z, alpha, source.z), source.w};
    }
};
