#include "ofx/support/Clip.h"

#include <utility>

#include "ofx/support/SuiteError.h"
#include "ofx/support/Suites.h"

namespace OFX {

Clip::Clip(OfxImageClipHandle handle, std::string name, OfxPropertySetHandle properties)
    : _handle(handle), _name(std::move(name)), _properties(properties) {}

bool Clip::isConnected() const {
    return _properties.getInt(kOfxImageClipPropConnected) != 0;
}

OfxRectD Clip::getRegionOfDefinition(double time) const {
    const auto& get = Private::suiteFunction(Private::imageEffectSuite().clipGetRegionOfDefinition,
                                             "clipGetRegionOfDefinition");
    OfxRectD region{0.0, 0.0, 0.0, 0.0};
    throwIfFailed(get(_handle, time, &region),
                  "Failed to get the region of definition of clip " + _name);
    return region;
}

}  // namespace OFX
