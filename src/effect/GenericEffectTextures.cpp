// Textures of the input images: a texture object per input, laid over the
// host's buffer where it is in the back-end's memory (no copy) or over an
// array that the pixels are copied into; and the three 1 x 1 default
// textures that stand in for unconnected inputs.

#include <cstddef>

#include "effect/GenericEffect.h"
#include "gpu/GpuErrors.h"
#include "util/Logger.h"

namespace {

// Every TextureCache this file builds carries this back-end tag. releaseTextureLocked and
// cleanupTextures act only on entries that carry it, and updateTextureData returns false for any
// other tag.
constexpr const char* kPlatform = "cuda";
// Bytes in one Float4 texel. A row's packed width in bytes is width times this. The byte counts
// written to the log use it too.
constexpr std::size_t kTexelBytes = sizeof(gpu::Float4);

Logger& log() {
    return *Logger::getInstance();
}

const char* directionName(bool device) {
    return device ? "DeviceToDevice" : "HostToDevice";
}

// The copy direction comes from where the source lives: device memory is copied device to device,
// and any other detected type is treated as host memory.
gpu::CopyKind copyKind(bool device) {
    return device ? gpu::CopyKind::DeviceToDevice : gpu::CopyKind::HostToDevice;
}

// Copies `rows` rows of `pixels` into `array` and waits for it.
gpu::Error copyIntoArray(gpu::Device& device, gpu::Array array, const float* pixels, int rowBytes,
                         int width, int height, bool fromDevice) {
    // Each of the `height` rows copies width * kTexelBytes bytes, and the source steps by
    // rowBytes. Padded rows (rowBytes larger than the packed width) are therefore accepted. The
    // copy is queued on the default (null) stream.
    const gpu::Error error = device.memcpy2DToArrayAsync(
        array, 0, 0, pixels, rowBytes, static_cast<std::size_t>(width) * kTexelBytes,
        static_cast<std::size_t>(height), copyKind(fromDevice), nullptr);
    // The stream is synchronized only when the copy was queued, so the first error is the one
    // returned. After a success the caller may reuse or free `pixels` at once.
    return error != gpu::kSuccess ? error : device.streamSynchronize(nullptr);
}

}  // namespace

// Asks the back-end where `pointer` lives. When the query fails it reports Unregistered, which the
// callers treat as host memory, so such a buffer never takes the zero-copy path or a
// DeviceToDevice copy. `name` is used only in the log.
gpu::MemoryType GenericEffect::memoryTypeOf(const void* pointer, bool logDetection,
                                            const std::string& name) {
    gpu::MemoryType type = gpu::MemoryType::Unregistered;
    const gpu::Error error = _device->pointerGetAttributes(&type, pointer);
    // The last-error state is read and dropped after the query, whether or not it failed.
    static_cast<void>(_device->getLastError());
    if (error != gpu::kSuccess) {
        if (logDetection) {
            log().logMessage(LogLevel::Debug,
                             "cudaPointerGetAttributes failed (assuming host memory): %s",
                             _device->getErrorString(error));
        }
        return gpu::MemoryType::Unregistered;
    }
    if (logDetection) {
        log().logMessage(LogLevel::Debug,
                         "Memory detection for '%s': type=%d (0=unregistered, 1=host, 2=device, "
                         "3=managed)",
                         name.c_str(), static_cast<int>(type));
    }
    return type;
}

// Frees what one entry holds. The caller must hold _textureMutex. A zero-copy entry only wraps the
// host's buffer, so only its texture object is destroyed. Both handles are zeroed, so a second
// call does nothing. Failures are only logged through gpu::succeeded.
void GenericEffect::releaseTextureLocked(TextureCache& entry) {
    if (entry.platform != kPlatform) {
        return;
    }
    if (entry.texture != 0) {
        gpu::succeeded(*_device, _device->destroyTextureObject(entry.texture),
                       "cudaDestroyTextureObject failed: %s");
        entry.texture = 0;
    }
    if (!entry.isZeroCopy && entry.array != nullptr) {
        gpu::succeeded(*_device, _device->freeArray(entry.array), "cudaFreeArray failed: %s");
        entry.array = nullptr;
    }
}

// Builds a texture for `pixels` into `entry`. It first tries a pitch-2D view over the buffer
// itself and falls back to an array that the pixels are copied into. The caller holds
// _textureMutex. `entry` is written only on success. A failing step frees the array it allocated
// and returns false.
bool GenericEffect::makeTextureLocked(const std::string& name, int width, int height,
                                      const float* pixels, int rowBytes, TextureCache& entry) {
    gpu::Device& device = *_device;
    const gpu::MemoryType memory = memoryTypeOf(pixels, true, name);
    const bool deviceMemory = memory == gpu::MemoryType::Device;
    // Both paths sample with the same default-constructed description.
    const gpu::TextureDesc sampling;
    // Device memory on CUDA, any memory on the CPU back-end: no copy needed.
    if (device.texturesReadInPlace(memory)) {
        log().logMessage(LogLevel::Debug,
                         "Creating ZERO-COPY pitch2D texture for '%s' (%s memory, pitch=%d)",
                         name.c_str(), deviceMemory ? "device" : "host", rowBytes);
        gpu::TextureObject texture = 0;
        const gpu::Error error = device.createTextureObject(
            &texture, gpu::ResourceDesc::ofPitch2D(pixels, rowBytes, width, height), sampling);
        if (error == gpu::kSuccess) {
            log().logMessage(LogLevel::Info,
                             "✅ Created zero-copy pitch2D texture for '%s' (%dx%d, pitch=%d, no "
                             "GPU copy!)",
                             name.c_str(), width, height, rowBytes);
            // No array is owned here, and isZeroCopy keeps releaseTextureLocked from freeing one.
            // sourcePointer and rowBytes let updateTextureData see whether the same buffer comes
            // back.
            entry =
                TextureCache{nullptr, texture, pixels, width, height, kPlatform, true, rowBytes};
            return true;
        }
        log().logMessage(LogLevel::Debug,
                         "Zero-copy pitch2D failed (%s), falling back to cudaArray copy",
                         device.getErrorString(error));
        // The failed view's error is dropped before the fallback, so the array path's checks see
        // only their own errors.
        static_cast<void>(device.getLastError());
    }

    log().logMessage(LogLevel::Debug, "Creating cudaArray texture for '%s' (%s memory)",
                     name.c_str(), deviceMemory ? "device" : "host");
    gpu::Array array = nullptr;
    gpu::Error error = device.mallocArray(&array, width, height, false);
    if (!gpu::succeeded(device, error, "cudaMallocArray failed: %s")) {
        return false;
    }
    // The direction follows the detected memory. For example, a buffer reported as host or
    // unregistered is copied HostToDevice.
    error = copyIntoArray(device, array, pixels, rowBytes, width, height, deviceMemory);
    if (!gpu::succeeded(device, error, "cudaMemcpy2DToArray failed (%s): %s",
                        directionName(deviceMemory))) {
        // Nothing will own the array after this failure, so it is freed here.
        device.freeArray(array);
        return false;
    }
    log().logMessage(LogLevel::Debug, "✅ cudaArray texture created (copied %d bytes using %s)",
                     width * height * static_cast<int>(kTexelBytes), directionName(deviceMemory));
    gpu::TextureObject texture = 0;
    error = device.createTextureObject(&texture, gpu::ResourceDesc::ofArray(array), sampling);
    if (!gpu::succeeded(device, error, "cudaCreateTextureObject failed: %s")) {
        device.freeArray(array);
        return false;
    }
    // This entry owns `array` until releaseTextureLocked frees it.
    entry = TextureCache{array, texture, pixels, width, height, kPlatform, false, rowBytes};
    return true;
}

// Replaces whatever texture is cached under `name`. The old one is released and erased before the
// new one is built, so after a failure `name` has no entry at all rather than the stale one.
bool GenericEffect::createTexture(const std::string& name, int width, int height,
                                  const float* pixels, int rowBytes) {
    std::lock_guard<std::mutex> lock(_textureMutex);
    log().logMessage(LogLevel::Debug, "createTexture: %s (%dx%d, pitch=%d bytes)", name.c_str(),
                     width, height, rowBytes);
    const auto cached = _textureCache.find(name);
    if (cached != _textureCache.end()) {
        releaseTextureLocked(cached->second);
        _textureCache.erase(cached);
    }
    TextureCache entry;
    if (!makeTextureLocked(name, width, height, pixels, rowBytes, entry)) {
        return false;
    }
    // The cache is written only after a successful build.
    _textureCache[name] = entry;
    log().logMessage(LogLevel::Debug, "Texture cached for '%s' (linear=%d)", name.c_str(),
                     entry.isZeroCopy ? 1 : 0);
    return true;
}

// Points an existing texture at new pixels without resizing it. The width and height recorded at
// creation are kept, so `pixels` must cover entry.width by entry.height texels. An uncached name
// returns false.
bool GenericEffect::updateTextureData(const std::string& name, const float* pixels, int rowBytes) {
    std::lock_guard<std::mutex> lock(_textureMutex);
    const auto cached = _textureCache.find(name);
    if (cached == _textureCache.end()) {
        log().logMessage(LogLevel::Error, "No cached texture found for %s", name.c_str());
        return false;
    }
    log().logMessage(LogLevel::Debug, "updateTextureData: %s (pitch=%d bytes)", name.c_str(),
                     rowBytes);
    TextureCache& entry = cached->second;
    // Entries tagged "metal" return false without logging.
    if (entry.platform == "metal") {
        return false;
    }
    if (entry.platform != kPlatform) {
        log().logMessage(LogLevel::Error, "Platform %s not implemented yet",
                         entry.platform.c_str());
        return false;
    }
    gpu::Device& device = *_device;
    if (entry.isZeroCopy) {
        // The view reads the host's buffer where it lies: while the buffer
        // and its layout stay the same there is nothing to update.
        if (entry.texture != 0 && entry.sourcePointer == pixels && entry.rowBytes == rowBytes) {
            log().logMessage(LogLevel::Debug,
                             "Zero-copy pitch2D texture for '%s' reads the same buffer",
                             name.c_str());
            return true;
        }
        log().logMessage(LogLevel::Debug,
                         "Updating zero-copy pitch2D texture for '%s' (recreating view)",
                         name.c_str());
        // The old view is destroyed before the new one is made. If creation then fails, the entry
        // keeps texture 0. The same-buffer check above then fails, so the next call builds the
        // view again.
        if (entry.texture != 0) {
            device.destroyTextureObject(entry.texture);
            entry.texture = 0;
        }
        gpu::TextureObject texture = 0;
        const gpu::Error error = device.createTextureObject(
            &texture, gpu::ResourceDesc::ofPitch2D(pixels, rowBytes, entry.width, entry.height),
            gpu::TextureDesc());
        // The new view uses the same default sampling as makeTextureLocked.
        if (!gpu::succeeded(device, error, "cudaCreateTextureObject (pitch2D update) failed: %s")) {
            return false;
        }
        entry.texture = texture;
        entry.sourcePointer = pixels;
        entry.rowBytes = rowBytes;
        log().logMessage(LogLevel::Debug,
                         "✅ Zero-copy pitch2D texture view updated (no copy "
                         "performed!)");
        return true;
    }
    // The memory type is detected again on every update, without logging, because the buffer
    // passed now may live elsewhere than the one at creation.
    const bool deviceMemory = memoryTypeOf(pixels, false, name) == gpu::MemoryType::Device;
    log().logMessage(LogLevel::Debug, "Updating cudaArray texture for '%s' (copying from %s)",
                     name.c_str(), deviceMemory ? "device" : "host");
    // The copy overwrites the existing array in place, so the texture object bound to it stays the
    // same handle.
    const gpu::Error error = copyIntoArray(device, entry.array, pixels, rowBytes, entry.width,
                                           entry.height, deviceMemory);
    if (!gpu::succeeded(device, error, "cudaMemcpy2DToArray failed (%s): %s",
                        directionName(deviceMemory))) {
        return false;
    }
    log().logMessage(LogLevel::Debug, "✅ cudaArray texture updated (copied %d bytes using %s)",
                     entry.width * entry.height * static_cast<int>(kTexelBytes),
                     directionName(deviceMemory));
    return true;
}

// Releases every cached texture and then the defaults, leaving the cache empty. The mutex is held
// throughout.
void GenericEffect::cleanupTextures() {
    std::lock_guard<std::mutex> lock(_textureMutex);
    log().logMessage(LogLevel::Debug, "cleanupTextures: %d cached",
                     static_cast<int>(_textureCache.size()));
    for (auto& [name, entry] : _textureCache) {
        // Taken before the release, which nulls the array. It only chooses the log line.
        const bool hadArray = !entry.isZeroCopy && entry.array != nullptr;
        releaseTextureLocked(entry);
        if (hadArray) {
            log().logMessage(LogLevel::Debug, "Freed cudaArray for '%s'", name.c_str());
        } else if (entry.isZeroCopy) {
            log().logMessage(LogLevel::Debug,
                             "No cudaArray to free for '%s' (zero-copy linear texture)",
                             name.c_str());
        }
    }
    _textureCache.clear();
    // The three defaults are created together with the same tag, so _defaultBlack's tag is checked
    // for all of them. Clearing the flag lets createDefaultTextures build them again.
    if (_defaultTexturesCreated && _defaultBlack.platform == kPlatform) {
        for (TextureCache* entry : {&_defaultBlack, &_defaultWhite, &_defaultTransparent}) {
            releaseTextureLocked(*entry);
            *entry = TextureCache();
        }
        _defaultTexturesCreated = false;
    }
}

// Returns a copy made under the lock. The handles inside it can still be released afterwards by
// createTexture or cleanupTextures for the same name.
std::optional<GenericEffect::TextureCache> GenericEffect::textureCacheEntry(
    const std::string& name) {
    std::lock_guard<std::mutex> lock(_textureMutex);
    const auto cached = _textureCache.find(name);
    if (cached == _textureCache.end()) {
        return std::nullopt;
    }
    return cached->second;
}

// Builds three 1 x 1 textures once; later calls return true at once. `width` and `height` are only
// logged.
bool GenericEffect::createDefaultTextures(int width, int height) {
    struct DefaultTexture {
        const char* name;
        gpu::Float4 texel;
        // A reference, so the loop writes straight into the member entry.
        TextureCache& entry;
    };
    std::lock_guard<std::mutex> lock(_textureMutex);
    if (_defaultTexturesCreated) {
        return true;
    }
    log().logMessage(LogLevel::Debug, "Creating default textures (%dx%d)", width, height);
    const DefaultTexture defaults[] = {
        {"black", {0.0f, 0.0f, 0.0f, 1.0f}, _defaultBlack},
        {"white", {1.0f, 1.0f, 1.0f, 1.0f}, _defaultWhite},
        {"transparent", {0.0f, 0.0f, 0.0f, 0.0f}, _defaultTransparent}};
    // A failure releases the defaults made before it, so the next render
    // starts afresh without leaking them.
    const auto fail = [&] {
        // Walks all three entries, including those the loop has not reached yet, and resets each
        // one.
        for (const DefaultTexture& made : defaults) {
            releaseTextureLocked(made.entry);
            made.entry = TextureCache();
        }
        return false;
    };
    gpu::Device& device = *_device;
    for (const DefaultTexture& made : defaults) {
        gpu::Array array = nullptr;
        gpu::Error error = device.mallocArray(&array, 1, 1, false);
        if (!gpu::succeeded(device, error, "Failed to allocate %s texture array: %s", made.name)) {
            return fail();
        }
        error =
            copyIntoArray(device, array, &made.texel.x, static_cast<int>(kTexelBytes), 1, 1, false);
        if (!gpu::succeeded(device, error, "Failed to copy %s texture data: %s", made.name)) {
            device.freeArray(array);
            return fail();
        }
        gpu::TextureObject texture = 0;
        error = device.createTextureObject(&texture, gpu::ResourceDesc::ofArray(array),
                                           gpu::TextureDesc());
        if (!gpu::succeeded(device, error, "Failed to create %s texture object: %s", made.name)) {
            device.freeArray(array);
            return fail();
        }
        // These entries have no source pointer, and updateTextureData is never called on them,
        // because they live outside _textureCache.
        made.entry = TextureCache{array, texture, nullptr, 1, 1, kPlatform, false, 16};
    }
    _defaultTexturesCreated = true;
    log().logMessage(LogLevel::Debug, "Created default textures (black, white, transparent)");
    return true;
}

// Mode 1 gives black, 2 white and 3 transparent. Any other mode, or a call before
// createDefaultTextures has succeeded, returns 0.
gpu::TextureObject GenericEffect::getDefaultTexture(int mode) {
    std::lock_guard<std::mutex> lock(_textureMutex);
    if (!_defaultTexturesCreated) {
        log().logMessage(LogLevel::Error, "Default textures not created yet");
        return 0;
    }
    switch (mode) {
        case 1:
            return _defaultBlack.texture;
        case 2:
            return _defaultWhite.texture;
        case 3:
            return _defaultTransparent.texture;
        default:
            return 0;
    }
}
