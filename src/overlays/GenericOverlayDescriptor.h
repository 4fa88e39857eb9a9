#pragma once

#include "ofx/support/OverlayDescriptor.h"
#include "overlays/GenericOverlayInteract.h"

namespace OFX {

// Registers GenericOverlayInteract as an effect's overlay; its interacts are
// labelled "generic".
class GenericOverlayDescriptor
    : public DefaultEffectOverlayDescriptor<GenericOverlayDescriptor, GenericOverlayInteract> {
  public:
    GenericOverlayDescriptor() : DefaultEffectOverlayDescriptor("generic") {}
};

}  // namespace OFX
