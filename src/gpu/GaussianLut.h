#pragma once

#include "gpu/KernelAttributes.h"

// A Gaussian falloff for effect kernels: entry i is exp(-(6i / 255)^2), so
// the table spans 0 to 6 standard units; entries from 186 on are 0. GPU code
// reads the copy in device memory, CPU-back-end code the host copy.
namespace gpu {

constexpr int GAUSSIAN_LUT_SIZE = 256;

#if defined(__CUDACC__)
__device__ const float GAUSSIAN_LUT[GAUSSIAN_LUT_SIZE] = {
#include "gpu/GaussianLutValues.inc"
};
#endif

const float GAUSSIAN_LUT_HOST[GAUSSIAN_LUT_SIZE] = {
#include "gpu/GaussianLutValues.inc"
};

// Entry `index` (0 .. 255) of the table.
GPU_HOST_DEVICE inline float gaussianLut(int index) {
#if defined(__CUDA_ARCH__)
    return GAUSSIAN_LUT[index];
#else
    return GAUSSIAN_LUT_HOST[index];
#endif
}

}  // namespace gpu
