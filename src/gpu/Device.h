#pragma once

#include <cstddef>

#include "gpu/GpuTypes.h"

// The GPU facade: the operations of the CUDA runtime that the render path
// uses, behind one interface with two back-ends. The CUDA back-end forwards
// to the runtime; the CPU back-end gives the same semantics over host memory,
// so the same render code runs where the host offers no GPU. Operations
// return CUDA-style error numbers and leave the calling thread's last error
// set, as the runtime does; nothing throws.
namespace gpu {

enum class Backend { Cpu, Cuda };

// Error numbers, the CUDA runtime's for the cases both back-ends report.
using Error = int;
constexpr Error kSuccess = 0;
constexpr Error kErrorInvalidValue = 1;
constexpr Error kErrorMemoryAllocation = 2;
constexpr Error kErrorInvalidResourceHandle = 400;
constexpr Error kErrorIllegalAddress = 700;
constexpr Error kErrorNotSupported = 801;

// What pointerGetAttributes reports, numbered as CUDA does.
enum class MemoryType { Unregistered = 0, Host = 1, Device = 2, Managed = 3 };
enum class CopyKind { HostToHost = 0, HostToDevice = 1, DeviceToHost = 2, DeviceToDevice = 3 };
// Texture addressing and filtering, numbered as CUDA does.
enum class AddressMode { Wrap = 0, Clamp = 1, Mirror = 2, Border = 3 };
enum class FilterMode { Point = 0, Linear = 1 };

// A 2D array of Float4 texels; opaque, issued by a back-end.
struct DeviceArray;
using Array = DeviceArray*;

// What a texture reads: an array, or pitched linear memory (a row start, the
// byte distance between rows and the size in pixels).
struct ResourceDesc {
    enum class Type { Array, Pitch2D };
    Type type = Type::Array;
    Array array = nullptr;
    const void* pointer = nullptr;
    std::ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;

    static ResourceDesc ofArray(Array array);
    static ResourceDesc ofPitch2D(const void* pointer, std::ptrdiff_t pitch, int width, int height);
};

// How a texture samples. Reads are always of the element type (Float4,
// values not normalised). The defaults are the render path's: clamped
// edges, bilinear filtering, coordinates from 0 to 1 across the image.
struct TextureDesc {
    AddressMode addressModeX = AddressMode::Clamp;
    AddressMode addressModeY = AddressMode::Clamp;
    FilterMode filterMode = FilterMode::Linear;
    bool normalizedCoords = true;
};

class Device;

// Where work is queued: a back-end and its native stream (a cudaStream_t for
// CUDA; unused by the CPU back-end, whose work is done when a call returns).
struct Stream {
    Device* device = nullptr;
    void* native = nullptr;
};

class Device {
  public:
    virtual ~Device() = default;

    virtual Backend backend() const = 0;
    // "cpu" or "cuda".
    virtual const char* name() const = 0;

    // Linear memory.
    virtual Error malloc(void** pointer, std::size_t bytes) = 0;
    virtual Error free(void* pointer) = 0;
    // Arrays of width x height Float4 texels; kernels may write them through
    // surface objects only when made with `surfaceLoadStore`.
    virtual Error mallocArray(Array* array, int width, int height, bool surfaceLoadStore) = 0;
    virtual Error freeArray(Array array) = 0;
    virtual Error createTextureObject(TextureObject* texture, const ResourceDesc& resource,
                                      const TextureDesc& description) = 0;
    virtual Error destroyTextureObject(TextureObject texture) = 0;
    // A surface over an array made with surface load/store; the CPU
    // back-end also writes pitched linear memory (CUDA answers
    // kErrorNotSupported for it).
    virtual Error createSurfaceObject(SurfaceObject* surface, const ResourceDesc& resource) = 0;
    virtual Error destroySurfaceObject(SurfaceObject surface) = 0;

    // Copies, queued on `stream` (null: the default stream). Pitches are in
    // bytes; `rowBytes` bytes of each of `rows` rows are copied.
    virtual Error memcpyAsync(void* destination, const void* source, std::size_t bytes,
                              CopyKind kind, void* stream) = 0;
    virtual Error memcpy2DAsync(void* destination, std::ptrdiff_t destinationPitch,
                                const void* source, std::ptrdiff_t sourcePitch,
                                std::size_t rowBytes, std::size_t rows, CopyKind kind,
                                void* stream) = 0;
    // The array side starts at byte column `xOffsetBytes` of row `yOffset`.
    virtual Error memcpy2DToArrayAsync(Array destination, std::size_t xOffsetBytes,
                                       std::size_t yOffset, const void* source,
                                       std::ptrdiff_t sourcePitch, std::size_t rowBytes,
                                       std::size_t rows, CopyKind kind, void* stream) = 0;
    virtual Error memcpy2DFromArrayAsync(void* destination, std::ptrdiff_t destinationPitch,
                                         Array source, std::size_t xOffsetBytes,
                                         std::size_t yOffset, std::size_t rowBytes,
                                         std::size_t rows, CopyKind kind, void* stream) = 0;

    // Where `pointer` lives, as this back-end sees memory.
    virtual Error pointerGetAttributes(MemoryType* type, const void* pointer) = 0;
    // Whether a texture can read memory of `type` where it lies (a pitch-2D
    // texture, no copy): device memory for CUDA, any memory for the CPU.
    virtual bool texturesReadInPlace(MemoryType type) const = 0;
    // Waits for the stream's work; reports an error of that work.
    virtual Error streamSynchronize(void* stream) = 0;
    // The calling thread's last error, which the call clears.
    virtual Error getLastError() = 0;
    virtual const char* getErrorString(Error error) const = 0;
};

}  // namespace gpu
