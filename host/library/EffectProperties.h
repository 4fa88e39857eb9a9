#pragma once

#include <string>

#include "library/HostOptions.h"
#include "library/PropertySet.h"
#include "ofx/api/ofx_core.h"
#include "ofx/api/ofx_image_effect.h"

namespace ofxhost {

// The size in pixels of the project an instance works in, which is also the
// size of every clip's images.
struct ProjectSize {
    int width = 1920;
    int height = 1080;
};

// The properties, with their defaults, of the objects of an image effect:
// what a plug-in may set on descriptors and what the host fills in on
// instances.
void defineEffectDescriptorProperties(PropertySet& set, const HostOptions& options,
                                      const std::string& bundlePath);
void defineEffectInstanceProperties(PropertySet& set, const std::string& context,
                                    void* descriptorHandle, const ProjectSize& project);
void defineParamSetProperties(PropertySet& set);
void defineClipDescriptorProperties(PropertySet& set, const std::string& name);
void defineClipInstanceProperties(PropertySet& set, bool connected, const std::string& pixelDepth);
void defineInteractDescriptorProperties(PropertySet& set);
// An overlay interact instance over the effect instance `effect`, in a
// viewport of `viewport` screen pixels.
void defineInteractInstanceProperties(PropertySet& set, OfxImageEffectHandle effect,
                                      const OfxPointI& viewport);

// The region every connected clip covers: the project, in canonical
// coordinates.
OfxRectD projectRegion(const ProjectSize& project);

}  // namespace ofxhost
