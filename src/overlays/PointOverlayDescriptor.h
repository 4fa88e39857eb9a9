#pragma once

#include "ofx/support/OverlayDescriptor.h"
#include "overlays/PointOverlayInteract.h"

namespace OFX {

// Registers PointOverlayInteract as an effect's overlay; its interacts are
// labelled "centre-point".
class PointOverlayDescriptor
    : public DefaultEffectOverlayDescriptor<PointOverlayDescriptor, PointOverlayInteract> {
  public:
    PointOverlayDescriptor() : DefaultEffectOverlayDescriptor("centre-point") {}
};

}  // namespace OFX
