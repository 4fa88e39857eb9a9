#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gpu/Device.h"
#include "gpu/KernelParameters.h"
#include "gpu/RenderBufferManagerCUDA.h"

// The GPU storage of a chain of kernel passes for one output buffer of the
// host: arrays A and B, each readable through a texture object and
// writable through a surface object, handed out by the parity of the pass
// (pass 0 writes A, pass 1 reads A and writes B, pass 2 reads B and writes
// A...), plus two linear buffers of the same size. Copies the last pass's
// array out and runs the final blend with the source.
//
// The storage is made on the back-end of the stream of `initializeCUDA`
// and kept while the frame size (and back-end) stays the same; the pass
// count alone never reallocates. Final processing works in place on the
// output and needs no storage of its own.
class RenderBufferManager {
  public:
    RenderBufferManager() = default;
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // `dstImgBuffer` is the host output buffer, used only for diagnostics.
    bool initializeCUDA(int width, int height, const gpu::Stream& stream, const void* dstImgBuffer,
                        int totalPasses);

    // The handles of pass `passIndex` (0-based); 0 or null, with a logged
    // error, before initialisation.
    gpu::TextureObject getInputTexture(int passIndex) const;
    gpu::SurfaceObject getOutputSurface(int passIndex) const;
    float* getInputBuffer(int passIndex) const;
    float* getOutputBuffer(int passIndex) const;
    float* getFinalOutput(int totalPasses) const;

    // A surface the last pass can write `buffer` (frame-sized pitched memory)
    // through directly, sparing the final copy, where the back-end can write
    // pitched memory (the CPU back-end); 0 otherwise. Made once per buffer
    // and layout, kept until cleanup.
    gpu::SurfaceObject getDirectOutputSurface(const gpu::Stream& stream, float* buffer,
                                              std::ptrdiff_t pitch, int width, int height);

    // Copies `region` of the array the last of `totalPasses` passes wrote
    // into pitched memory whose first pixel is `destination` (pitch in
    // bytes, negative for bottom-up rows on the CPU back-end).
    bool copyFinalArrayToBuffer(const gpu::Stream& stream, int totalPasses, float* destination,
                                int width, int height, std::ptrdiff_t destinationPitch,
                                const FrameRegion& region);
    // The global blend of the output with the source (null: none), in place;
    // only `written` of the output changes. Both are frame-sized.
    bool applyFinalProcessing(const gpu::Stream& stream, const SystemParameters& systemParameters,
                              const float* sourceBuffer, float* outputBuffer, int width, int height,
                              std::ptrdiff_t sourcePitch, std::ptrdiff_t outputPitch,
                              const FrameRegion& written);
    void cleanup();

    bool isInitialized() const { return _initialized; }
    int width() const { return _width; }
    int height() const { return _height; }
    int totalPasses() const { return _totalPasses; }
    std::uint64_t bufferSize() const { return _bufferSize; }

  private:
    bool requireInitialized() const;

    gpu::Device* _device = nullptr;
    int _width = 0;
    int _height = 0;
    int _totalPasses = 0;
    std::uint64_t _bufferSize = 0;
    bool _initialized = false;
    RenderBufferManagerCUDA::PingPongBuffers _buffers;

    struct DirectSurface {
        const float* buffer;
        std::ptrdiff_t pitch;
        gpu::UniqueSurface surface;
    };
    std::vector<DirectSurface> _directSurfaces;
    bool _directUnsupported = false;
};
