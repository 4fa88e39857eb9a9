#pragma once

#include "gpu/EffectKernel.h"

// The Overlay Test kernel: a soft-edged, semi-transparent coloured ellipse
// over source 0. Positions are centred on the frame with x in units of the
// frame height, so the ellipse is round in pixels whatever the frame's
// shape. Every pass draws over source 0 again; repeated executions do not
// accumulate.
struct overlay_testKernel {
    // Parameter slots of this effect's definition.
    static constexpr int OPACITY_SLOT = 3;
    static constexpr int CENTER_SLOT = 0;
    static constexpr int SCALE_SLOT = 7;
    static constexpr int COLOR_SLOT = 0;

    GPU_HOST_DEVICE static void pixel(int x, int y, const SystemParameters& system,
                                      const PipelineParameters&, gpu::TextureObject,
                                      const SourceConnections& sources, gpu::SurfaceObject output,
                                      const AnimatedParameters& params, const BundledResources&) {
        if (x >= system.width || y >= system.height) {
            return;
        }
        const float width = static_cast<float>(system.width);
        const float height = static_cast<float>(system.height);
        const float u = (static_cast<float>(x) + 0.5f) / width;
        const float v = (static_cast<float>(y) + 0.5f) / height;
        const gpu::Float4 source =
            gpu::sampleTexture(sources.count > 0 ? sources.sources[0].texture : 0, u, v);

        const float aspect = width / height;
        const float* center = params.vec2Values[CENTER_SLOT];
        const float* scale = params.vec2Values[SCALE_SLOT];
        const float* color = params.colorValues[COLOR_SLOT];
        const float px = (u - 0.5f) * aspect - center[0];
        const float py = (v - 0.5f) - center[1];
        // max and clamp written out: the same results as fmaxf and fminf
        // (NaN gives the bound), without a library call on the CPU.
        const float rx = scale[0] > 0.001f ? scale[0] : 0.001f;
        const float ry = scale[1] > 0.001f ? scale[1] : 0.001f;
        const float d = sqrtf((px * px) / (rx * rx) + (py * py) / (ry * ry));

        const float edgeStart = 0.98f;
        const float edgeWidth = 1.02f - 0.98f;
        const float ramp = (d - edgeStart) / edgeWidth;
        const float above = ramp > 0.0f ? ramp : 0.0f;
        const float t = above < 1.0f ? above : 1.0f;
        const float smooth = t * t * (3.0f - 2.0f * t);
        const float alpha = params.floatValues[OPACITY_SLOT] * (1.0f - smooth);

        // Where the ellipse does not reach, the source passes unchanged: the
        // mix would turn an infinite source into NaN (infinity x 0).
        const gpu::Float4 result =
            alpha == 0.0f ? source
                          : gpu::Float4{fmaf(color[0] - source.x, alpha, source.x),
                                        fmaf(color[1] - source.y, alpha, source.y),
                                        fmaf(color[2] - source.z, alpha, source.z), source.w};
        gpu::writeSurface(result, output, x * static_cast<int>(sizeof(gpu::Float4)), y);
    }
};
