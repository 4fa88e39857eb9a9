/*
 * Holds a host image handle together with its pixel pointer, bounds, row bytes and format
 * properties, all read once in the constructor. The handle goes back to the host through
 * clipReleaseImage in the destructor, or in the constructor when a required property is missing.
 */
#include "ofx/support/Image.h"

#include "ofx/api/ofx_image_effect.h"
#include "ofx/support/SuiteError.h"
#include "ofx/support/Suites.h"

namespace OFX {

namespace {

template <class T, class Read>
T optionalProperty(T fallback, Read&& read) {
    try {
        return read();
    } catch (const SuiteError&) {
        return fallback;
    }
}

void releaseImage(OfxPropertySetHandle handle) {
    const OfxImageEffectSuiteV1* suite = Private::gEffectSuite;
    // Uses the global suite pointer directly and skips the release when the suite or its entry is
    // null, so an image that outlives the suite is simply not released.
    if (suite != nullptr && suite->clipReleaseImage != nullptr) {
        suite->clipReleaseImage(handle);
    }
}

}  // namespace

Image::Image(OfxPropertySetHandle handle) : _handle(handle) {
    try {
        const PropertySet properties(handle);
        _data = properties.getPointer(kOfxImagePropData);
        _bounds = OfxRectI{
            properties.getInt(kOfxImagePropBounds, 0), properties.getInt(kOfxImagePropBounds, 1),
            properties.getInt(kOfxImagePropBounds, 2), properties.getInt(kOfxImagePropBounds, 3)};
        _rowBytes = properties.getInt(kOfxImagePropRowBytes);
        _pixelAspectRatio = optionalProperty(
            1.0, [&] { return properties.getDouble(kOfxImagePropPixelAspectRatio); });
        _pixelDepth = optionalProperty(
            std::string(), [&] { return properties.getString(kOfxImageEffectPropPixelDepth); });
        _components = optionalProperty(
            std::string(), [&] { return properties.getString(kOfxImageEffectPropComponents); });
    } catch (...) {
        releaseImage(handle);
        throw;
    }
}

Image::~Image() {
    releaseImage(_handle);
}

}  // namespace OFX
