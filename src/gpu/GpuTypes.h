#pragma once

#include <cstdint>

// Plain types shared by host code and kernels, by both compilers.
namespace gpu {

// Texture and surface objects as the CUDA runtime issues them: 64-bit
// handles, 0 meaning none. The CPU back-end issues its own.
using TextureObject = std::uint64_t;
using SurfaceObject = std::uint64_t;

// One RGBA pixel of 32-bit floats, laid out like CUDA's float4.
struct alignas(16) Float4 {
    float x;
    float y;
    float z;
    float w;
};

}  // namespace gpu
