#pragma once

#include <cstddef>

#include "gpu/Device.h"
#include "gpu/KernelParameters.h"

// A rectangle of a frame in pixels, from the frame's first pixel.
struct FrameRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static FrameRegion whole(int width, int height) { return FrameRegion{0, 0, width, height}; }
};

// The global blend as a kernel, in place: every pixel of `region` of the
// output becomes blend x effect + (1 - blend) x source in its colour channels
// and keeps the effect's alpha. Both images are pitched memory of the frame's
// size (pitches in bytes). Errors are left for the stream's getLastError.
void launchFinalProcessing(const gpu::Stream& stream, float* output, std::ptrdiff_t outputPitch,
                           const float* source, std::ptrdiff_t sourcePitch,
                           const FrameRegion& region, const SystemParameters& params);
