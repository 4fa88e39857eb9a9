#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "gpu/Device.h"

namespace gpu::cpu {

class CpuSurface;
class CpuTexture;
class ThreadPool;

// Objects of the CPU back-end alive now, by kind.
struct LiveObjects {
    int buffers = 0;
    int arrays = 0;
    int textures = 0;
    int surfaces = 0;

    int total() const { return buffers + arrays + textures + surfaces; }
};

// The CPU back-end: CUDA's semantics over host memory. Its "device memory"
// is what its malloc returns (pointerGetAttributes says Device for it and
// Unregistered for anything else, as CUDA does for plain host memory);
// arrays are packed Float4 images; texture and surface handles address its
// own sampler and surface objects. Copies honour any pitch, negative ones
// included. Kernels run at once, on a pool of one thread per core, in bands
// of rows.
//
// For tests it counts the objects alive of each kind and can be told to
// fail a coming creation (buffer, array, texture or surface) as out of
// memory.
class CpuDevice final : public Device {
  public:
    static CpuDevice& instance();

    CpuDevice();
    ~CpuDevice() override;

    Backend backend() const override { return Backend::Cpu; }
    const char* name() const override { return "cpu"; }

    Error malloc(void** pointer, std::size_t bytes) override;
    Error free(void* pointer) override;
    Error mallocArray(Array* array, int width, int height, bool surfaceLoadStore) override;
    Error freeArray(Array array) override;
    Error createTextureObject(TextureObject* texture, const ResourceDesc& resource,
                              const TextureDesc& description) override;
    Error destroyTextureObject(TextureObject texture) override;
    Error createSurfaceObject(SurfaceObject* surface, const ResourceDesc& resource) override;
    Error destroySurfaceObject(SurfaceObject surface) override;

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

    Error pointerGetAttributes(MemoryType* type, const void* pointer) override;
    // Host memory is this back-end's memory.
    bool texturesReadInPlace(MemoryType) const override { return true; }
    Error streamSynchronize(void* stream) override;
    Error getLastError() override;
    const char* getErrorString(Error error) const override;

    // Runs `rows(first, end)` over rows 0 .. height - 1 in bands, on the
    // pool. A surface access outside its array during the run makes the
    // launch fail with kErrorIllegalAddress (also left as the last error).
    Error launch(int height, const std::function<void(int first, int end)>& rows);
    unsigned threadCount() const;
    // Whether this CPU has AVX2 and FMA, for the kernels' faster build.
    bool hasFma() const { return _hasFma; }

    LiveObjects liveObjects() const;
    // Objects made so far, of every kind (failed creations not counted).
    long creations() const { return _creations.load(); }
    // The n-th creation from now fails (1: the next one), and the `count` - 1
    // creations after it; 0 disarms. Each arming fails `count` creations.
    void failNthCreation(long n, long count = 1);

  private:
    // Counts a creation; false when it is the one told to fail.
    bool creationAllowed();
    Error fail(Error error);
    // The array behind `array` when this back-end issued it, else null. The
    // caller holds `_mutex`.
    DeviceArray* findArrayLocked(Array array) const;
    // The first byte of a region of `rows` rows of `rowBytes` bytes at
    // (xOffsetBytes, yOffset) of an array of this back-end, with the array's
    // pitch; null when the array is not ours or the region leaves it. The
    // caller holds `_mutex`.
    unsigned char* arrayRegion(Array array, std::size_t xOffsetBytes, std::size_t yOffset,
                               std::size_t rowBytes, std::size_t rows, std::ptrdiff_t& pitch) const;
    // The start of this back-end's buffer that holds `address`, or 0. The
    // caller holds `_mutex`.
    std::uintptr_t bufferHolding(std::uintptr_t address) const;
    // False when [first, first + bytes) starts or ends inside one of this
    // back-end's buffers but is not wholly inside it.
    bool insideBuffer(const void* first, std::size_t bytes) const;
    // The same for `rows` rows of `rowBytes` bytes, `pitch` bytes apart.
    bool rowsInsideBuffer(const void* first, std::ptrdiff_t pitch, std::size_t rowBytes,
                          std::size_t rows) const;

    mutable std::mutex _mutex;
    struct FreeBlock {
        void operator()(unsigned char* block) const;
    };
    struct Buffer {
        std::unique_ptr<unsigned char, FreeBlock> block;
        std::size_t size;
    };
    // Buffers by start address.
    std::map<std::uintptr_t, Buffer> _buffers;
    std::map<const DeviceArray*, std::unique_ptr<DeviceArray>> _arrays;
    std::map<TextureObject, std::unique_ptr<CpuTexture>> _textures;
    std::map<SurfaceObject, std::unique_ptr<CpuSurface>> _surfaces;
    std::mutex _faultMutex;
    long _failAt = 0;
    long _failCount = 0;
    std::atomic<long> _creations{0};
    std::unique_ptr<ThreadPool> _pool;
    const bool _hasFma;
};

}  // namespace gpu::cpu
