#pragma once

#include <cstddef>
#include <type_traits>

#include "gpu/GpuTypes.h"
#include "gpu/KernelAttributes.h"

#if !defined(__CUDA_ARCH__)
#include "gpu/cpu/CpuSurface.h"
#include "gpu/cpu/CpuTexture.h"
#endif

// What kernels use to read textures and read or write surfaces, the same
// for both back-ends: CUDA's texture and surface functions on the GPU, the
// CPU back-end's objects on the host. A 0 handle reads as transparent black
// and writes nothing.
namespace gpu {

GPU_HOST_DEVICE GPU_INLINE Float4 sampleTexture(TextureObject texture, float u, float v) {
#if defined(__CUDA_ARCH__)
    if (texture == 0) {
        return Float4{0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float4 texel = tex2D<float4>(texture, u, v);
    return Float4{texel.x, texel.y, texel.z, texel.w};
#else
    if (texture == 0) {
        return Float4{0.0f, 0.0f, 0.0f, 0.0f};
    }
    return reinterpret_cast<const cpu::CpuTexture*>(texture)->sample(u, v);
#endif
}

// Surfaces are addressed as CUDA's are: x in bytes (16 per texel), y in rows;
// an access outside the array faults the launch.
GPU_HOST_DEVICE GPU_INLINE void writeSurface(const Float4& value, SurfaceObject surface, int xBytes,
                                             int y) {
#if defined(__CUDA_ARCH__)
    surf2Dwrite(make_float4(value.x, value.y, value.z, value.w), surface, xBytes, y,
                cudaBoundaryModeTrap);
#else
    if (surface != 0) {
        reinterpret_cast<const cpu::CpuSurface*>(surface)->write(value, xBytes, y);
    }
#endif
}

// Writes pixel (x, y) of a surface of RGBA float texels.
GPU_HOST_DEVICE GPU_INLINE void writePixel(const Float4& value, SurfaceObject surface, int x,
                                           int y) {
    writeSurface(value, surface, x * static_cast<int>(sizeof(Float4)), y);
}

GPU_HOST_DEVICE GPU_INLINE Float4 readSurface(SurfaceObject surface, int xBytes, int y) {
#if defined(__CUDA_ARCH__)
    float4 texel;
    surf2Dread(&texel, surface, xBytes, y, cudaBoundaryModeTrap);
    return Float4{texel.x, texel.y, texel.z, texel.w};
#else
    if (surface == 0) {
        return Float4{0.0f, 0.0f, 0.0f, 0.0f};
    }
    return reinterpret_cast<const cpu::CpuSurface*>(surface)->read(xBytes, y);
#endif
}

// Pixel (x, y) of pitched linear memory (an image or a buffer): row y lies
// `pitch` bytes (negative for bottom-up rows) after the first row. Rows need
// only float alignment.
template <class Float>
GPU_HOST_DEVICE GPU_INLINE Float* pixelAddress(Float* firstRow, std::ptrdiff_t pitch, int x,
                                               int y) {
    using Byte = std::conditional_t<std::is_const_v<Float>, const unsigned char, unsigned char>;
    return reinterpret_cast<Float*>(reinterpret_cast<Byte*>(firstRow) + y * pitch) +
           4 * static_cast<std::ptrdiff_t>(x);
}

GPU_HOST_DEVICE GPU_INLINE Float4 loadPixel(const float* firstRow, std::ptrdiff_t pitch, int x,
                                            int y) {
    const float* pixel = pixelAddress(firstRow, pitch, x, y);
    return Float4{pixel[0], pixel[1], pixel[2], pixel[3]};
}

GPU_HOST_DEVICE GPU_INLINE void storePixel(float* firstRow, std::ptrdiff_t pitch, int x, int y,
                                           const Float4& value) {
    float* pixel = pixelAddress(firstRow, pitch, x, y);
    pixel[0] = value.x;
    pixel[1] = value.y;
    pixel[2] = value.z;
    pixel[3] = value.w;
}

}  // namespace gpu
