/*
 * Implements the Device interface over the CUDA runtime. Each method turns the generic handles,
 * enums and signed pitches into their CUDA types and forwards to the matching runtime call,
 * returning its error code unchanged. Arrays and pitched textures are described as four 32-bit
 * float channels. A negative pitch is refused before any CUDA call is made. When an array, texture
 * or surface creation fails, the output handle is set to null or 0. The file also defines the free
 * functions that report that this back-end is compiled in and that warm up its context.
 */
#include "gpu/cuda/CudaDevice.h"

#include <cuda_runtime_api.h>

#include <chrono>

#include "gpu/Devices.h"
#include "util/Logger.h"

namespace gpu {

namespace {

// The generic stream is an opaque pointer, passed through unchanged as the CUDA stream handle.
cudaStream_t nativeStream(void* stream) {
    return static_cast<cudaStream_t>(stream);
}

// An Array handle is a CUDA array pointer reinterpreted; mallocArray produces it the same way.
cudaArray_t nativeArray(Array array) {
    return reinterpret_cast<cudaArray_t>(array);
}

// This is a plain cast, so it relies on CopyKind's values equalling cudaMemcpyKind's. If either
// enum were reordered, copies would go the wrong way.
cudaMemcpyKind nativeKind(CopyKind kind) {
    return static_cast<cudaMemcpyKind>(kind);
}

// Like nativeKind, this cast relies on AddressMode's values matching CUDA's texture address modes.
cudaTextureAddressMode nativeAddressMode(AddressMode mode) {
    return static_cast<cudaTextureAddressMode>(mode);
}

// CUDA pitches are unsigned: rows that run backwards in memory cannot be
// described to it.
bool validPitch(std::ptrdiff_t pitch) {
    return pitch >= 0;
}

}  // namespace

namespace cuda {

// A function-local static is built on the first call, thread-safe under C++ rules, and shared by
// every later caller.
CudaDevice& CudaDevice::instance() {
    static CudaDevice device;
    return device;
}

Error CudaDevice::malloc(void** pointer, std::size_t bytes) {
    return cudaMalloc(pointer, bytes);
}

Error CudaDevice::free(void* pointer) {
    return cudaFree(pointer);
}

// Allocates a width x height array of four 32-bit float channels. surfaceLoadStore adds the flag a
// surface object needs before it can be bound to the array.
Error CudaDevice::mallocArray(Array* array, int width, int height, bool surfaceLoadStore) {
    const cudaChannelFormatDesc channels =
        cudaCreateChannelDesc(32, 32, 32, 32, cudaChannelFormatKindFloat);
    cudaArray_t made = nullptr;
    // The new array is handed out only on success; on failure *array becomes null.
    const cudaError_t error = cudaMallocArray(
        &made, &channels, static_cast<std::size_t>(width), static_cast<std::size_t>(height),
        surfaceLoadStore ? cudaArraySurfaceLoadStore : cudaArrayDefault);
    *array = error == cudaSuccess ? reinterpret_cast<Array>(made) : nullptr;
    return error;
}

Error CudaDevice::freeArray(Array array) {
    return cudaFreeArray(nativeArray(array));
}

// Describes either a CUDA array or pitched linear memory of four-float texels. It then copies the
// x and y address modes, the filter and normalised coordinates. Element-type read mode returns the
// stored floats as they are.
Error CudaDevice::createTextureObject(TextureObject* texture, const ResourceDesc& resource,
                                      const TextureDesc& description) {
    cudaResourceDesc nativeResource{};
    if (resource.type == ResourceDesc::Type::Array) {
        nativeResource.resType = cudaResourceTypeArray;
        nativeResource.res.array.array = nativeArray(resource.array);
    } else {
        // A negative pitch (bottom-up rows) is refused here, since casting it to size_t would turn
        // it into a huge positive pitch.
        if (!validPitch(resource.pitch)) {
            return cudaErrorInvalidPitchValue;
        }
        nativeResource.resType = cudaResourceTypePitch2D;
        // CUDA's descriptor takes a non-const pointer, so constness is cast away; texture reads do
        // not write through it.
        nativeResource.res.pitch2D.devPtr = const_cast<void*>(resource.pointer);
        nativeResource.res.pitch2D.desc =
            cudaCreateChannelDesc(32, 32, 32, 32, cudaChannelFormatKindFloat);
        nativeResource.res.pitch2D.width = static_cast<std::size_t>(resource.width);
        nativeResource.res.pitch2D.height = static_cast<std::size_t>(resource.height);
        nativeResource.res.pitch2D.pitchInBytes = static_cast<std::size_t>(resource.pitch);
    }
    cudaTextureDesc nativeDescription{};
    nativeDescription.addressMode[0] = nativeAddressMode(description.addressModeX);
    nativeDescription.addressMode[1] = nativeAddressMode(description.addressModeY);
    nativeDescription.filterMode =
        description.filterMode == FilterMode::Point ? cudaFilterModePoint : cudaFilterModeLinear;
    nativeDescription.readMode = cudaReadModeElementType;
    nativeDescription.normalizedCoords = description.normalizedCoords ? 1 : 0;
    cudaTextureObject_t made = 0;
    const cudaError_t error =
        cudaCreateTextureObject(&made, &nativeResource, &nativeDescription, nullptr);
    *texture = error == cudaSuccess ? made : 0;
    return error;
}

Error CudaDevice::destroyTextureObject(TextureObject texture) {
    return cudaDestroyTextureObject(texture);
}

// Surfaces bind only to arrays here. For pitched memory the call returns cudaErrorNotSupported and
// leaves *surface at 0.
Error CudaDevice::createSurfaceObject(SurfaceObject* surface, const ResourceDesc& target) {
    *surface = 0;
    if (target.type != ResourceDesc::Type::Array) {
        return cudaErrorNotSupported;
    }
    cudaResourceDesc resource{};
    resource.resType = cudaResourceTypeArray;
    resource.res.array.array = nativeArray(target.array);
    cudaSurfaceObject_t made = 0;
    const cudaError_t error = cudaCreateSurfaceObject(&made, &resource);
    *surface = error == cudaSuccess ? made : 0;
    return error;
}

Error CudaDevice::destroySurfaceObject(SurfaceObject surface) {
    return cudaDestroySurfaceObject(surface);
}

Error CudaDevice::memcpyAsync(void* destination, const void* source, std::size_t bytes,
                              CopyKind kind, void* stream) {
    return cudaMemcpyAsync(destination, source, bytes, nativeKind(kind), nativeStream(stream));
}

Error CudaDevice::memcpy2DAsync(void* destination, std::ptrdiff_t destinationPitch,
                                const void* source, std::ptrdiff_t sourcePitch,
                                std::size_t rowBytes, std::size_t rows, CopyKind kind,
                                void* stream) {
    // Both pitches are checked because each is cast to CUDA's unsigned size.
    if (!validPitch(destinationPitch) || !validPitch(sourcePitch)) {
        return cudaErrorInvalidPitchValue;
    }
    return cudaMemcpy2DAsync(destination, static_cast<std::size_t>(destinationPitch), source,
                             static_cast<std::size_t>(sourcePitch), rowBytes, rows,
                             nativeKind(kind), nativeStream(stream));
}

// The destination offset is in bytes across (xOffsetBytes) and in rows down (yOffset), not in
// texels.
Error CudaDevice::memcpy2DToArrayAsync(Array destination, std::size_t xOffsetBytes,
                                       std::size_t yOffset, const void* source,
                                       std::ptrdiff_t sourcePitch, std::size_t rowBytes,
                                       std::size_t rows, CopyKind kind, void* stream) {
    if (!validPitch(sourcePitch)) {
        return cudaErrorInvalidPitchValue;
    }
    return cudaMemcpy2DToArrayAsync(nativeArray(destination), xOffsetBytes, yOffset, source,
                                    static_cast<std::size_t>(sourcePitch), rowBytes, rows,
                                    nativeKind(kind), nativeStream(stream));
}

Error CudaDevice::memcpy2DFromArrayAsync(void* destination, std::ptrdiff_t destinationPitch,
                                         Array source, std::size_t xOffsetBytes,
                                         std::size_t yOffset, std::size_t rowBytes,
                                         std::size_t rows, CopyKind kind, void* stream) {
    if (!validPitch(destinationPitch)) {
        return cudaErrorInvalidPitchValue;
    }
    return cudaMemcpy2DFromArrayAsync(destination, static_cast<std::size_t>(destinationPitch),
                                      nativeArray(source), xOffsetBytes, yOffset, rowBytes, rows,
                                      nativeKind(kind), nativeStream(stream));
}

// On failure *type is left as the caller set it. On success, CUDA's memory type is cast to
// MemoryType, whose values are taken to match.
Error CudaDevice::pointerGetAttributes(MemoryType* type, const void* pointer) {
    cudaPointerAttributes attributes{};
    const cudaError_t error = cudaPointerGetAttributes(&attributes, pointer);
    if (error == cudaSuccess) {
        *type = static_cast<MemoryType>(attributes.type);
    }
    return error;
}

Error CudaDevice::streamSynchronize(void* stream) {
    return cudaStreamSynchronize(nativeStream(stream));
}

// Returns the runtime's last error for the calling thread and resets it, except for sticky errors.
Error CudaDevice::getLastError() {
    return cudaGetLastError();
}

const char* CudaDevice::getErrorString(Error error) const {
    return cudaGetErrorString(static_cast<cudaError_t>(error));
}

}  // namespace cuda

// In this build the accessor returns the singleton and never null, unlike the build without CUDA.
Device* cudaDevice() {
    return &cuda::CudaDevice::instance();
}

bool cudaBackendCompiledIn() {
    return true;
}

void warmUpCudaContext() {
    Logger::getInstance()->logMessage(LogLevel::Debug, "Initializing CUDA context (warm-up)...");
    const auto start = std::chrono::steady_clock::now();
    // Each result is ignored on purpose: on a machine without a usable GPU the
    // calls fail, the sticky error is cleared, and describe goes on.
    static_cast<void>(cudaFree(nullptr));
    // Clears any error the calls above left, so a later getLastError does not report it as its
    // own.
    static_cast<void>(cudaGetLastError());
    static_cast<void>(cudaDeviceSynchronize());
    // Whole milliseconds, truncated, measured on the steady clock so wall-clock changes do not
    // skew it.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    Logger::getInstance()->logMessage(LogLevel::Debug, "CUDA context warm-up complete in %lld ms",
                                      static_cast<long long>(elapsed.count()));
}

}  // namespace gpu
