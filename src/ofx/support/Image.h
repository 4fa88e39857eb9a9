#pragma once

#include <cstddef>
#include <string>

#include "ofx/api/ofx_core.h"
#include "ofx/support/PropertySet.h"

namespace OFX {

// An image fetched from a clip, released back to the host when destroyed.
// Pixel (x, y), in the image's pixel coordinates, starts at
// getPixelData() + (y - bounds.y1) * rowBytes + (x - bounds.x1) * pixel
// bytes; rows may be padded, and row bytes are negative for bottom-up
// buffers.
class Image {
  public:
    // Takes over an image handle from clipGetImage; reads its properties.
    // Throws SuiteError (releasing the image) when the host gives no pixel
    // data pointer, bounds or row bytes.
    explicit Image(OfxPropertySetHandle handle);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void* getPixelData() const { return _data; }
    const OfxRectI& getBounds() const { return _bounds; }
    int getRowBytes() const { return _rowBytes; }
    // 1 when the host leaves it out.
    double getPixelAspectRatio() const { return _pixelAspectRatio; }
    // The kOfxBitDepth* and kOfxImageComponent* values; empty when missing.
    const std::string& getPixelDepth() const { return _pixelDepth; }
    const std::string& getPixelComponents() const { return _components; }

  private:
    OfxPropertySetHandle _handle;
    void* _data = nullptr;
    OfxRectI _bounds{0, 0, 0, 0};
    int _rowBytes = 0;
    double _pixelAspectRatio = 1.0;
    std::string _pixelDepth;
    std::string _components;
};

}  // namespace OFX
