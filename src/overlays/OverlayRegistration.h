#pragma once

#include "definition/XMLEffectDefinition.h"
#include "ofx/support/ImageEffectDescriptor.h"

namespace OFX {

// The overlay step of an effect's describe action. On a host that shows
// overlays it registers the interact for the definition: the definition's own
// controls (recorded in the OverlayDefinitionRegistry under the effect's name,
// which becomes the active effect), else the centre-point crosshair when the
// definition has a 2D parameter "center", else none. Host refusals are logged
// by the descriptor; describe goes on either way.
void registerOverlayInteract(ImageEffectDescriptor& desc, const XMLEffectDefinition& definition);

}  // namespace OFX
