/*
 * Wraps a host clip handle, reading its properties on demand and fetching images and regions
 * through the image effect suite. The property getters turn a missing property into an empty or
 * false result, while getRegionOfDefinition passes the host's status to throwIfFailed.
 */
#include "ofx/support/Clip.h"

#include <utility>

#include "ofx/support/SuiteError.h"
#include "ofx/support/Suites.h"

namespace OFX {

Clip::Clip(OfxImageClipHandle handle, std::string name, OfxPropertySetHandle properties)
    : _handle(handle), _name(std::move(name)), _properties(properties) {}

std::string Clip::getPixelDepth() const {
    try {
        return _properties.getString(kOfxImageEffectPropPixelDepth);
    } catch (const SuiteError&) {
        return std::string();
    }
}

std::string Clip::getPixelComponents() const {
    try {
        return _properties.getString(kOfxImageEffectPropComponents);
    } catch (const SuiteError&) {
        return std::string();
    }
}

bool Clip::isConnected() const {
    try {
        return _properties.getInt(kOfxImageClipPropConnected) != 0;
    } catch (const SuiteError&) {
        return false;
    }
}

std::unique_ptr<Image> Clip::fetchImage(double time) const {
    const auto& get =
        Private::suiteFunction(Private::imageEffectSuite().clipGetImage, "clipGetImage");
    OfxPropertySetHandle image = nullptr;
    // A failing status and a null image both give null, so callers need only one check. On success
    // the Image takes the handle and releases it when destroyed.
    if (get(_handle, time, nullptr, &image) != kOfxStatOK || image == nullptr) {
        return nullptr;
    }
    return std::make_unique<Image>(image);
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
