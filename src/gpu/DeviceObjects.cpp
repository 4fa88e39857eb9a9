/*
 * Wraps each facade allocation so that success hands the handle to an owner object and failure
 * leaves that owner empty, with the back-end's error returned either way. uploadTexture chains
 * three such steps: array allocation, a copy that waits for completion, and texture creation. It
 * reports each step through the caller's check and builds the result in a local until all three
 * succeed.
 */
#include "gpu/DeviceObjects.h"

#include <utility>

namespace gpu {

Error makeBuffer(Device& device, std::size_t bytes, UniqueBuffer& made) {
    void* pointer = nullptr;
    const Error error = device.malloc(&pointer, bytes);
    // The move assignment releases whatever `made` held before, on success and on failure alike.
    made = error == kSuccess ? UniqueBuffer(device, pointer) : UniqueBuffer();
    return error;
}

Error makeArray(Device& device, int width, int height, bool surfaceLoadStore, UniqueArray& made) {
    Array array = nullptr;
    const Error error = device.mallocArray(&array, width, height, surfaceLoadStore);
    made = error == kSuccess ? UniqueArray(device, array) : UniqueArray();
    return error;
}

Error makeTexture(Device& device, const ResourceDesc& resource, const TextureDesc& sampling,
                  UniqueTexture& made) {
    TextureObject texture = 0;
    const Error error = device.createTextureObject(&texture, resource, sampling);
    made = error == kSuccess ? UniqueTexture(device, texture) : UniqueTexture();
    return error;
}

Error makeSurface(Device& device, const ResourceDesc& resource, UniqueSurface& made) {
    SurfaceObject surface = 0;
    const Error error = device.createSurfaceObject(&surface, resource);
    made = error == kSuccess ? UniqueSurface(device, surface) : UniqueSurface();
    return error;
}

bool uploadTexture(Device& device, const PixelRows& pixels, const TextureDesc& sampling,
                   const std::function<bool(UploadStep, Error)>& check, ArrayTexture& made) {
    ArrayTexture upload;
    if (!check(UploadStep::Allocate,
               makeArray(device, pixels.width, pixels.height, false, upload.array))) {
        return false;
    }
    Error error =
        device.memcpy2DToArrayAsync(upload.array.get(), 0, 0, pixels.first, pixels.rowBytes,
                                    static_cast<std::size_t>(pixels.width) * sizeof(Float4),
                                    static_cast<std::size_t>(pixels.height), pixels.kind, nullptr);
    // Waiting only after a queued copy keeps the copy's own error as the one that check sees.
    if (error == kSuccess) {
        error = device.streamSynchronize(nullptr);
    }
    // Evaluation stops early, so a failed copy stops before any texture is made. On a false
    // return, `upload` releases what it made and `made` keeps its old contents.
    if (!check(UploadStep::Copy, error) ||
        !check(UploadStep::Wrap, makeTexture(device, ResourceDesc::ofArray(upload.array.get()),
                                             sampling, upload.texture))) {
        return false;
    }
    // What `made` held goes as a whole, its texture before its array.
    static_cast<void>(std::exchange(made, std::move(upload)));
    return true;
}

}  // namespace gpu
