#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "gpu/Device.h"
#include "gpu/DeviceObjects.h"

// What an input's texture was made from, with its handles (borrowed: the
// textures own them).
struct TextureCache {
    gpu::Array array = nullptr;  // null for a zero-copy texture
    gpu::TextureObject texture = 0;
    const void* sourcePointer = nullptr;
    int width = 0;
    int height = 0;
    std::string platform;
    bool isZeroCopy = false;
    int rowBytes = 0;  // of the memory it was made from
};

// The texture objects of an instance's input images, one per input, laid
// over the host's buffer where the back-end can read it in place (no copy)
// or over an array the pixels are copied into; and the three 1 x 1 default
// textures (black, white, transparent) that stand in for unconnected
// inputs. Every call takes the textures' mutex itself. A call that fails
// logs why and keeps nothing it made.
class InputTextures {
  public:
    bool create(gpu::Device& device, const std::string& name, int width, int height,
                const float* pixels, int rowBytes);
    bool update(gpu::Device& device, const std::string& name, const float* pixels, int rowBytes);
    // Releases every texture, the defaults included.
    void cleanup(gpu::Device& device);
    std::optional<TextureCache> entry(const std::string& name);

    // The defaults, made once; the size is only logged.
    bool createDefaults(gpu::Device& device, int width, int height);
    bool defaultsCreated();
    // 1 black, 2 white, 3 transparent; 0 for other modes and before the
    // defaults are made.
    gpu::TextureObject defaultTexture(int mode);

  private:
    struct Entry {
        gpu::UniqueArray array;
        gpu::UniqueTexture texture;
        const void* sourcePointer = nullptr;
        int width = 0;
        int height = 0;
        int rowBytes = 0;

        bool isZeroCopy() const { return !array; }
        TextureCache describe() const;
        // Releases the texture, then the array it reads; failures are logged.
        void release(gpu::Device& device);
    };

    // A texture over `pixels`: pitch-2D in place where the back-end reads
    // the memory there, else an array copy. The caller holds `_mutex`.
    // A pitch-2D texture over the pixels `entry` names, where they lie;
    // false (the reason logged at debug level) when the back-end refuses it.
    static bool makeInPlace(gpu::Device& device, const std::string& name, bool deviceMemory,
                            Entry& entry);
    static std::optional<Entry> makeLocked(gpu::Device& device, const std::string& name, int width,
                                           int height, const float* pixels, int rowBytes);

    std::map<std::string, Entry> _textureCache;
    std::mutex _textureMutex;
    Entry _defaultBlack;
    Entry _defaultWhite;
    Entry _defaultTransparent;
    bool _defaultTexturesCreated = false;
};

// Where `pointer` lies, as `device` sees it (unregistered host memory when
// the back-end cannot tell); `logDetection` logs the answer for `name`.
gpu::MemoryType memoryTypeOf(gpu::Device& device, const void* pointer, bool logDetection,
                             const std::string& name);
