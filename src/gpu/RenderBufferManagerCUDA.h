#pragma once

#include <cstddef>

#include "gpu/Device.h"
#include "gpu/KernelParameters.h"

// The GPU work of the render buffer manager, as free functions on explicit
// handles, through the facade, so that it runs on either back-end. Each
// function logs its failures with the back-end's error text and releases
// what it made before failing.
namespace RenderBufferManagerCUDA {

// A rectangle of a frame in pixels, from the frame's first pixel.
struct FrameRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static FrameRegion whole(int width, int height) { return FrameRegion{0, 0, width, height}; }
};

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

// The temporaries of final processing, kept between frames of one size.
struct FinalProcessingArrays {
    int width = 0;
    int height = 0;
    gpu::Array outputArray = nullptr;
    gpu::SurfaceObject outputSurface = 0;
    gpu::Array sourceArray = nullptr;
    gpu::SurfaceObject sourceSurface = 0;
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

// Blends the output buffer with the source buffer (when given and blend is
// below 1) by `params.blend`, in place, through `arrays`, which it (re)makes
// for the frame size as needed; only `written` of the output changes. On
// failure the output keeps what it held.
bool applyFinalProcessing(const gpu::Stream& stream, FinalProcessingArrays& arrays,
                          const SystemParameters& params, const float* sourceBuffer,
                          float* outputBuffer, int width, int height, std::ptrdiff_t sourcePitch,
                          std::ptrdiff_t outputPitch, const FrameRegion& written);

// Releases the ping-pong storage and the final-processing temporaries on
// `device`, each object only when it exists, and zeroes the handles.
void cleanup(gpu::Device& device, PingPongBuffers& buffers);
void releaseFinalProcessing(gpu::Device& device, FinalProcessingArrays& arrays);

}  // namespace RenderBufferManagerCUDA
