#pragma once

#include <string>

#include "library/LiveHandles.h"
#include "library/PropertySet.h"
#include "ofx/api/ofx_image_effect.h"

namespace ofxhost {

class ClipImages;

// A clip descriptor (from clipDefine) or a clip instance of an effect
// instance. Plug-ins see descriptors only through their property set.
class Clip {
  public:
    // A descriptor with the clip descriptor properties at their defaults.
    explicit Clip(const std::string& name);
    // An instance of `descriptor`: its described properties plus what the
    // host fills in, for a connected clip images of `pixelDepth`.
    Clip(const Clip& descriptor, bool connected, const std::string& pixelDepth);
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    static Clip* fromHandle(OfxImageClipHandle handle);
    OfxImageClipHandle handle() const;

    const std::string& name() const { return _name; }
    PropertySet& properties() { return _properties; }
    const PropertySet& properties() const { return _properties; }
    bool connected() const;
    // Of an instance: the region its images cover, in canonical coordinates.
    const OfxRectD& regionOfDefinition() const { return _regionOfDefinition; }
    void setRegionOfDefinition(const OfxRectD& region) { _regionOfDefinition = region; }

    // Where clipGetImage finds images: set while the effect renders, null
    // otherwise (no image is then available).
    ClipImages* images() const { return _images; }
    void setImages(ClipImages* images) { _images = images; }

  private:
    std::string _name;
    PropertySet _properties;
    OfxRectD _regionOfDefinition{0.0, 0.0, 0.0, 0.0};
    ClipImages* _images = nullptr;
    HandleRegistration<Clip> _registration{this};
};

}  // namespace ofxhost
