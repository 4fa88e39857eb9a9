#pragma once

#include "effect_parameters.h"
#include "gaussian_line.h"

// First pass: blurs the source (the first pass's working image) along the
// rows.
struct blur_horizontalKernel {
    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        return gallery::gaussianLine(c, c.working, 1, 0, c.param<param::radius>(),
                                     c.param<param::sigma>());
    }
};
