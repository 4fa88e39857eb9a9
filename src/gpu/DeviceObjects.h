#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "gpu/Device.h"

// Owners of the facade's objects: each holds one buffer, array, texture or
// surface with the back-end that issued it and releases it when it goes, on
// every path. They move, never copy. The make functions are the only way
// the render path creates objects: on failure the owner stays empty and the
// back-end's error is returned (and left as the thread's last error), so the
// caller reports it as it sees fit and nothing half-made survives it.
namespace gpu {

template <class Handle, Error (Device::*Release)(Handle)>
class DeviceObject {
  public:
    DeviceObject() = default;
    DeviceObject(Device& device, Handle handle) : _device(&device), _handle(handle) {}
    DeviceObject(DeviceObject&& other) noexcept
        : _device(other._device), _handle(std::exchange(other._handle, Handle{})) {}
    DeviceObject& operator=(DeviceObject&& other) noexcept {
        if (this != &other) {
            static_cast<void>(reset());
            _device = other._device;
            _handle = std::exchange(other._handle, Handle{});
        }
        return *this;
    }
    DeviceObject(const DeviceObject&) = delete;
    DeviceObject& operator=(const DeviceObject&) = delete;
    // A failed release is left as the thread's last error, as a plain call
    // would leave it.
    ~DeviceObject() { static_cast<void>(reset()); }

    Handle get() const { return _handle; }
    explicit operator bool() const { return _handle != Handle{}; }

    // Releases the object now; the back-end's answer (success when empty).
    Error reset() {
        if (_handle == Handle{}) {
            return kSuccess;
        }
        const Handle handle = std::exchange(_handle, Handle{});
        return (_device->*Release)(handle);
    }

  private:
    Device* _device = nullptr;
    Handle _handle{};
};

using UniqueArray = DeviceObject<Array, &Device::freeArray>;
using UniqueTexture = DeviceObject<TextureObject, &Device::destroyTextureObject>;
using UniqueSurface = DeviceObject<SurfaceObject, &Device::destroySurfaceObject>;

// Linear memory, seen as Float4 pixels where the render path uses it so.
class UniqueBuffer : public DeviceObject<void*, &Device::free> {
  public:
    using DeviceObject::DeviceObject;
    float* pixels() const { return static_cast<float*>(get()); }
};

Error makeBuffer(Device& device, std::size_t bytes, UniqueBuffer& made);
Error makeArray(Device& device, int width, int height, bool surfaceLoadStore, UniqueArray& made);
Error makeTexture(Device& device, const ResourceDesc& resource, const TextureDesc& sampling,
                  UniqueTexture& made);
Error makeSurface(Device& device, const ResourceDesc& resource, UniqueSurface& made);

// A texture over an array of its own holding a copy of pixels.
struct ArrayTexture {
    UniqueArray array;  // declared first: the texture goes before it
    UniqueTexture texture;
};

// Pixels to upload: rows `rowBytes` apart from `first`, in host or in the
// back-end's memory as `kind` says.
struct PixelRows {
    const void* first = nullptr;
    std::ptrdiff_t rowBytes = 0;
    int width = 0;
    int height = 0;
    CopyKind kind = CopyKind::HostToDevice;
};

// The steps of an upload, in order.
enum class UploadStep { Allocate, Copy, Wrap };

// Makes an array of the pixels' size, copies them in (waiting for the
// default stream) and lays a texture over it. After each step `check` is
// told its result and answers whether to go on; it reports failures, the
// upload only stops. `made` is written only when every step succeeded.
bool uploadTexture(Device& device, const PixelRows& pixels, const TextureDesc& sampling,
                   const std::function<bool(UploadStep, Error)>& check, ArrayTexture& made);

}  // namespace gpu
