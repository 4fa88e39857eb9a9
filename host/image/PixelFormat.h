#pragma once

#include <string>

namespace ofxhost {

// How one pixel of a clip's images is stored: a depth (kOfxBitDepth* string)
// and components (kOfxImageComponent* string) of those this host hands out:
// byte, half and float depths; RGBA, RGB and alpha components.
class PixelFormat {
  public:
    // Throws HostError for a depth or components the host does not hand out.
    PixelFormat(const std::string& depth, const std::string& components);

    static bool knownDepth(const std::string& depth);
    static bool knownComponents(const std::string& components);

    const std::string& depth() const { return _depth; }
    const std::string& components() const { return _components; }
    int bytesPerPixel() const { return _componentCount * _bytesPerComponent; }

    // One RGBA pixel into this format: bytes are clamped to 0..1 and
    // rounded, halves rounded to nearest; RGB drops alpha, alpha keeps alpha.
    void encode(const float* rgba, unsigned char* pixel) const;
    // Back to RGBA: RGB gets an opaque alpha, an alpha image reads as white
    // premultiplied by its alpha.
    void decode(const unsigned char* pixel, float* rgba) const;

  private:
    void encodeComponent(float value, unsigned char* component) const;
    float decodeComponent(const unsigned char* component) const;

    std::string _depth;
    std::string _components;
    int _componentCount = 0;
    int _bytesPerComponent = 0;
};

}  // namespace ofxhost
