#pragma once

#include <cstddef>

#include "gpu/Device.h"
#include "gpu/KernelParameters.h"
#include "gpu/final_processing.h"

// The GPU work of the render buffer manager, as free functions on explicit
// handles, through the facade, so that it runs on either back-end. Each
// function logs its failures with the back-end's error text and releases
// what it made before failing.
namespace RenderBufferManagerCUDA {

// The ping-pong storage of a manager.
struct PingPongBuffers {
    float* bufferA = nullptr;
    float* bufferB = nullptr;
    gpu::TextureObject textureA = 0;
    gpu::TextureObject textureB = 0;
    gpu::SurfaceObject surfaceA = 0;
    gpu::SurfaceObject surfaceB = 0;
    gpu::Array arrayA = nullptr;
    gpu::Array arrayB = nullptr;
};

// Makes two linear buffers and two surface load/store arrays of width x
// height Float4 with a texture and a surface object each. `buffers` is
// written only on success. `dstImgBuffer` and `totalPasses` are only logged.
bool initialize(PingPongBuffers& buffers, const gpu::Stream& stream, int width, int height,
                const void* dstImgBuffer, int totalPasses);

// Copies `region` of the array into the same region of pitched memory
// whose first pixel is `destination`, and waits for the stream.
bool copyArrayToBuffer(const gpu::Stream& stream, gpu::Array array, float* destination,
                       const FrameRegion& region, std::ptrdiff_t destinationPitch);

// Blends `written` of the output buffer with the source buffer by
// `params.blend`, in place, and waits for the stream. Without a source, or
// with a blend of 1 or more (or NaN), no pixel would change and nothing is
// done.
bool applyFinalProcessing(const gpu::Stream& stream, const SystemParameters& params,
                          const float* sourceBuffer, float* outputBuffer,
                          std::ptrdiff_t sourcePitch, std::ptrdiff_t outputPitch,
                          const FrameRegion& written);

// Releases the ping-pong storage on `device`, each object only when it
// exists, and zeroes the handles.
void cleanup(gpu::Device& device, PingPongBuffers& buffers);

}  // namespace RenderBufferManagerCUDA
