#pragma once

#include <cstddef>

#include "gpu/Device.h"
#include "gpu/DeviceObjects.h"
#include "gpu/KernelParameters.h"
#include "gpu/final_processing.h"

// The GPU work of the render buffer manager, as free functions on explicit
// handles, through the facade, so that it runs on either back-end. Each
// function logs its failures with the back-end's error text; what a failing
// one made is released by its owners.
namespace RenderBufferManagerCUDA {

// The ping-pong storage of a manager. The arrays are declared before the
// texture and surface objects over them, which so go first.
struct PingPongBuffers {
    gpu::UniqueBuffer bufferA;
    gpu::UniqueBuffer bufferB;
    gpu::UniqueArray arrayA;
    gpu::UniqueArray arrayB;
    gpu::UniqueTexture textureA;
    gpu::UniqueTexture textureB;
    gpu::UniqueSurface surfaceA;
    gpu::UniqueSurface surfaceB;
};

// Makes two linear buffers and two surface load/store arrays of width x
// height Float4 with a texture and a surface object each. `buffers`, which
// must be empty, is written only on success. `dstImgBuffer` and `totalPasses` are only logged.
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

// Releases the ping-pong storage, leaving `buffers` empty.
void cleanup(PingPongBuffers& buffers);

}  // namespace RenderBufferManagerCUDA
