/*
 * Declares the CUDA implementation of the Device interface as a final class reached through
 * instance(). Its overrides allocate linear memory and float arrays, create and destroy texture
 * and surface objects, copy asynchronously on an opaque stream pointer, and report errors. Pitches
 * stay signed, as in the interface; the implementation rejects negative ones.
 */
#pragma once

#include "gpu/Device.h"

namespace gpu::cuda {

// The CUDA back-end: each operation is the CUDA runtime call of the same
// name, on the device current for the calling thread. Only built when the
// CUDA toolkit is present.
class CudaDevice final : public Device {
  public:
    // Returns the process-wide device, created on first use.
    static CudaDevice& instance();

    Backend backend() const override { return Backend::Cuda; }
    // A string literal, so the pointer stays valid for the whole program.
    const char* name() const override { return "cuda"; }

    Error malloc(void** pointer, std::size_t bytes) override;
    Error free(void* pointer) override;
    Error mallocArray(Array* array, int width, int height, bool surfaceLoadStore) override;
    Error freeArray(Array array) override;
    Error createTextureObject(TextureObject* texture, const ResourceDesc& resource,
                              const TextureDesc& description) override;
    Error destroyTextureObject(TextureObject texture) override;
    Error createSurfaceObject(SurfaceObject* surface, const ResourceDesc& resource) override;
    Error destroySurfaceObject(SurfaceObject surface) override;

    // Every copy is queued on the given stream; the data is ready only after streamSynchronize on
    // that stream.
    Error memcpyAsync(void* destination, const void* source, std::size_t bytes, CopyKind kind,
                      void* stream) override;
    Error memcpy2DAsync(void* destination, std::ptrdiff_t destinationPitch, const void* source,
                        std::ptrdiff_t sourcePitch, std::size_t rowBytes, std::size_t rows,
                        CopyKind kind, void* stream) override;
    Error memcpy2DToArrayAsync(Array destination, std::size_t xOffsetBytes, std::size_t yOffset,
                               const void* source, std::ptrdiff_t sourcePitch, std::size_t rowBytes,
                               std::size_t rows, CopyKind kind, void* stream) override;
    Error memcpy2DFromArrayAsync(void* destination, std::ptrdiff_t destinationPitch, Array source,
                                 std::size_t xOffsetBytes, std::size_t yOffset,
                                 std::size_t rowBytes, std::size_t rows, CopyKind kind,
                                 void* stream) override;

    // Writes *type only when the query succeeds.
    Error pointerGetAttributes(MemoryType* type, const void* pointer) override;
    // Only device memory counts as readable by textures where it lies; every other memory type
    // returns false.
    bool texturesReadInPlace(MemoryType type) const override { return type == MemoryType::Device; }
    Error streamSynchronize(void* stream) override;
    Error getLastError() override;
    const char* getErrorString(Error error) const override;
};

}  // namespace gpu::cuda
