#pragma once

#include "gpu/DeviceApi.h"
#include "gpu/EffectParameters.h"
#include "gpu/GpuTypes.h"
#include "gpu/KernelAttributes.h"
#include "gpu/KernelParameters.h"

// What a kernel's per-pixel function gets when it is written as
//
//     GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c);
//
// the pixel it computes (inside the frame: the framework checks the bounds)
// and the pass's records; the framework writes the returned value to the
// pixel. Kernels name only what they use.
namespace gpu {

struct PixelContext {
    int x;
    int y;
    const SystemParameters& system;
    const PipelineParameters& pipeline;
    // The image this pass works on: the previous pass's result, or the one
    // the framework picked for the first pass of a run.
    TextureObject working;
    const SourceConnections& sources;
    const AnimatedParameters& parameters;
    const BundledResources& resources;

    // The frame size in pixels.
    GPU_HOST_DEVICE GPU_INLINE int width() const { return system.width; }
    GPU_HOST_DEVICE GPU_INLINE int height() const { return system.height; }

    // This pixel's centre in normalised coordinates (0 to 1 across the frame).
    GPU_HOST_DEVICE GPU_INLINE float u() const {
        return (static_cast<float>(x) + 0.5f) / static_cast<float>(system.width);
    }
    GPU_HOST_DEVICE GPU_INLINE float v() const {
        return (static_cast<float>(y) + 0.5f) / static_cast<float>(system.height);
    }

    // The texture of source `index` (the definition's inputs first, in
    // order); 0 when there is none.
    GPU_HOST_DEVICE GPU_INLINE TextureObject source(int index) const {
        return index >= 0 && index < sources.count ? sources.sources[index].texture : 0;
    }

    // The value of parameter `P` (a type of namespace `param`).
    template <class P>
    GPU_HOST_DEVICE GPU_INLINE typename P::type param() const {
        return P::read(parameters);
    }

    // `texture` at normalised coordinates.
    GPU_HOST_DEVICE GPU_INLINE Float4 sample(TextureObject texture, float su, float sv) const {
        return sampleTexture(texture, su, sv);
    }

    // `texture` (frame-sized) at pixel coordinates: whole numbers are pixel
    // centres, so samplePixel(t, x, y) reads this pixel exactly.
    GPU_HOST_DEVICE GPU_INLINE Float4 samplePixel(TextureObject texture, float px, float py) const {
        return sampleTexture(texture, (px + 0.5f) / static_cast<float>(system.width),
                             (py + 0.5f) / static_cast<float>(system.height));
    }

    // The working image at this pixel.
    GPU_HOST_DEVICE GPU_INLINE Float4 workingPixel() const { return sample(working, u(), v()); }
};

}  // namespace gpu
