#pragma once

#include <cstdint>

#include "gpu/KernelAttributes.h"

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

// A 2D parameter (x, y), and a 3D or colour parameter (x, y, z / r, g, b), as
// kernels read them.
struct Float2 {
    float x;
    float y;
};

struct Float3 {
    float x;
    float y;
    float z;
};

// Component-wise arithmetic, each component rounded once as written.
GPU_HOST_DEVICE GPU_INLINE Float4 operator+(const Float4& a, const Float4& b) {
    return Float4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

GPU_HOST_DEVICE GPU_INLINE Float4 operator-(const Float4& a, const Float4& b) {
    return Float4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

GPU_HOST_DEVICE GPU_INLINE Float4 operator*(const Float4& a, float s) {
    return Float4{a.x * s, a.y * s, a.z * s, a.w * s};
}

GPU_HOST_DEVICE GPU_INLINE Float4 operator*(float s, const Float4& a) {
    return a * s;
}

GPU_HOST_DEVICE GPU_INLINE Float4 operator/(const Float4& a, float s) {
    return Float4{a.x / s, a.y / s, a.z / s, a.w / s};
}

GPU_HOST_DEVICE GPU_INLINE Float4& operator+=(Float4& a, const Float4& b) {
    a = a + b;
    return a;
}

GPU_HOST_DEVICE GPU_INLINE Float4& operator-=(Float4& a, const Float4& b) {
    a = a - b;
    return a;
}

GPU_HOST_DEVICE GPU_INLINE Float4& operator*=(Float4& a, float s) {
    a = a * s;
    return a;
}

// a + (b - a) x t per component (t 0 gives a, 1 gives b).
GPU_HOST_DEVICE GPU_INLINE Float4 lerp(const Float4& a, const Float4& b, float t) {
    return a + (b - a) * t;
}

// The same as lerp, under the shading languages' name.
GPU_HOST_DEVICE GPU_INLINE Float4 mix(const Float4& a, const Float4& b, float t) {
    return lerp(a, b, t);
}

}  // namespace gpu
