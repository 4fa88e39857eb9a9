#pragma once

#include <memory>
#include <string>

#include "ofx/api/ofx_image_effect.h"
#include "ofx/support/Image.h"
#include "ofx/support/PropertySet.h"

namespace OFX {

// A clip of an effect instance, fetched by name from the host. The host owns
// the clip; this object wraps its handle and properties and is owned by the
// ImageEffect that fetched it.
class Clip {
  public:
    Clip(OfxImageClipHandle handle, std::string name, OfxPropertySetHandle properties);
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    OfxImageClipHandle getHandle() const { return _handle; }
    const std::string& getName() const { return _name; }
    const PropertySet& getPropertySet() const { return _properties; }

    // The clip's current kOfxBitDepth* and kOfxImageComponent* values;
    // empty when the host does not say.
    std::string getPixelDepth() const;
    std::string getPixelComponents() const;
    // False when the host does not say.
    bool isConnected() const;

    // The clip's image at `time`, or null when the host has none to give.
    std::unique_ptr<Image> fetchImage(double time) const;
    // The area the clip's images cover at `time`, in canonical coordinates.
    // Throws SuiteError when the host refuses.
    OfxRectD getRegionOfDefinition(double time) const;

  private:
    OfxImageClipHandle _handle;
    std::string _name;
    PropertySet _properties;
};

}  // namespace OFX
