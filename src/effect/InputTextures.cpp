// Textures of the input images: a texture object per input, laid over the
// host's buffer where it is in the back-end's memory (no copy) or over an
// array that the pixels are copied into; and the three 1 x 1 default
// textures that stand in for unconnected inputs.

#include "effect/InputTextures.h"

#include <cstddef>
#include <utility>

#include "gpu/GpuErrors.h"
#include "util/Logger.h"

namespace {

// The platform name that describe() puts into every TextureCache it returns.
constexpr const char* kPlatform = "cuda";
// Bytes in one RGBA float texel; a copy moves width * kTexelBytes bytes per row, which can be
// fewer than the source's rowBytes when the source pads its rows.
constexpr std::size_t kTexelBytes = sizeof(gpu::Float4);

Logger& log() {
    return *Logger::getInstance();
}

// Names the copy direction in log messages: device memory is copied device-to-device, and every
// other memory type, managed or registered host memory included, host-to-device.
const char* directionName(bool device) {
    return device ? "DeviceToDevice" : "HostToDevice";
}

gpu::CopyKind copyKind(bool device) {
    return device ? gpu::CopyKind::DeviceToDevice : gpu::CopyKind::HostToDevice;
}

// Copies the rows of `pixels` into `array` and waits for it.
gpu::Error copyIntoArray(gpu::Device& device, gpu::Array array, const float* pixels, int rowBytes,
                         int width, int height, bool fromDevice) {
    // Copies `height` rows of width * kTexelBytes bytes each to the array's origin, stepping
    // rowBytes through the source, on the default (null) stream.
    const gpu::Error error = device.memcpy2DToArrayAsync(
        array, 0, 0, pixels, rowBytes, static_cast<std::size_t>(width) * kTexelBytes,
        static_cast<std::size_t>(height), copyKind(fromDevice), nullptr);
    // The copy is asynchronous, so waiting on the stream makes sure the pixels are in the array
    // before the caller can change its buffer. It also surfaces a failure of the copy itself; the
    // first error wins.
    return error != gpu::kSuccess ? error : device.streamSynchronize(nullptr);
}

}  // namespace

gpu::MemoryType memoryTypeOf(gpu::Device& device, const void* pointer, bool logDetection,
                             const std::string& name) {
    gpu::MemoryType type = gpu::MemoryType::Unregistered;
    const gpu::Error error = device.pointerGetAttributes(&type, pointer);
    // Reads and discards the device's last error, so a failed query is not reported again by the
    // next call's error check.
    static_cast<void>(device.getLastError());
    if (error != gpu::kSuccess) {
        if (logDetection) {
            log().logMessage(LogLevel::Debug,
                             "cudaPointerGetAttributes failed (assuming host memory): %s",
                             device.getErrorString(error));
        }
        // A failed query is treated as unregistered host memory, so callers fall back to a
        // host-to-device copy.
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

// The handles are borrowed from this entry and stay valid only until create, update or cleanup
// releases it.
TextureCache InputTextures::Entry::describe() const {
    return TextureCache{array.get(), texture.get(), sourcePointer, width,
                        height,      kPlatform,     isZeroCopy(),  rowBytes};
}

// The texture goes first because it reads the array; each reset's error is only logged, so release
// always goes on to the array.
void InputTextures::Entry::release(gpu::Device& device) {
    gpu::succeeded(device, texture.reset(), "cudaDestroyTextureObject failed");
    gpu::succeeded(device, array.reset(), "cudaFreeArray failed");
}

// On success entry.texture reads entry.sourcePointer with entry.rowBytes, and entry.array stays
// empty, which is what makes isZeroCopy() true. deviceMemory is used only in the message.
bool InputTextures::makeInPlace(gpu::Device& device, const std::string& name, bool deviceMemory,
                                Entry& entry) {
    const int rowBytes = entry.rowBytes;
    log().logMessage(LogLevel::Debug,
                     "Creating ZERO-COPY pitch2D texture for '%s' (%s memory, pitch=%d)",
                     name.c_str(), deviceMemory ? "device" : "host", rowBytes);
    const gpu::Error error = gpu::makeTexture(
        device,
        gpu::ResourceDesc::ofPitch2D(entry.sourcePointer, rowBytes, entry.width, entry.height),
        gpu::TextureDesc(), entry.texture);
    if (error == gpu::kSuccess) {
        log().logMessage(LogLevel::Info,
                         "✅ Created zero-copy pitch2D texture for '%s' (%dx%d, pitch=%d, no GPU "
                         "copy!)",
                         name.c_str(), entry.width, entry.height, rowBytes);
        return true;
    }
    log().logMessage(LogLevel::Debug,
                     "Zero-copy pitch2D failed (%s), falling back to cudaArray copy",
                     device.getErrorString(error));
    // Clears the pending error so the array fallback's checks do not report this failure again.
    static_cast<void>(device.getLastError());
    return false;
}

// Called from create with the mutex held. The entry's source, size and pitch are filled in first
// because makeInPlace reads them from the entry.
std::optional<InputTextures::Entry> InputTextures::makeLocked(gpu::Device& device,
                                                              const std::string& name, int width,
                                                              int height, const float* pixels,
                                                              int rowBytes) {
    const gpu::MemoryType memory = memoryTypeOf(device, pixels, true, name);
    const bool deviceMemory = memory == gpu::MemoryType::Device;
    Entry entry;
    entry.sourcePointer = pixels;
    entry.width = width;
    entry.height = height;
    entry.rowBytes = rowBytes;
    // Device memory on CUDA, any memory on the CPU back-end: no copy needed.
    if (device.texturesReadInPlace(memory) && makeInPlace(device, name, deviceMemory, entry)) {
        return entry;
    }
    log().logMessage(LogLevel::Debug, "Creating cudaArray texture for '%s' (%s memory)",
                     name.c_str(), deviceMemory ? "device" : "host");
    // Turns each upload step's error into a message naming that step; a successful copy also logs
    // how many bytes were moved.
    const auto check = [&](gpu::UploadStep step, gpu::Error error) {
        switch (step) {
            case gpu::UploadStep::Allocate:
                return gpu::succeeded(device, error, "cudaMallocArray failed");
            case gpu::UploadStep::Copy:
                if (!gpu::succeeded(device, error, "cudaMemcpy2DToArray failed (%s)",
                                    directionName(deviceMemory))) {
                    return false;
                }
                log().logMessage(
                    LogLevel::Debug, "✅ cudaArray texture created (copied %d bytes using %s)",
                    width * height * static_cast<int>(kTexelBytes), directionName(deviceMemory));
                return true;
            case gpu::UploadStep::Wrap:
                break;
        }
        // The Wrap step breaks out of the switch to reach this check.
        return gpu::succeeded(device, error, "cudaCreateTextureObject failed");
    };
    gpu::ArrayTexture upload;
    if (!gpu::uploadTexture(device,
                            gpu::PixelRows{pixels, rowBytes, width, height, copyKind(deviceMemory)},
                            gpu::TextureDesc(), check, upload)) {
        // Nothing is cached, so the caller's name is left without a texture.
        return std::nullopt;
    }
    // sourcePointer keeps the address the pixels were copied from, but update never compares it
    // for an array entry.
    entry.array = std::move(upload.array);
    entry.texture = std::move(upload.texture);
    return entry;
}

// Any texture already under `name` is released before the new one is made, so a failed create
// leaves the name with no texture at all.
bool InputTextures::create(gpu::Device& device, const std::string& name, int width, int height,
                           const float* pixels, int rowBytes) {
    std::lock_guard<std::mutex> lock(_textureMutex);
    log().logMessage(LogLevel::Debug, "createTexture: %s (%dx%d, pitch=%d bytes)", name.c_str(),
                     width, height, rowBytes);
    const auto cached = _textureCache.find(name);
    if (cached != _textureCache.end()) {
        // Released explicitly so that destroy failures are logged, then dropped so the emplace
        // below finds the name free.
        cached->second.release(device);
        _textureCache.erase(cached);
    }
    std::optional<Entry> entry = makeLocked(device, name, width, height, pixels, rowBytes);
    if (!entry) {
        return false;
    }
    // Read before the move, because the optional holds a moved-from entry afterwards.
    const bool zeroCopy = entry->isZeroCopy();
    _textureCache.emplace(name, std::move(*entry));
    log().logMessage(LogLevel::Debug, "Texture cached for '%s' (linear=%d)", name.c_str(),
                     zeroCopy ? 1 : 0);
    return true;
}

// Keeps the size given to create; the new pixels must have the same width and height, though their
// row pitch and memory type may change.
bool InputTextures::update(gpu::Device& device, const std::string& name, const float* pixels,
                           int rowBytes) {
    std::lock_guard<std::mutex> lock(_textureMutex);
    const auto cached = _textureCache.find(name);
    if (cached == _textureCache.end()) {
        log().logMessage(LogLevel::Error, "No cached texture found for %s", name.c_str());
        return false;
    }
    log().logMessage(LogLevel::Debug, "updateTextureData: %s (pitch=%d bytes)", name.c_str(),
                     rowBytes);
    Entry& entry = cached->second;
    if (entry.isZeroCopy()) {
        // The view reads the host's buffer where it lies: while the buffer
        // and its layout stay the same there is nothing to update.
        if (entry.texture && entry.sourcePointer == pixels && entry.rowBytes == rowBytes) {
            log().logMessage(LogLevel::Debug,
                             "Zero-copy pitch2D texture for '%s' reads the same buffer",
                             name.c_str());
            return true;
        }
        log().logMessage(LogLevel::Debug,
                         "Updating zero-copy pitch2D texture for '%s' (recreating view)",
                         name.c_str());
        // The old view is destroyed before the new one is made. If making it fails, the entry has
        // no texture, so a later update with the same pointer does not take the shortcut above and
        // tries again.
        static_cast<void>(entry.texture.reset());
        const gpu::Error error = gpu::makeTexture(
            device, gpu::ResourceDesc::ofPitch2D(pixels, rowBytes, entry.width, entry.height),
            gpu::TextureDesc(), entry.texture);
        if (!gpu::succeeded(device, error, "cudaCreateTextureObject (pitch2D update) failed")) {
            return false;
        }
        // Recorded only after success, so a failed update leaves the previous source and pitch in
        // the entry.
        entry.sourcePointer = pixels;
        entry.rowBytes = rowBytes;
        log().logMessage(LogLevel::Debug,
                         "✅ Zero-copy pitch2D texture view updated (no copy "
                         "performed!)");
        return true;
    }
    // The memory type is detected again on every update because the host may pass a buffer in
    // different memory each time; logging stays off here.
    const bool deviceMemory = memoryTypeOf(device, pixels, false, name) == gpu::MemoryType::Device;
    log().logMessage(LogLevel::Debug, "Updating cudaArray texture for '%s' (copying from %s)",
                     name.c_str(), deviceMemory ? "device" : "host");
    // Copies into the array that create made, at the entry's size, from the new pitch.
    const gpu::Error error = copyIntoArray(device, entry.array.get(), pixels, rowBytes, entry.width,
                                           entry.height, deviceMemory);
    if (!gpu::succeeded(device, error, "cudaMemcpy2DToArray failed (%s)",
                        directionName(deviceMemory))) {
        return false;
    }
    log().logMessage(LogLevel::Debug, "✅ cudaArray texture updated (copied %d bytes using %s)",
                     entry.width * entry.height * static_cast<int>(kTexelBytes),
                     directionName(deviceMemory));
    return true;
}

void InputTextures::cleanup(gpu::Device& device) {
    std::lock_guard<std::mutex> lock(_textureMutex);
    log().logMessage(LogLevel::Debug, "cleanupTextures: %d cached",
                     static_cast<int>(_textureCache.size()));
    for (auto& [name, entry] : _textureCache) {
        // Read before release, because release resets the array and the entry would then look
        // zero-copy.
        const bool hadArray = !entry.isZeroCopy();
        entry.release(device);
        if (hadArray) {
            log().logMessage(LogLevel::Debug, "Freed cudaArray for '%s'", name.c_str());
        } else {
            log().logMessage(LogLevel::Debug,
                             "No cudaArray to free for '%s' (zero-copy linear texture)",
                             name.c_str());
        }
    }
    // Every entry has been released above, so clearing the map only drops empty entries.
    _textureCache.clear();
    if (_defaultTexturesCreated) {
        for (Entry* entry : {&_defaultBlack, &_defaultWhite, &_defaultTransparent}) {
            entry->release(device);
            *entry = Entry();
        }
        _defaultTexturesCreated = false;
    }
}

std::optional<TextureCache> InputTextures::entry(const std::string& name) {
    std::lock_guard<std::mutex> lock(_textureMutex);
    const auto cached = _textureCache.find(name);
    if (cached == _textureCache.end()) {
        return std::nullopt;
    }
    // Returns a copy of the entry's description; its handles are borrowed.
    return cached->second.describe();
}

bool InputTextures::createDefaults(gpu::Device& device, int width, int height) {
    // Ties each default's name and texel value to the member that receives it.
    struct DefaultTexture {
        const char* name;
        gpu::Float4 texel;
        Entry& entry;
    };
    std::lock_guard<std::mutex> lock(_textureMutex);
    // Once made, the defaults are kept as they are; a different size does not rebuild them.
    if (_defaultTexturesCreated) {
        return true;
    }
    log().logMessage(LogLevel::Debug, "Creating default textures (%dx%d)", width, height);
    const DefaultTexture defaults[] = {
        {"black", {0.0f, 0.0f, 0.0f, 1.0f}, _defaultBlack},
        {"white", {1.0f, 1.0f, 1.0f, 1.0f}, _defaultWhite},
        {"transparent", {0.0f, 0.0f, 0.0f, 0.0f}, _defaultTransparent}};
    // Made in full or not at all, so the next render starts afresh.
    Entry made[3];
    // Each texture is built into made[i]. On a failure the function returns at once, and entries
    // already in `made` are dropped with it while the members stay untouched.
    for (std::size_t i = 0; i < 3; ++i) {
        const char* name = defaults[i].name;
        // `name` is captured by reference to this iteration's local and is used only within this
        // iteration's upload.
        const auto check = [&](gpu::UploadStep step, gpu::Error error) {
            switch (step) {
                case gpu::UploadStep::Allocate:
                    return gpu::succeeded(device, error, "Failed to allocate %s texture array",
                                          name);
                case gpu::UploadStep::Copy:
                    return gpu::succeeded(device, error, "Failed to copy %s texture data", name);
                case gpu::UploadStep::Wrap:
                    break;
            }
            return gpu::succeeded(device, error, "Failed to create %s texture object", name);
        };
        gpu::ArrayTexture upload;
        // A single row one texel wide and one texel high, read from the texel's first float in
        // host memory.
        if (!gpu::uploadTexture(
                device,
                gpu::PixelRows{&defaults[i].texel.x, static_cast<std::ptrdiff_t>(kTexelBytes), 1, 1,
                               gpu::CopyKind::HostToDevice},
                gpu::TextureDesc(), check, upload)) {
            return false;
        }
        made[i].array = std::move(upload.array);
        made[i].texture = std::move(upload.texture);
        made[i].width = 1;
        made[i].height = 1;
        made[i].rowBytes = static_cast<int>(kTexelBytes);
    }
    // Moved into the members only after all three uploads succeed.
    for (std::size_t i = 0; i < 3; ++i) {
        defaults[i].entry = std::move(made[i]);
    }
    _defaultTexturesCreated = true;
    log().logMessage(LogLevel::Debug, "Created default textures (black, white, transparent)");
    return true;
}

bool InputTextures::defaultsCreated() {
    std::lock_guard<std::mutex> lock(_textureMutex);
    return _defaultTexturesCreated;
}

// The handle is borrowed and stops being valid once cleanup runs.
gpu::TextureObject InputTextures::defaultTexture(int mode) {
    std::lock_guard<std::mutex> lock(_textureMutex);
    if (!_defaultTexturesCreated) {
        log().logMessage(LogLevel::Error, "Default textures not created yet");
        return 0;
    }
    switch (mode) {
        case 1:
            return _defaultBlack.texture.get();
        case 2:
            return _defaultWhite.texture.get();
        case 3:
            return _defaultTransparent.texture.get();
        default:
            return 0;
    }
}
