#pragma once

#include "ofx/api/ofx_core.h"

namespace OFX {

class EffectOverlayDescriptor;

namespace Private {

// Runs one action of an overlay interact of `descriptor`'s kind: describe,
// create and destroy instances, draw, pen and focus actions. Interacts are
// owned here from create to destroy and keep their effect instance alive;
// actions on a handle that is no live interact, and key actions, get
// kOfxStatReplyDefault. Never throws: every exception becomes a standard
// status.
OfxStatus dispatchInteractAction(EffectOverlayDescriptor& descriptor, const char* action,
                                 const void* handle, OfxPropertySetHandle inArgs,
                                 OfxPropertySetHandle outArgs) noexcept;

}  // namespace Private

}  // namespace OFX
