/*
 * Builds interact descriptors around a plug-in's overlay entry point, and instances that reuse
 * that entry point with properties for one effect and one viewport; handles are object addresses,
 * checked through LiveHandles.
 */
#include "library/Interact.h"

#include "library/EffectProperties.h"

namespace ofxhost {

Interact::Interact(OfxPluginEntryPoint* entry) : _entry(entry) {
    defineInteractDescriptorProperties(_properties);
}

Interact::Interact(const Interact& descriptor, OfxImageEffectHandle effect,
                   const OfxPointI& viewport)
    : _entry(descriptor._entry) {
    // Instance properties are defined afresh and are not copied from the descriptor's.
    defineInteractInstanceProperties(_properties, effect, viewport);
}

Interact* Interact::fromHandle(OfxInteractHandle handle) {
    return LiveHandles<Interact>::find(handle);
}

OfxInteractHandle Interact::handle() const {
    return reinterpret_cast<OfxInteractHandle>(const_cast<Interact*>(this));
}

}  // namespace ofxhost
