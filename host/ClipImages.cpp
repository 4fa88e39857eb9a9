/*
 * Keeps one pixel buffer per clip name for an effect instance, with an optional copy on a CUDA
 * device. Input buffers hold the source, and the output buffer is cleared at each beginFrame.
 * fetch makes a buffer on a clip's first request and returns an image property set pointing at the
 * host or device bytes. endAction turns unreleased images and failures into warnings, downloads
 * the output, checks for writes outside the pixels and restores damaged inputs. The public methods
 * other than the constructor take one mutex.
 */
#include "ClipImages.h"

#include <cstdio>

#include "HostError.h"
#include "ofx/api/ofx_image_effect.h"

namespace ofxhost {

namespace {

// countOf(1, "image") gives "1 image"; 0 or 3 gives "0 images" or "3 images".
std::string countOf(std::size_t count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace

// The source is held by reference and must outlive this object; a null device keeps every buffer
// on the host.
ClipImages::ClipImages(const RgbaImage& source, RowLayout layout, CudaDevice* device)
    : _source(source), _layout(layout), _device(device) {}

void ClipImages::beginFrame(double time) {
    std::lock_guard<std::mutex> lock(_mutex);
    _time = time;
    // A new frame number makes image identifiers differ between frames, even at the same time.
    ++_frame;
    for (auto& [name, buffer] : _buffers) {
        // Only output buffers are reset; input buffers keep the source pixels across frames.
        if (buffer.output) {
            buffer.pixels->clear();
            upload(buffer);
        }
    }
}

void ClipImages::upload(Buffer& buffer) {
    if (buffer.device) {
        _device->upload(*buffer.device, buffer.pixels->rows());
    }
}

// The first fetch of a clip fixes its pixel format from the clip's depth and components at that
// moment; later fetches reuse the buffer whatever the output flag says.
ClipImages::Buffer& ClipImages::bufferFor(const Clip& clip, bool output) {
    const auto found = _buffers.find(clip.name());
    if (found != _buffers.end()) {
        return found->second;
    }
    const PropertySet& properties = clip.properties();
    const PixelFormat format(properties.getString(kOfxImageEffectPropPixelDepth),
                             properties.getString(kOfxImageEffectPropComponents));
    Buffer buffer;
    buffer.pixels =
        std::make_unique<ImageBuffer>(format, _source.width(), _source.height(), _layout);
    buffer.output = output;
    if (!output) {
        buffer.pixels->fill(_source);
    }
    if (_device != nullptr) {
        // The device copy is sized to the whole rows block, padding included.
        buffer.device = _device->allocate(buffer.pixels->rowsSize());
        upload(buffer);
    }
    // Nodes of a std::map do not move, so the returned reference stays valid.
    return _buffers.emplace(clip.name(), std::move(buffer)).first->second;
}

std::unique_ptr<PropertySet> ClipImages::imageProperties(const Clip& clip, Buffer& buffer,
                                                         double time) const {
    const PropertySet& clipProperties = clip.properties();
    const ImageBuffer& pixels = *buffer.pixels;
    unsigned char* data = buffer.pixels->data();
    if (buffer.device) {
        // The device copy holds the same bytes as the host rows.
        data = buffer.device->data() + (data - buffer.pixels->rows());
    }
    char identifier[128];
    // For example "Source@3#4" for clip Source at time 3 in frame 4; snprintf cuts it to 127
    // characters.
    std::snprintf(identifier, sizeof identifier, "%s@%g#%d", clip.name().c_str(), time, _frame);
    const int width = pixels.width();
    const int height = pixels.height();
    auto image = std::make_unique<PropertySet>();
    image->addString(kOfxPropType, {kOfxTypeImage})
        .addString(kOfxImageEffectPropPixelDepth, {pixels.format().depth()})
        .addString(kOfxImageEffectPropComponents, {pixels.format().components()})
        .addString(kOfxImageEffectPropPreMultiplication,
                   {clipProperties.getString(kOfxImageEffectPropPreMultiplication)})
        .addDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0})
        .addDouble(kOfxImagePropPixelAspectRatio,
                   {clipProperties.getDouble(kOfxImagePropPixelAspectRatio)})
        .addPointer(kOfxImagePropData, {data})
        .addInt(kOfxImagePropBounds, {0, 0, width, height})
        .addInt(kOfxImagePropRegionOfDefinition, {0, 0, width, height})
        .addInt(kOfxImagePropRowBytes, {pixels.rowBytes()})
        .addString(kOfxImagePropField, {kOfxImageFieldNone})
        .addString(kOfxImagePropUniqueIdentifier, {identifier});
    return image;
}

OfxStatus ClipImages::fetch(const Clip& clip, double time, OfxPropertySetHandle& image) {
    std::lock_guard<std::mutex> lock(_mutex);
    const bool output = clip.name() == kOfxImageEffectOutputClipName;
    // The output can only be fetched at the current frame's time; inputs can be fetched at any
    // time and show the same source.
    if (!clip.connected() || (output && time != _time)) {
        return kOfxStatFailed;
    }
    try {
        Buffer& buffer = bufferFor(clip, output);
        // The handle is registered under the clip name, so unreleased handles can be counted per
        // clip.
        image = _handles.add(imageProperties(clip, buffer, time), clip.name());
    } catch (const HostError& error) {
        // Reported, with the action's name, at the next endAction.
        _failures.push_back("the " + clip.name() + " image could not be made: " + error.what());
        return kOfxStatFailed;
    }
    return kOfxStatOK;
}

void ClipImages::endAction(const std::string& action, const std::string& plugin,
                           std::vector<std::string>& warnings) {
    std::lock_guard<std::mutex> lock(_mutex);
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
    // Cleared so that each failure is reported once.
    _failures.clear();
    for (auto& [name, buffer] : _buffers) {
        if (buffer.output && buffer.device) {
            // The download comes before the untouched check, so writes made on the device are
            // caught in the host copy.
            _device->download(buffer.pixels->rows(), *buffer.device);
        }
        if (!buffer.pixels->untouched()) {
            warnings.push_back(plugin + " wrote outside the pixels of the " + name +
                               " image (into row padding or beyond its rows) in " + action);
            if (!buffer.output) {
                // A damaged input is refilled and uploaded again so that the next action sees the
                // source; the output is left as written.
                buffer.pixels->fill(_source);
                upload(buffer);
            }
        }
    }
}

RgbaImage ClipImages::output() const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& [name, buffer] : _buffers) {
        if (buffer.output) {
            return buffer.pixels->read();
        }
    }
    // When no output buffer has been made yet, a blank image the size of the source is returned.
    return RgbaImage(_source.width(), _source.height());
}

}  // namespace ofxhost
