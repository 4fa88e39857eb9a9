#pragma once

#include <string>

#include "gpu/Device.h"
#include "ofx/support/ActionArguments.h"

namespace gpu {

// Where a frame renders, decided once from the host's render switches and
// handed down: the stream its work is queued on, the platform name its
// kernels are chosen by, and whether the kernel passes run at all (the
// plug-in advertises neither OpenCL nor Metal, so a host that enables one
// gets no passes; without a GPU path the CPU back-end runs the CUDA
// kernels, compiled for the host).
struct FrameBackEnd {
    enum class Passes { Run, RefusedOpenCl, Skipped };

    Stream stream;
    std::string kernelPlatform;
    Passes passes = Passes::Run;
};

// Throws std::runtime_error when the host enables CUDA rendering in a
// build without the CUDA back-end.
FrameBackEnd chooseFrameBackEnd(const OFX::RenderArguments& args);

}  // namespace gpu
