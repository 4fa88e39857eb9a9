#pragma once

#include "gpu/EffectKernel.h"

// One direction of a separable Gaussian blur, shared by the Gaussian Blur's
// two passes and the Glow's blur. Taps beyond the frame take the edge pixel:
// the coordinates are clamped, so no read leaves the image on either
// back-end.
namespace gallery {

GPU_HOST_DEVICE GPU_INLINE int clampToFrame(int index, int size) {
    return index < 0 ? 0 : (index >= size ? size - 1 : index);
}

// `image` averaged over the 2 * radius + 1 pixels along (dx, dy) around this
// pixel, weighted by exp(-d^2 / (2 sigma^2)) and normalised to a sum of 1.
// Sigma is held to at least 0.1, where the weights still make sense.
GPU_HOST_DEVICE GPU_INLINE gpu::Float4 gaussianLine(const gpu::PixelContext& c,
                                                    gpu::TextureObject image, int dx, int dy,
                                                    int radius, float sigma) {
    const float width = sigma > 0.1f ? sigma : 0.1f;
    const float falloff = -1.0f / (2.0f * width * width);
    gpu::Float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
    float total = 0.0f;
    for (int d = -radius; d <= radius; ++d) {
        const float weight = expf(static_cast<float>(d * d) * falloff);
        const int x = clampToFrame(c.x + d * dx, c.width());
        const int y = clampToFrame(c.y + d * dy, c.height());
        sum += c.samplePixel(image, static_cast<float>(x), static_cast<float>(y)) * weight;
        total += weight;
    }
    return sum / total;
}

}  // namespace gallery
