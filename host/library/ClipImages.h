#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "image/PixelFormat.h"
#include "image/RgbaImage.h"
#include "library/Clip.h"
#include "library/CudaDevice.h"
#include "library/HostOptions.h"
#include "library/ImageBuffer.h"
#include "library/ImageHandles.h"
#include "ofx/api/ofx_core.h"

namespace ofxhost {

// What the clips of a rendering instance deliver from clipGetImage: for each
// connected input the source picture, for the output clip the image the
// plug-in renders into, each in its clip's pixel format and the host's row
// layout, in host memory or, given a CUDA device, in device memory. The
// buffers live as long as this object, so a plug-in sees the same addresses
// frame after frame, as from a host playing a clip. Every image handed out
// is tracked until released. Safe to fetch from the plug-in's threads.
//
// The host options decide the row layout, and whether input images have
// other bounds than the picture's and image property sets lack properties.
// An image without pixels (an empty picture, or input bounds that hold
// none) is handed over with its empty bounds, no data and row bytes 0.
class ClipImages {
  public:
    ClipImages(const RgbaImage& source, const HostOptions& options, CudaDevice* device);

    // Starts the frame at `time`: the output image is transparent black.
    void beginFrame(double time);
    // clipGetImage: kOfxStatFailed for an unconnected clip and for the
    // output at another time than the frame's.
    OfxStatus fetch(const Clip& clip, double time, OfxPropertySetHandle& image);
    // After the action `action` of `plugin`: a warning for every image not
    // released and every image the plug-in wrote outside of (into row padding
    // or beyond its rows); the output is brought back from the device.
    void endAction(const std::string& action, const std::string& plugin,
                   std::vector<std::string>& warnings);
    // The output image as rendered; transparent black when never fetched.
    RgbaImage output() const;

  private:
    struct Buffer {
        PixelFormat format;
        OfxRectI bounds;
        bool output;
        // Null for an image without pixels.
        std::unique_ptr<ImageBuffer> pixels;
        std::optional<CudaDevice::Memory> device;
    };

    // What the input images hold: the source, seen through the input bounds
    // the options give.
    const RgbaImage& inputPicture() const;
    Buffer& bufferFor(const Clip& clip, bool output);
    void upload(Buffer& buffer);
    std::unique_ptr<PropertySet> imageProperties(const Clip& clip, Buffer& buffer,
                                                 double time) const;

    const RgbaImage& _source;
    const HostOptions _options;
    // The source seen through the input bounds, when the options give them.
    std::optional<RgbaImage> _placedSource;
    CudaDevice* _device;
    double _time = 0.0;
    int _frame = 0;
    mutable std::mutex _mutex;
    std::map<std::string, Buffer> _buffers;
    ImageHandles _handles;
    // Why images could not be made, reported after the action.
    std::vector<std::string> _failures;
};

}  // namespace ofxhost
