// Bundled texture resources: the definition's EXR images compiled into the
// plug-in, decoded and uploaded once per instance, and handed to every
// kernel pass in the resource record.

#include "effect/BundledTextures.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "effect/EmbeddedResources.h"
#include "gpu/GpuErrors.h"
#include "util/ExrDecoder.h"
#include "util/Logger.h"

namespace {

Logger& log() {
    return *Logger::getInstance();
}

// The embedded file's key: the `file` attribute cut before its last dot.
std::string resourceKey(const std::string& file) {
    // For example "noise.exr" gives "noise", "lut.v2.exr" gives "lut.v2", and a name with no dot
    // is used whole.
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

int samplerModeOf(const std::string& sampler) {
    // Only "nearest" selects 1; "linear", any other text and an empty string give 0.
    return sampler == "nearest" ? 1 : 0;
}

int wrapModeOf(const std::string& wrap) {
    // "repeat" is 1, "mirror" 2 and anything else 0 (clamp); addressModeOf below maps these codes
    // back to device modes.
    if (wrap == "repeat") {
        return 1;
    }
    return wrap == "mirror" ? 2 : 0;
}

gpu::AddressMode addressModeOf(int wrapMode) {
    switch (wrapMode) {
        case 1:
            return gpu::AddressMode::Wrap;
        case 2:
            return gpu::AddressMode::Mirror;
        default:
            // Codes other than 1 and 2, including 0, clamp.
            return gpu::AddressMode::Clamp;
    }
}

}  // namespace

namespace {

// A resource's picture, decoded from the embedded file, with the channel
// count its metadata gives.
struct DecodedResource {
    ExrImage image;
    // Taken from the embedded metadata, not the decoded image; load stores it beside the decoded
    // width and height.
    int channels = 0;
};

// Nothing (with the reason logged) when the file is not embedded or does not
// decode.
std::optional<DecodedResource> decodeResource(const XMLEffectDefinition::ResourceDef& resource) {
    const std::string key = resourceKey(resource.file);
    log().logMessage(LogLevel::Error, "[loadBundledResources] looking up '%s' as '%s'",
                     resource.name.c_str(), key.c_str());
    // The embedded width and height are only logged; the record built by load takes its size from
    // the decoded image.
    const EmbeddedResource* embedded = findEmbeddedResource(key);
    if (embedded == nullptr) {
        log().logMessage(LogLevel::Error,
                         "Bundled resource '%s' (file: %s, lookup: %s) not found in embedded data",
                         resource.name.c_str(), resource.file.c_str(), key.c_str());
        return std::nullopt;
    }
    log().logMessage(LogLevel::Info, "Loading resource '%s': %dx%d, %d channels, %zu bytes",
                     resource.name.c_str(), embedded->width, embedded->height, embedded->channels,
                     embedded->size);
    DecodedResource decoded;
    decoded.channels = embedded->channels;
    if (const Outcome decodedWell = decodeExr(embedded->bytes, embedded->size, decoded.image);
        !decodedWell) {
        log().logMessage(LogLevel::Error, "Failed to decode EXR '%s': %s", resource.name.c_str(),
                         decodedWell.failure().message.c_str());
        return std::nullopt;
    }
    log().logMessage(LogLevel::Debug, "Decoded EXR '%s': %dx%d (expected %dx%d from metadata)",
                     resource.name.c_str(), decoded.image.width, decoded.image.height,
                     embedded->width, embedded->height);
    return decoded;
}

// Uploads the picture into `entry`'s array and texture, sampled as the
// entry says; false (logged) when the device fails a step.
bool uploadResource(gpu::Device& device, const ExrImage& image, BundledResourceCache& entry) {
    gpu::TextureDesc sampling;
    sampling.addressModeX = addressModeOf(entry.wrapMode);
    // One wrap mode from the resource applies to both axes.
    sampling.addressModeY = sampling.addressModeX;
    sampling.filterMode = entry.samplerMode == 1 ? gpu::FilterMode::Point : gpu::FilterMode::Linear;
    const char* name = entry.name.c_str();
    // The message depends on which upload step failed. Wrap leaves the switch and reaches the
    // final return, which uses the texture-object message.
    const auto check = [&](gpu::UploadStep step, gpu::Error status) {
        switch (step) {
            case gpu::UploadStep::Allocate:
                return gpu::succeeded(device, status, "Failed to allocate CUDA array for '%s'",
                                      name);
            case gpu::UploadStep::Copy:
                return gpu::succeeded(device, status, "Failed to copy data to CUDA array for '%s'",
                                      name);
            case gpu::UploadStep::Wrap:
                break;
        }
        return gpu::succeeded(device, status, "Failed to create CUDA texture object for '%s'",
                              name);
    };
    const gpu::PixelRows pixels{
        image.rgba.get(),
        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(image.width) * sizeof(gpu::Float4)),
        image.width, image.height, gpu::CopyKind::HostToDevice};
    gpu::ArrayTexture upload;
    if (!gpu::uploadTexture(device, pixels, sampling, check, upload)) {
        return false;
    }
    // The array and texture are set only after the whole upload succeeds, so a failed upload
    // leaves entry without device objects, and load discards it.
    entry.array = std::move(upload.array);
    entry.texture = std::move(upload.texture);
    log().logMessage(LogLevel::Info, "Created CUDA texture for resource '%s'", name);
    return true;
}

}  // namespace

void BundledTextures::load(gpu::Device& device,
                           const std::vector<XMLEffectDefinition::ResourceDef>& resources) {
    // A completed load is not redone; unload, or a load with a device failure, leaves this flag
    // false.
    if (_bundledResourcesLoaded) {
        return;
    }
    if (resources.empty()) {
        log().logMessage(LogLevel::Debug, "No bundled resources to load");
        // Marked loaded so that an empty list returns at the first check next time.
        _bundledResourcesLoaded = true;
        return;
    }
    log().logMessage(LogLevel::Info, "Loading %zu bundled resources...", resources.size());
    // What an earlier load left after the device failed it is loaded again in
    // full, so the resources keep their definition order.
    release();
    // Tracks device failures only. A resource that is missing or fails to decode is skipped
    // without setting it, so it never causes a reload.
    bool deviceFailed = false;
    for (const XMLEffectDefinition::ResourceDef& resource : resources) {
        const std::optional<DecodedResource> decoded = decodeResource(resource);
        if (!decoded) {
            continue;
        }
        BundledResourceCache entry;
        entry.width = decoded->image.width;
        entry.height = decoded->image.height;
        entry.channels = decoded->channels;
        entry.name = resource.name;
        entry.samplerMode = samplerModeOf(resource.sampler);
        entry.wrapMode = wrapModeOf(resource.wrap);
        if (!uploadResource(device, decoded->image, entry)) {
            deviceFailed = true;
            continue;
        }
        _bundledResources.push_back(std::move(entry));
    }
    // A resource the device could not take (out of memory, say) may load at
    // the next render; one that is missing or does not decode never will.
    _bundledResourcesLoaded = !deviceFailed;
    log().logMessage(LogLevel::Info, "Loaded %zu/%zu bundled resources successfully",
                     _bundledResources.size(), resources.size());
    if (deviceFailed) {
        log().logMessage(LogLevel::Info,
                         "Bundled resources will be loaded again at the next render");
    }
}

void BundledTextures::release() {
    // With nothing loaded the flag is left alone, so an empty list stays marked loaded; unload
    // clears the flag itself for this case.
    if (_bundledResources.empty()) {
        return;
    }
    log().logMessage(LogLevel::Debug, "Freeing %zu bundled resources", _bundledResources.size());
    // Each entry's texture is destroyed before its array, because members are destroyed in reverse
    // declaration order.
    _bundledResources.clear();
    _bundledResourcesLoaded = false;
}

void BundledTextures::unload() {
    release();
    _bundledResourcesLoaded = false;
}

void BundledTextures::populate(BundledResources& record) const {
    // The count is reset so the record holds only this call's entries.
    record.count = 0;
    for (const BundledResourceCache& resource : _bundledResources) {
        if (record.count >= MAX_BUNDLED_RESOURCES) {
            break;
        }
        BundledResourceEntry& entry = record.resources[record.count];
        // The record keeps raw pointers into _bundledResources. They stay valid only until
        // release, unload or a reloading load clears the vector.
        entry.texture = resource.texture.get();
        entry.name = resource.name.c_str();
        entry.width = resource.width;
        entry.height = resource.height;
        entry.channels = resource.channels;
        entry.samplerMode = resource.samplerMode;
        entry.wrapMode = resource.wrapMode;
        log().logMessage(LogLevel::Error,
                         "Populating bundled resource '%s': samplerMode=%d, wrapMode=%d",
                         resource.name.c_str(), resource.samplerMode, resource.wrapMode);
        ++record.count;
    }
    // Resources past the limit are dropped from the record only; they stay loaded.
    if (_bundledResources.size() > static_cast<std::size_t>(MAX_BUNDLED_RESOURCES)) {
        log().logMessage(LogLevel::Error,
                         "WARNING: %zu bundled resources exceed MAX_BUNDLED_RESOURCES (%d), "
                         "truncated",
                         _bundledResources.size(), MAX_BUNDLED_RESOURCES);
    }
}
