#include "gpu/FrameBackEnd.h"

#include <stdexcept>

#include "gpu/Devices.h"

namespace gpu {

FrameBackEnd chooseFrameBackEnd(const OFX::RenderArguments& args) {
    FrameBackEnd backEnd;
    if (args.isEnabledCudaRender) {
        Device* cuda = cudaDevice();
        if (cuda == nullptr) {
            throw std::runtime_error(
                "CUDA rendering requested, but this build has no CUDA back-end");
        }
        backEnd.stream = Stream{cuda, args.pCudaStream};
    } else {
        backEnd.stream = Stream{&cpuDevice(), nullptr};
    }
    // Kernels are chosen by the GPU path the host enabled, CUDA first.
    if (args.isEnabledCudaRender) {
        backEnd.kernelPlatform = "cuda";
    } else if (args.isEnabledMetalRender) {
        backEnd.kernelPlatform = "metal";
    } else if (args.isEnabledOpenCLRender) {
        backEnd.kernelPlatform = "opencl";
    } else {
        backEnd.kernelPlatform = "cuda";
    }
    // The passes follow the path the host enabled, OpenCL first.
    if (args.isEnabledOpenCLRender) {
        backEnd.passes = FrameBackEnd::Passes::RefusedOpenCl;
    } else if (!args.isEnabledCudaRender && args.isEnabledMetalRender) {
        backEnd.passes = FrameBackEnd::Passes::Skipped;
    }
    return backEnd;
}

}  // namespace gpu
