#pragma once

#include <map>
#include <optional>
#include <string>

#include "gpu/Device.h"
#include "gpu/DeviceObjects.h"
#include "ofx/api/ofx_core.h"

// Where an input's pixels lie for the kernels, which address every input like
// the output: pixel (x, y) of the output frame is at `pixels` plus y rows of
// `rowBytes` and x pixels.
struct PlacedPixels {
    const float* pixels = nullptr;
    int rowBytes = 0;
};

// Input images placed on the output's pixel grid, as OFX lines images up:
// pixel (x, y) of an input is pixel (x, y) of the output, whatever bounds
// the host gave each. An input that covers the output is read where it lies;
// one that does not is copied into a frame-sized buffer on the device,
// transparent black where the input has no pixels, kept per input while
// the bounds stay the same. The buffers are released by release() or with
// the object.
class PlacedInputs {
  public:
    // The input `name` (its first pixel, row bytes and bounds; its pixels in
    // device memory or not) on the grid of the output's bounds `frame`.
    // Nothing, with the reason logged, when the device fails a copy.
    std::optional<PlacedPixels> place(gpu::Device& device, const std::string& name,
                                      const float* pixels, int rowBytes, const OfxRectI& bounds,
                                      const OfxRectI& frame, bool deviceMemory);
    void release();

  private:
    struct Copy {
        gpu::Device* device = nullptr;
        gpu::UniqueBuffer buffer;
        OfxRectI bounds{0, 0, 0, 0};
        OfxRectI frame{0, 0, 0, 0};
    };

    // The cleared copy for these bounds; null when it cannot be made.
    const Copy* copyFor(gpu::Device& device, const std::string& name, const OfxRectI& bounds,
                        const OfxRectI& frame);

    std::map<std::string, Copy> _copies;
};
