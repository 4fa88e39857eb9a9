#pragma once

#include "gpu/GpuTypes.h"

// What the plug-in's own effect offers the processor beyond an OFX effect:
// the 1 x 1 default textures that stand in for unconnected inputs. A
// processor working for any other effect does without.
class DefaultTextureProvider {
  public:
    // Mode 1 black, 2 white, 3 transparent; 0 for other modes or before the
    // defaults exist.
    virtual gpu::TextureObject getDefaultTexture(int mode) = 0;

  protected:
    ~DefaultTextureProvider() = default;
};
