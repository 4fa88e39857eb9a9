#pragma once

#include "../gaussian_blur/gaussian_line.h"
#include "effect_parameters.h"

// Process "blur", first pass: its working image is the previous process's
// output (pipelineOutput_0, the light above the threshold), blurred along
// the rows.
struct glow_blur_horizontalKernel {
    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        return gallery::gaussianLine(c, c.working, 1, 0, c.param<param::radius>(),
                                     c.param<param::sigma>());
    }
};
