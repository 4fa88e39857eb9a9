/*
 * Emulates CUDA's memory, copy and launch model on host memory. Buffers, arrays, textures and
 * surfaces are owned in maps keyed by start address, array pointer or handle, all guarded by
 * `_mutex`. Every copy is bounds-checked under that lock and then done outside it with memmove.
 * Failures are recorded in a per-thread last error that `getLastError` reads and clears. Kernels
 * run synchronously in bands of rows on a thread pool. Creation can be made to fail on demand
 * through a countdown kept under `_faultMutex`.
 */
#include "gpu/cpu/CpuDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "gpu/cpu/CpuArray.h"
#include "gpu/cpu/CpuSurface.h"
#include "gpu/cpu/CpuTexture.h"
#include "gpu/cpu/ThreadPool.h"

namespace gpu::cpu {

namespace {

constexpr std::size_t kTexelBytes = sizeof(Float4);
// Rows per task of a launch: one row of 16 x 16 blocks.
constexpr int kBandRows = 16;
// 64 bytes is both the start alignment and the size granule that `malloc` rounds up to, since
// aligned_alloc wants a size that is a multiple of the alignment.
constexpr std::size_t kBufferAlignment = 64;

// Each thread keeps its own last error, so an error raised on one thread is never read or cleared
// by another.
thread_local Error lastError = kSuccess;

// A handle is just the object's address, so it stays unique while the object is alive and is never
// 0 for a made object.
template <class T>
std::uint64_t handleOf(const T* object) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
}

// Rows are copied one at a time so that each side can have its own pitch, negative ones included.
// memmove keeps overlapping source and destination correct.
void copyRows(unsigned char* destination, std::ptrdiff_t destinationPitch,
              const unsigned char* source, std::ptrdiff_t sourcePitch, std::size_t rowBytes,
              std::size_t rows) {
    for (std::size_t row = 0; row < rows; ++row) {
        const auto offset = static_cast<std::ptrdiff_t>(row);
        std::memmove(destination + offset * destinationPitch, source + offset * sourcePitch,
                     rowBytes);
    }
}

// The absolute value of a pitch, used wherever a row length or an extent is compared against it.
std::size_t magnitude(std::ptrdiff_t pitch) {
    return static_cast<std::size_t>(pitch < 0 ? -pitch : pitch);
}

}  // namespace

void CpuDevice::FreeBlock::operator()(unsigned char* block) const {
    std::free(block);
}

// A function-local static: the one device is built on first use, pool included.
CpuDevice& CpuDevice::instance() {
    static CpuDevice device;
    return device;
}

// hardware_concurrency may return 0, so the pool always gets at least one thread.
CpuDevice::CpuDevice()
    : _pool(std::make_unique<ThreadPool>(std::max(1u, std::thread::hardware_concurrency()))),
      _hasFma(__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {}

CpuDevice::~CpuDevice() = default;

// Records the error for `getLastError` and passes it through. Successes never reset it.
Error CpuDevice::fail(Error error) {
    lastError = error;
    return error;
}

// Counts `_failAt` down to 1, then refuses calls until `_failCount` runs out and disarms. Example:
// failNthCreation(2, 2) lets the next creation through, fails the two after it, and lets the
// fourth through again.
bool CpuDevice::creationAllowed() {
    std::lock_guard<std::mutex> lock(_faultMutex);
    if (_failAt == 0) {
        return true;
    }
    if (_failAt > 1) {
        --_failAt;
        return true;
    }
    if (--_failCount == 0) {
        _failAt = 0;
    }
    return false;
}

// A non-positive n or count disarms, because `_failAt` becomes 0 and the first branch of
// `creationAllowed` then always allows.
void CpuDevice::failNthCreation(long n, long count) {
    std::lock_guard<std::mutex> lock(_faultMutex);
    _failAt = n > 0 && count > 0 ? n : 0;
    _failCount = count;
}

// The output pointer is nulled before any check can fail, so a caller never sees a stale value. A
// zero-byte request succeeds with null and counts as no creation.
Error CpuDevice::malloc(void** pointer, std::size_t bytes) {
    if (pointer == nullptr) {
        return fail(kErrorInvalidValue);
    }
    *pointer = nullptr;
    if (bytes == 0) {
        return kSuccess;
    }
    if (!creationAllowed()) {
        return fail(kErrorMemoryAllocation);
    }
    // Rounds up to the 64-byte granule: 100 bytes becomes (100 + 63) / 64 * 64 = 128. The map
    // still records the 100 requested, so bounds checks use the requested size.
    const std::size_t rounded =
        (bytes + kBufferAlignment - 1) / kBufferAlignment * kBufferAlignment;
    std::unique_ptr<unsigned char, FreeBlock> block(
        static_cast<unsigned char*>(std::aligned_alloc(kBufferAlignment, rounded)));
    if (!block) {
        return fail(kErrorMemoryAllocation);
    }
    // The key is taken before the block moves into the map: the order in
    // which emplace's arguments are evaluated is unspecified.
    const auto start = reinterpret_cast<std::uintptr_t>(block.get());
    *pointer = block.get();
    std::lock_guard<std::mutex> lock(_mutex);
    // Buffers are keyed by their exact start address, so `free` of an interior pointer finds
    // nothing and returns kErrorInvalidValue.
    _buffers.emplace(start, Buffer{std::move(block), bytes});
    ++_creations;
    return kSuccess;
}

Error CpuDevice::free(void* pointer) {
    if (pointer == nullptr) {
        return kSuccess;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (_buffers.erase(reinterpret_cast<std::uintptr_t>(pointer)) == 0) {
        return fail(kErrorInvalidValue);
    }
    return kSuccess;
}

// Arrays must have positive dimensions. The array is owned by the map and keyed by its own
// address, which is also the handle returned.
Error CpuDevice::mallocArray(Array* array, int width, int height, bool surfaceLoadStore) {
    if (array == nullptr || width <= 0 || height <= 0) {
        return fail(kErrorInvalidValue);
    }
    *array = nullptr;
    if (!creationAllowed()) {
        return fail(kErrorMemoryAllocation);
    }
    auto made = std::make_unique<DeviceArray>(width, height, surfaceLoadStore);
    *array = made.get();
    std::lock_guard<std::mutex> lock(_mutex);
    _arrays.emplace(made.get(), std::move(made));
    ++_creations;
    return kSuccess;
}

Error CpuDevice::freeArray(Array array) {
    if (array == nullptr) {
        return kSuccess;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (_arrays.erase(array) == 0) {
        return fail(kErrorInvalidValue);
    }
    return kSuccess;
}

DeviceArray* CpuDevice::findArrayLocked(Array array) const {
    const auto found = _arrays.find(array);
    return found == _arrays.end() ? nullptr : found->second.get();
}

// The object is built under the lock, but the fault check runs outside it, so a refused creation
// only destroys the unregistered `made`.
Error CpuDevice::createTextureObject(TextureObject* texture, const ResourceDesc& resource,
                                     const TextureDesc& description) {
    if (texture == nullptr) {
        return fail(kErrorInvalidValue);
    }
    *texture = 0;
    std::unique_ptr<CpuTexture> made;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (resource.type == ResourceDesc::Type::Array) {
            DeviceArray* array = findArrayLocked(resource.array);
            if (array == nullptr) {
                return fail(kErrorInvalidResourceHandle);
            }
            // An array texture reads the packed texels, so its pitch is exactly width texels.
            made = std::make_unique<CpuTexture>(
                reinterpret_cast<const unsigned char*>(array->texels.get()),
                static_cast<std::ptrdiff_t>(array->width * kTexelBytes), array->width,
                array->height, description);
        } else {
            const std::size_t rowBytes = static_cast<std::size_t>(resource.width) * kTexelBytes;
            // Linear memory must be non-null, have rows at least a row's bytes apart, and not
            // straddle the edge of any buffer this back-end allocated. Host memory outside all of
            // them passes.
            if (resource.pointer == nullptr || resource.width <= 0 || resource.height <= 0 ||
                magnitude(resource.pitch) < rowBytes ||
                !rowsInsideBuffer(resource.pointer, resource.pitch, rowBytes,
                                  static_cast<std::size_t>(resource.height))) {
                return fail(kErrorInvalidValue);
            }
            made = std::make_unique<CpuTexture>(static_cast<const unsigned char*>(resource.pointer),
                                                resource.pitch, resource.width, resource.height,
                                                description);
        }
    }
    if (!creationAllowed()) {
        return fail(kErrorMemoryAllocation);
    }
    *texture = handleOf(made.get());
    std::lock_guard<std::mutex> lock(_mutex);
    _textures.emplace(*texture, std::move(made));
    ++_creations;
    return kSuccess;
}

Error CpuDevice::destroyTextureObject(TextureObject texture) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_textures.erase(texture) == 0) {
        return fail(kErrorInvalidResourceHandle);
    }
    return kSuccess;
}

// Same checks as for textures, plus an array must have been made with surface load/store. The lock
// is held by unique_lock so it can be dropped around the fault check.
Error CpuDevice::createSurfaceObject(SurfaceObject* surface, const ResourceDesc& resource) {
    if (surface == nullptr) {
        return fail(kErrorInvalidValue);
    }
    *surface = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    std::unique_ptr<CpuSurface> made;
    if (resource.type == ResourceDesc::Type::Array) {
        DeviceArray* target = findArrayLocked(resource.array);
        if (target == nullptr || !target->surfaceLoadStore) {
            return fail(kErrorInvalidResourceHandle);
        }
        made = std::make_unique<CpuSurface>(
            reinterpret_cast<unsigned char*>(target->texels.get()),
            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(target->width) * kTexelBytes),
            target->width, target->height);
    } else {
        const std::size_t rowBytes = static_cast<std::size_t>(resource.width) * kTexelBytes;
        if (resource.pointer == nullptr || resource.width <= 0 || resource.height <= 0 ||
            magnitude(resource.pitch) < rowBytes ||
            !rowsInsideBuffer(resource.pointer, resource.pitch, rowBytes,
                              static_cast<std::size_t>(resource.height))) {
            return fail(kErrorInvalidValue);
        }
        // Surfaces write: the memory is the caller's to give.
        made = std::make_unique<CpuSurface>(
            static_cast<unsigned char*>(const_cast<void*>(resource.pointer)), resource.pitch,
            resource.width, resource.height);
    }
    lock.unlock();
    if (!creationAllowed()) {
        return fail(kErrorMemoryAllocation);
    }
    *surface = handleOf(made.get());
    lock.lock();
    _surfaces.emplace(*surface, std::move(made));
    ++_creations;
    return kSuccess;
}

Error CpuDevice::destroySurfaceObject(SurfaceObject surface) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_surfaces.erase(surface) == 0) {
        return fail(kErrorInvalidResourceHandle);
    }
    return kSuccess;
}

// upper_bound gives the first buffer starting after `address`, so the one before it is the only
// candidate. Example: a 100-byte buffer at 1000 holds 1099 but not 1100.
std::uintptr_t CpuDevice::bufferHolding(std::uintptr_t address) const {
    const auto after = _buffers.upper_bound(address);
    if (after == _buffers.begin()) {
        return 0;
    }
    const auto& [base, buffer] = *std::prev(after);
    return address < base + buffer.size ? base : 0;
}

bool CpuDevice::insideBuffer(const void* first, std::size_t bytes) const {
    if (bytes == 0) {
        return true;
    }
    // Both ends in the same buffer, or neither in one of ours; a region that
    // enters or leaves one of our buffers (either way) is refused.
    const auto start = reinterpret_cast<std::uintptr_t>(first);
    // Comparing the owners of the first and last byte works because both are 0 when neither lies
    // in a buffer. Example: a 100-byte buffer at 1000 with a 20-byte region at 1090 gives 1000 and
    // 0, so it is refused.
    return bufferHolding(start) == bufferHolding(start + (bytes - 1));
}

bool CpuDevice::rowsInsideBuffer(const void* first, std::ptrdiff_t pitch, std::size_t rowBytes,
                                 std::size_t rows) const {
    if (rows == 0 || rowBytes == 0) {
        return true;
    }
    // The lowest address of the region and its extent, whatever the pitch's sign.
    const auto* start = static_cast<const unsigned char*>(first);
    // Example: 3 rows of 64 bytes at pitch -256 give a span of -512, so the checked range starts
    // 512 bytes below `first` and covers 576 bytes.
    const std::ptrdiff_t span = static_cast<std::ptrdiff_t>(rows - 1) * pitch;
    const unsigned char* lowest = span < 0 ? start + span : start;
    return insideBuffer(lowest, magnitude(span) + rowBytes);
}

Error CpuDevice::memcpyAsync(void* destination, const void* source, std::size_t bytes, CopyKind,
                             void*) {
    if (bytes == 0) {
        return kSuccess;
    }
    if (destination == nullptr || source == nullptr) {
        return fail(kErrorInvalidValue);
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!insideBuffer(destination, bytes) || !insideBuffer(source, bytes)) {
            return fail(kErrorInvalidValue);
        }
    }
    // The copy runs after the lock is released. The caller must keep both buffers alive until it
    // returns.
    std::memmove(destination, source, bytes);
    return kSuccess;
}

// Empty copies succeed before any pointer check. A pitch shorter than a row is refused because
// rows would overlap.
Error CpuDevice::memcpy2DAsync(void* destination, std::ptrdiff_t destinationPitch,
                               const void* source, std::ptrdiff_t sourcePitch, std::size_t rowBytes,
                               std::size_t rows, CopyKind, void*) {
    if (rows == 0 || rowBytes == 0) {
        return kSuccess;
    }
    if (destination == nullptr || source == nullptr || magnitude(destinationPitch) < rowBytes ||
        magnitude(sourcePitch) < rowBytes) {
        return fail(kErrorInvalidValue);
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!rowsInsideBuffer(destination, destinationPitch, rowBytes, rows) ||
            !rowsInsideBuffer(source, sourcePitch, rowBytes, rows)) {
            return fail(kErrorInvalidValue);
        }
    }
    copyRows(static_cast<unsigned char*>(destination), destinationPitch,
             static_cast<const unsigned char*>(source), sourcePitch, rowBytes, rows);
    return kSuccess;
}

// `arrayRegion` both validates the array region and supplies the array's pitch, and the source
// rows are checked like any linear memory.
Error CpuDevice::memcpy2DToArrayAsync(Array destination, std::size_t xOffsetBytes,
                                      std::size_t yOffset, const void* source,
                                      std::ptrdiff_t sourcePitch, std::size_t rowBytes,
                                      std::size_t rows, CopyKind, void*) {
    unsigned char* first = nullptr;
    std::ptrdiff_t arrayPitch = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        first = arrayRegion(destination, xOffsetBytes, yOffset, rowBytes, rows, arrayPitch);
        if (first == nullptr) {
            return fail(kErrorInvalidValue);
        }
        if (source == nullptr || magnitude(sourcePitch) < rowBytes ||
            !rowsInsideBuffer(source, sourcePitch, rowBytes, rows)) {
            return fail(kErrorInvalidValue);
        }
    }
    copyRows(first, arrayPitch, static_cast<const unsigned char*>(source), sourcePitch, rowBytes,
             rows);
    return kSuccess;
}

Error CpuDevice::memcpy2DFromArrayAsync(void* destination, std::ptrdiff_t destinationPitch,
                                        Array source, std::size_t xOffsetBytes, std::size_t yOffset,
                                        std::size_t rowBytes, std::size_t rows, CopyKind, void*) {
    const unsigned char* first = nullptr;
    std::ptrdiff_t arrayPitch = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        first = arrayRegion(source, xOffsetBytes, yOffset, rowBytes, rows, arrayPitch);
        if (first == nullptr) {
            return fail(kErrorInvalidValue);
        }
        if (destination == nullptr || magnitude(destinationPitch) < rowBytes ||
            !rowsInsideBuffer(destination, destinationPitch, rowBytes, rows)) {
            return fail(kErrorInvalidValue);
        }
    }
    copyRows(static_cast<unsigned char*>(destination), destinationPitch, first, arrayPitch,
             rowBytes, rows);
    return kSuccess;
}

// The region tests subtract instead of add, so huge offsets cannot wrap. Example: a 10-texel-wide
// array with a 128-byte x offset leaves 10 × kTexelBytes − 128 bytes, and any wider row is
// refused.
unsigned char* CpuDevice::arrayRegion(Array array, std::size_t xOffsetBytes, std::size_t yOffset,
                                      std::size_t rowBytes, std::size_t rows,
                                      std::ptrdiff_t& pitch) const {
    DeviceArray* target = findArrayLocked(array);
    if (target == nullptr) {
        return nullptr;
    }
    const std::size_t arrayRowBytes = static_cast<std::size_t>(target->width) * kTexelBytes;
    const auto arrayRows = static_cast<std::size_t>(target->height);
    if (xOffsetBytes > arrayRowBytes || rowBytes > arrayRowBytes - xOffsetBytes ||
        yOffset > arrayRows || rows > arrayRows - yOffset) {
        return nullptr;
    }
    pitch = static_cast<std::ptrdiff_t>(arrayRowBytes);
    return reinterpret_cast<unsigned char*>(target->texels.get()) + yOffset * arrayRowBytes +
           xOffsetBytes;
}

// Any address inside one of this back-end's buffers reports Device, not only a start. Every other
// address, null included, reports Unregistered.
Error CpuDevice::pointerGetAttributes(MemoryType* type, const void* pointer) {
    if (type == nullptr) {
        return fail(kErrorInvalidValue);
    }
    std::lock_guard<std::mutex> lock(_mutex);
    *type = bufferHolding(reinterpret_cast<std::uintptr_t>(pointer)) != 0
                ? MemoryType::Device
                : MemoryType::Unregistered;
    return kSuccess;
}

// Work is done by the time each call returns, so there is nothing to wait for.
Error CpuDevice::streamSynchronize(void*) {
    return kSuccess;
}

// Reading clears the error, which is why callers read it once before a launch to discard an older
// error.
Error CpuDevice::getLastError() {
    const Error error = lastError;
    lastError = kSuccess;
    return error;
}

const char* CpuDevice::getErrorString(Error error) const {
    switch (error) {
        case kSuccess:
            return "no error";
        case kErrorInvalidValue:
            return "invalid argument";
        case kErrorMemoryAllocation:
            return "out of memory";
        case kErrorInvalidResourceHandle:
            return "invalid resource handle";
        case kErrorIllegalAddress:
            return "an illegal memory access was encountered";
        case kErrorNotSupported:
            return "operation not supported";
        default:
            return "unrecognized error code";
    }
}

// A non-positive height launches nothing and succeeds.
Error CpuDevice::launch(int height, const std::function<void(int, int)>& rows) {
    if (height <= 0) {
        return kSuccess;
    }
    std::atomic<bool> fault{false};
    // The band count rounds up: a height of 40 gives 3 bands, covering rows 0–16, 16–32 and 32–40,
    // with the last band clipped by `std::min`.
    const int bands = (height + kBandRows - 1) / kBandRows;
    // For each band the fault pointer from `currentLaunchFault` is aimed at this launch's flag and
    // restored afterwards, so a launch started inside a band reports to its own flag, not the
    // outer one.
    _pool->run(bands, [&](int band) {
        std::atomic<bool>*& flag = currentLaunchFault();
        std::atomic<bool>* outer = flag;
        flag = &fault;
        rows(band * kBandRows, std::min(height, (band + 1) * kBandRows));
        flag = outer;
    });
    // A fault in any band fails the whole launch and is also left as the last error.
    return fault.load() ? fail(kErrorIllegalAddress) : kSuccess;
}

unsigned CpuDevice::threadCount() const {
    return _pool->threadCount();
}

// A snapshot under the lock. The counts can change as soon as it returns.
LiveObjects CpuDevice::liveObjects() const {
    std::lock_guard<std::mutex> lock(_mutex);
    LiveObjects live;
    live.buffers = static_cast<int>(_buffers.size());
    live.arrays = static_cast<int>(_arrays.size());
    live.textures = static_cast<int>(_textures.size());
    live.surfaces = static_cast<int>(_surfaces.size());
    return live;
}

}  // namespace gpu::cpu
