#pragma once

#include <string>
#include <vector>

#include "definition/XMLEffectDefinition.h"
#include "gpu/Device.h"
#include "gpu/DeviceObjects.h"
#include "gpu/KernelParameters.h"

// One loaded texture resource of the definition.
struct BundledResourceCache {
    gpu::UniqueArray array;  // declared first: the texture goes before it
    gpu::UniqueTexture texture;
    int width = 0;
    int height = 0;
    int channels = 0;
    std::string name;
    int samplerMode = 0;  // 0 linear, 1 nearest
    int wrapMode = 0;     // 0 clamp, 1 repeat, 2 mirror
};

// The definition's texture resources: EXR images compiled into the
// plug-in, decoded and uploaded once per instance, in definition order,
// and handed to every kernel pass in the resource record.
class BundledTextures {
  public:
    // Loads what is not loaded yet. A load the device failed part of is done
    // again, in full, at the next call; a resource that is missing or does
    // not decode is left out for good.
    void load(gpu::Device& device, const std::vector<XMLEffectDefinition::ResourceDef>& resources);
    bool loaded() const { return _bundledResourcesLoaded; }
    // Releases them all (loaded() stays as it was when there were none).
    void release();
    // Releases them and loads them again at the next call.
    void unload();
    // The first MAX_BUNDLED_RESOURCES of them, into the kernels' record.
    void populate(BundledResources& record) const;
    const std::vector<BundledResourceCache>& resources() const { return _bundledResources; }

  private:
    std::vector<BundledResourceCache> _bundledResources;
    bool _bundledResourcesLoaded = false;
};
