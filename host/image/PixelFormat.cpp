/*
 * Describes one pixel layout the host hands out, meaning an OFX bit depth and component set looked
 * up in two small tables, and converts pixels between it and four RGBA floats. The constructor
 * validates both names and stores the byte and component counts. encode and decode walk a pixel's
 * components and call encodeComponent and decodeComponent, which handle the byte, half and float
 * cases.
 */
#include "image/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "image/HalfFloat.h"
#include "library/HostError.h"
#include "ofx/api/ofx_image_effect.h"

namespace ofxhost {

namespace {

struct NamedSize {
    const char* name;
    int size;
};

// Bytes per component of each depth, components per pixel of each kind.
constexpr NamedSize kDepths[] = {
    {kOfxBitDepthByte, 1}, {kOfxBitDepthHalf, 2}, {kOfxBitDepthFloat, 4}};
// The order of the components gives how many are stored; the alpha-only entry stores just one.
constexpr NamedSize kComponents[] = {
    {kOfxImageComponentRGBA, 4}, {kOfxImageComponentRGB, 3}, {kOfxImageComponentAlpha, 1}};

// Taking the array by reference lets N follow each table's length.
template <std::size_t N>
const NamedSize* findNamed(const NamedSize (&table)[N], const std::string& name) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [&](const NamedSize& entry) { return name == entry.name; });
    return found == std::end(table) ? nullptr : found;
}

}  // namespace

// Unknown names throw here, so every constructed PixelFormat has a byte size of 1, 2 or 4 and 1, 3
// or 4 components.
PixelFormat::PixelFormat(const std::string& depth, const std::string& components)
    : _depth(depth), _components(components) {
    const NamedSize* depthEntry = findNamed(kDepths, depth);
    if (depthEntry == nullptr) {
        throw HostError("images of depth " + depth + " are not handed out by this host");
    }
    const NamedSize* componentEntry = findNamed(kComponents, components);
    if (componentEntry == nullptr) {
        throw HostError("images with components " + components +
                        " are not handed out by this host");
    }
    _bytesPerComponent = depthEntry->size;
    _componentCount = componentEntry->size;
}

bool PixelFormat::knownDepth(const std::string& depth) {
    return findNamed(kDepths, depth) != nullptr;
}

bool PixelFormat::knownComponents(const std::string& components) {
    return findNamed(kComponents, components) != nullptr;
}

void PixelFormat::encodeComponent(float value, unsigned char* component) const {
    if (_bytesPerComponent == 1) {
        // NaN counts as 0, like anything below the range.
        const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
        *component = static_cast<unsigned char>(std::lround(clamped * 255.0f));
    } else if (_bytesPerComponent == 2) {
        const std::uint16_t half = floatToHalf(value);
        // memcpy moves bytes, so the component address need not be aligned for its type.
        std::memcpy(component, &half, sizeof half);
    } else {
        std::memcpy(component, &value, sizeof value);
    }
}

float PixelFormat::decodeComponent(const unsigned char* component) const {
    if (_bytesPerComponent == 1) {
        // Bytes map back to 0..1, so 255 gives 1.0 and 128 gives about 0.502.
        return static_cast<float>(*component) / 255.0f;
    }
    if (_bytesPerComponent == 2) {
        std::uint16_t half = 0;
        std::memcpy(&half, component, sizeof half);
        return halfToFloat(half);
    }
    float value = 0.0f;
    std::memcpy(&value, component, sizeof value);
    return value;
}

void PixelFormat::encode(const float* rgba, unsigned char* pixel) const {
    // An alpha image stores the fourth component only.
    const int first = _componentCount == 1 ? 3 : 0;
    for (int c = 0; c < _componentCount; ++c) {
        encodeComponent(rgba[first + c], pixel + c * _bytesPerComponent);
    }
}

void PixelFormat::decode(const unsigned char* pixel, float* rgba) const {
    if (_componentCount == 1) {
        const float alpha = decodeComponent(pixel);
        // A one-component pixel is spread to all four channels, so its alpha also serves as grey.
        std::fill(rgba, rgba + 4, alpha);
        return;
    }
    for (int c = 0; c < _componentCount; ++c) {
        rgba[c] = decodeComponent(pixel + c * _bytesPerComponent);
    }
    if (_componentCount == 3) {
        // RGB pixels have no stored alpha, so they decode as opaque.
        rgba[3] = 1.0f;
    }
}

}  // namespace ofxhost
