#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/PropertySet.h"
#include "ofx/api/ofx_core.h"

namespace ofxhost {

// The image handles clipGetImage handed to a plug-in, each a property set
// owned here until the plug-in releases it, so that images a plug-in forgets
// can be named afterwards. Thread-safe: plug-ins fetch and release on their
// own threads.
class ImageHandles {
  public:
    ImageHandles() = default;
    // Images still held become invalid handles.
    ~ImageHandles();
    ImageHandles(const ImageHandles&) = delete;
    ImageHandles& operator=(const ImageHandles&) = delete;

    OfxPropertySetHandle add(std::unique_ptr<PropertySet> image, const std::string& clip);
    // clipReleaseImage: frees an image that any live ImageHandles handed
    // out; false for a handle none of them holds.
    static bool release(OfxPropertySetHandle handle);
    // The clip of each image not released yet; those images are dropped.
    std::vector<std::string> takeUnreleased();

  private:
    struct Held {
        std::unique_ptr<PropertySet> image;
        std::string clip;
    };
    std::map<OfxPropertySetHandle, Held> _held;
};

}  // namespace ofxhost
