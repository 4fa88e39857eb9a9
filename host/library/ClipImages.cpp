/*
 * Turns one source picture into the images a plug-in fetches per clip. Each clip name gets one
 * buffer on its first fetch, kept for this object's lifetime. beginFrame sets the frame's time and
 * clears the output. fetch, under the mutex, builds or reuses the buffer and hands out a tracked
 * property set describing it. endAction turns unreleased handles and failures into warnings,
 * downloads the output from the device and restores inputs the plug-in overwrote, and output reads
 * back the rendered pixels. Buffers with pixels are mirrored to the device when one is given.
 */
#include "library/ClipImages.h"

#include <algorithm>
#include <cstdio>

#include "library/HostError.h"
#include "ofx/api/ofx_image_effect.h"

namespace ofxhost {

namespace {

// The plural "s" is added for every count but one: "1 image", "3 images".
std::string countOf(std::size_t count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// `picture` seen through `bounds`: pixel (x, y) of the result is the
// picture's pixel (bounds.x1 + x, bounds.y1 + y), transparent black where the
// picture has none.
RgbaImage placed(const RgbaImage& picture, const OfxRectI& bounds) {
    // Reversed bounds give a picture of zero size rather than a negative one.
    RgbaImage result(std::max(0, bounds.x2 - bounds.x1), std::max(0, bounds.y2 - bounds.y1));
    for (int y = 0; y < result.height(); ++y) {
        const int row = bounds.y1 + y;
        for (int x = 0; x < result.width(); ++x) {
            const int column = bounds.x1 + x;
            // Bounds with x1 = -2 over a picture 10 wide put source column 0 at result column 2,
            // leaving result columns 0 and 1 transparent black.
            if (row >= 0 && row < picture.height() && column >= 0 && column < picture.width()) {
                std::copy_n(picture.at(column, row), 4, result.at(x, y));
            }
        }
    }
    return result;
}

}  // namespace

ClipImages::ClipImages(const RgbaImage& source, const HostOptions& options, CudaDevice* device)
    : _source(source), _options(options), _device(device) {
    // Placed once here, so every later refill of an input copies from the same picture.
    if (_options.inputBounds) {
        _placedSource = placed(_source, *_options.inputBounds);
    }
}

const RgbaImage& ClipImages::inputPicture() const {
    return _placedSource ? *_placedSource : _source;
}

void ClipImages::beginFrame(double time) {
    std::lock_guard<std::mutex> lock(_mutex);
    _time = time;
    // The frame count goes into each image's unique identifier, so identifiers differ between
    // frames even at the same time.
    ++_frame;
    for (auto& [name, buffer] : _buffers) {
        // Only output buffers are cleared; input buffers keep their source pixels from frame to
        // frame. The cleared bytes are uploaded too, so a render on the device also starts from
        // transparent black.
        if (buffer.output && buffer.pixels) {
            buffer.pixels->clear();
            upload(buffer);
        }
    }
}

// Called with _mutex held, by beginFrame, bufferFor and endAction; without device memory the host
// rows are the image itself.
void ClipImages::upload(Buffer& buffer) {
    if (buffer.device) {
        _device->upload(*buffer.device, buffer.pixels->rows());
    }
}

ClipImages::Buffer& ClipImages::bufferFor(const Clip& clip, bool output) {
    // Buffers are keyed by clip name, so a later fetch, even at another time, reuses the first
    // buffer and its addresses.
    const auto found = _buffers.find(clip.name());
    if (found != _buffers.end()) {
        return found->second;
    }
    const PropertySet& properties = clip.properties();
    const PixelFormat format(properties.getString(kOfxImageEffectPropPixelDepth),
                             properties.getString(kOfxImageEffectPropComponents));
    // The output always covers the whole source picture; only inputs take the optional input
    // bounds.
    OfxRectI bounds{0, 0, _source.width(), _source.height()};
    if (!output && _options.inputBounds) {
        bounds = *_options.inputBounds;
    }
    Buffer buffer{format, bounds, output, nullptr, std::nullopt};
    const RgbaImage& picture = output ? _source : inputPicture();
    // With zero width or height no pixels or device memory are allocated, and the image goes out
    // with null data and row bytes 0.
    if (picture.width() > 0 && picture.height() > 0) {
        buffer.pixels = std::make_unique<ImageBuffer>(format, picture.width(), picture.height(),
                                                      _options.rowLayout);
        // Only inputs receive the picture; the output buffer is left for the plug-in to render
        // into.
        if (!output) {
            buffer.pixels->fill(picture);
        }
        if (_device != nullptr) {
            buffer.device = _device->allocate(buffer.pixels->rowsSize());
            upload(buffer);
        }
    }
    // The name was not found above, so emplace always inserts.
    return _buffers.emplace(clip.name(), std::move(buffer)).first->second;
}

std::unique_ptr<PropertySet> ClipImages::imageProperties(const Clip& clip, Buffer& buffer,
                                                         double time) const {
    const PropertySet& clipProperties = clip.properties();
    unsigned char* data = nullptr;
    int rowBytes = 0;
    if (buffer.pixels) {
        data = buffer.pixels->data();
        rowBytes = buffer.pixels->rowBytes();
    }
    // The data pointer may lie past the start of the rows; the same offset into device memory
    // gives the matching device address.
    if (buffer.device) {
        // The device copy holds the same bytes as the host rows.
        data = buffer.device->data() + (data - buffer.pixels->rows());
    }
    char identifier[128];
    // Joins clip name, time and frame count: "Source" at time 3 in the second frame reads
    // "Source@3#2".
    std::snprintf(identifier, sizeof identifier, "%s@%g#%d", clip.name().c_str(), time, _frame);
    const OfxRectI& bounds = buffer.bounds;
    auto image = std::make_unique<PropertySet>();
    image->addString(kOfxPropType, {kOfxTypeImage})
        .addString(kOfxImageEffectPropPixelDepth, {buffer.format.depth()})
        .addString(kOfxImageEffectPropComponents, {buffer.format.components()})
        .addString(kOfxImageEffectPropPreMultiplication,
                   {clipProperties.getString(kOfxImageEffectPropPreMultiplication)})
        .addDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0})
        .addDouble(kOfxImagePropPixelAspectRatio,
                   {clipProperties.getDouble(kOfxImagePropPixelAspectRatio)})
        .addPointer(kOfxImagePropData, {data})
        .addInt(kOfxImagePropBounds, {bounds.x1, bounds.y1, bounds.x2, bounds.y2})
        .addInt(kOfxImagePropRegionOfDefinition, {bounds.x1, bounds.y1, bounds.x2, bounds.y2})
        .addInt(kOfxImagePropRowBytes, {rowBytes})
        .addString(kOfxImagePropField, {kOfxImageFieldNone})
        .addString(kOfxImagePropUniqueIdentifier, {identifier});
    // The options can hide named properties from one clip's images; they are removed after the
    // full set is built.
    const auto withheld = _options.withheldImageProperties.find(clip.name());
    if (withheld != _options.withheldImageProperties.end()) {
        for (const std::string& property : withheld->second) {
            image->remove(property);
        }
    }
    return image;
}

OfxStatus ClipImages::fetch(const Clip& clip, double time, OfxPropertySetHandle& image) {
    std::lock_guard<std::mutex> lock(_mutex);
    const bool output = clip.name() == kOfxImageEffectOutputClipName;
    // Only the output is tied to the frame's time, compared exactly; inputs may be fetched at any
    // time and give the same source.
    if (!clip.connected() || (output && time != _time)) {
        return kOfxStatFailed;
    }
    // A HostError while making the buffer, such as a pixel format PixelFormat refuses, fails only
    // this fetch; its message waits for endAction.
    try {
        Buffer& buffer = bufferFor(clip, output);
        // The handle is recorded with its clip name, so endAction can group unreleased images by
        // clip.
        image = _handles.add(imageProperties(clip, buffer, time), clip.name());
    } catch (const HostError& error) {
        _failures.push_back("the " + clip.name() + " image could not be made: " + error.what());
        return kOfxStatFailed;
    }
    return kOfxStatOK;
}

void ClipImages::endAction(const std::string& action, const std::string& plugin,
                           std::vector<std::string>& warnings) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Counting per clip gives one warning per clip, in name order.
    std::map<std::string, std::size_t> unreleased;
    for (const std::string& clip : _handles.takeUnreleased()) {
        ++unreleased[clip];
    }
    for (const auto& [clip, count] : unreleased) {
        warnings.push_back(plugin + " did not release " + countOf(count, "image") + " of " + clip +
                           " in " + action);
    }
    for (const std::string& failure : _failures) {
        warnings.push_back(failure + " (" + action + ")");
    }
    // Cleared so that each failure is reported after one action only.
    _failures.clear();
    for (auto& [name, buffer] : _buffers) {
        if (!buffer.pixels) {
            continue;
        }
        if (buffer.output && buffer.device) {
            // Downloaded before the untouched check, so the check sees what the plug-in wrote on
            // the device.
            _device->download(buffer.pixels->rows(), *buffer.device);
        }
        if (!buffer.pixels->untouched()) {
            warnings.push_back(plugin + " wrote outside the pixels of the " + name +
                               " image (into row padding or beyond its rows) in " + action);
            // An overwritten input is refilled and uploaded again, so the next action sees the
            // source; the output is left as rendered.
            if (!buffer.output) {
                buffer.pixels->fill(inputPicture());
                upload(buffer);
            }
        }
    }
}

RgbaImage ClipImages::output() const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& [name, buffer] : _buffers) {
        // Returns the first buffer marked output that has pixels.
        if (buffer.output && buffer.pixels) {
            return buffer.pixels->read();
        }
    }
    // Never fetched, or fetched without pixels: transparent black at the source's size.
    return RgbaImage(_source.width(), _source.height());
}

}  // namespace ofxhost
