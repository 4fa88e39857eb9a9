/*
 * Builds clip descriptors and clip instances over a property set, and turns the opaque handles
 * plug-ins pass back into Clip objects.
 */
#include "library/Clip.h"

#include "library/EffectProperties.h"

namespace ofxhost {

Clip::Clip(const std::string& name) : _name(name) {
    defineClipDescriptorProperties(_properties, name);
}

Clip::Clip(const Clip& descriptor, bool connected, const std::string& pixelDepth)
    : _name(descriptor._name) {
    // The descriptor's properties are copied first, and the instance properties are then defined
    // on top of them.
    _properties.assign(descriptor._properties);
    defineClipInstanceProperties(_properties, connected, pixelDepth);
}

bool Clip::connected() const {
    return _properties.getInt(kOfxImageClipPropConnected) != 0;
}

// handle() is only the object's address cast to the handle type; fromHandle looks it up in
// LiveHandles<Clip> rather than casting it back.
Clip* Clip::fromHandle(OfxImageClipHandle handle) {
    return LiveHandles<Clip>::find(handle);
}

OfxImageClipHandle Clip::handle() const {
    return reinterpret_cast<OfxImageClipHandle>(const_cast<Clip*>(this));
}

}  // namespace ofxhost
