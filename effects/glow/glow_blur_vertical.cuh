#pragma once

#include "../gaussian_blur/gaussian_line.h"
#include "effect_parameters.h"

// Process "blur", second pass: the first pass's result blurred up the
// columns.
struct glow_blur_verticalKernel {
    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        return gallery::gaussianLine(c, c.working, 0, 1, c.param<param::radius>(),
                                     c.param<param::sigma>());
    }
};
