#pragma once

#include "effect_parameters.h"
#include "gaussian_line.h"

// Second pass: blurs the first pass's result (its working image) up the
// columns.
struct blur_verticalKernel {
    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        return gallery::gaussianLine(c, c.working, 0, 1, c.param<param::radius>(),
                                     c.param<param::sigma>());
    }
};
