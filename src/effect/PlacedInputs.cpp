/*
 * Puts every input on the output frame's pixel grid so that one pitch addresses all inputs alike.
 * When an input's bounds cover the frame, place offsets into the input's own buffer and copies
 * nothing. Otherwise copyFor provides a frame-sized device buffer cleared to zero, and place
 * copies the overlapping rectangle into it. Copies are kept per input name and reused while the
 * device, bounds and frame stay the same; any change replaces them. Every device copy waits on the
 * default stream before returning.
 */
#include "effect/PlacedInputs.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "gpu/GpuErrors.h"
#include "util/Logger.h"

namespace {

// Signed, so offsets computed with it against an int row pitch stay in pointer-difference
// arithmetic.
constexpr std::ptrdiff_t kTexelBytes = sizeof(gpu::Float4);
// Rows of zeros the host sends at a time when it clears a copy.
constexpr int kClearRows = 64;

bool sameRect(const OfxRectI& a, const OfxRectI& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// True when every edge of `inner` lies on or inside `outer`; for example, bounds (0,0)-(1920,1080)
// cover a frame of (100,100)-(500,500).
bool covers(const OfxRectI& outer, const OfxRectI& inner) {
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && outer.x2 >= inner.x2 &&
           outer.y2 >= inner.y2;
}

// The pixel `dx` across and `dy` up from the pixel at `first`.
template <class Byte>
Byte* pixelAt(Byte* first, std::ptrdiff_t rowBytes, int dx, int dy) {
    // For example, dx = 2 and dy = 3 gives first + 3 * rowBytes + 2 * kTexelBytes.
    return first + dy * rowBytes + dx * kTexelBytes;
}

}  // namespace

void PlacedInputs::release() {
    // Clearing the map destroys each copy's buffer along with it.
    _copies.clear();
}

const PlacedInputs::Copy* PlacedInputs::copyFor(gpu::Device& device, const std::string& name,
                                                const OfxRectI& bounds, const OfxRectI& frame) {
    const auto found = _copies.find(name);
    if (found != _copies.end()) {
        const Copy& copy = found->second;
        // A reused copy still holds zeros outside the overlap, because the same bounds and frame
        // give the same overlap, which place overwrites each time.
        if (copy.device == &device && sameRect(copy.bounds, bounds) &&
            sameRect(copy.frame, frame)) {
            return &copy;
        }
        _copies.erase(found);
    }
    Logger::getInstance()->logMessage(
        LogLevel::Info,
        "Input '%s' (%d,%d to %d,%d) does not cover the output (%d,%d to %d,%d): it is copied "
        "onto the output's pixels",
        name.c_str(), bounds.x1, bounds.y1, bounds.x2, bounds.y2, frame.x1, frame.y1, frame.x2,
        frame.y2);
    // Rows are packed with no padding; a frame 1920 pixels wide has 1920 * kTexelBytes bytes per
    // row.
    const std::size_t rowBytes = static_cast<std::size_t>(frame.x2 - frame.x1) * kTexelBytes;
    const int height = frame.y2 - frame.y1;
    gpu::UniqueBuffer made;
    if (!gpu::succeeded(device,
                        gpu::makeBuffer(device, rowBytes * static_cast<std::size_t>(height), made),
                        "Failed to allocate the copy of input '%s'", name.c_str())) {
        return nullptr;
    }
    // Where the input has no pixels the copy stays transparent black.
    const std::vector<unsigned char> zeros(rowBytes * static_cast<std::size_t>(kClearRows), 0);
    gpu::Error error = gpu::kSuccess;
    // Sends the zeros kClearRows rows at a time and stops at the first error; a height of 150 goes
    // in chunks of 64, 64 and 22 rows.
    for (int row = 0; row < height && error == gpu::kSuccess; row += kClearRows) {
        const std::size_t rows = static_cast<std::size_t>(std::min(kClearRows, height - row));
        error = device.memcpyAsync(
            static_cast<unsigned char*>(made.get()) + static_cast<std::size_t>(row) * rowBytes,
            zeros.data(), rows * rowBytes, gpu::CopyKind::HostToDevice, nullptr);
    }
    if (error == gpu::kSuccess) {
        // The asynchronous copies read the host vector `zeros`, so they must finish before it goes
        // out of scope.
        error = device.streamSynchronize(nullptr);
    }
    if (!gpu::succeeded(device, error, "Failed to clear the copy of input '%s'", name.c_str())) {
        return nullptr;
    }
    // The pointer into the map stays valid until this name's copy is replaced or release clears
    // the map.
    return &(_copies[name] = Copy{&device, std::move(made), bounds, frame});
}

std::optional<PlacedPixels> PlacedInputs::place(gpu::Device& device, const std::string& name,
                                                const float* pixels, int rowBytes,
                                                const OfxRectI& bounds, const OfxRectI& frame,
                                                bool deviceMemory) {
    // The returned pointer is offset so that the frame's corner is the first pixel, and the
    // input's own row pitch is kept; bounds starting at (0,0) with a frame starting at (100,50)
    // skip 50 rows and 100 texels.
    if (covers(bounds, frame)) {
        const unsigned char* first = pixelAt(reinterpret_cast<const unsigned char*>(pixels),
                                             rowBytes, frame.x1 - bounds.x1, frame.y1 - bounds.y1);
        return PlacedPixels{reinterpret_cast<const float*>(first), rowBytes};
    }
    const Copy* copy = copyFor(device, name, bounds, frame);
    if (copy == nullptr) {
        return std::nullopt;
    }
    // Matches the packed row size of the buffer that copyFor made.
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(frame.x2 - frame.x1) * kTexelBytes;
    const OfxRectI overlap{std::max(bounds.x1, frame.x1), std::max(bounds.y1, frame.y1),
                           std::min(bounds.x2, frame.x2), std::min(bounds.y2, frame.y2)};
    // With no overlap nothing is copied, and the all-zero copy is still returned.
    if (overlap.x1 < overlap.x2 && overlap.y1 < overlap.y2) {
        const unsigned char* source =
            pixelAt(reinterpret_cast<const unsigned char*>(pixels), rowBytes,
                    overlap.x1 - bounds.x1, overlap.y1 - bounds.y1);
        unsigned char* destination = pixelAt(static_cast<unsigned char*>(copy->buffer.get()), pitch,
                                             overlap.x1 - frame.x1, overlap.y1 - frame.y1);
        // Copies the overlap's width in bytes for each of its rows, each side stepping through its
        // own pitch; device memory is copied device-to-device, anything else host-to-device.
        gpu::Error error = device.memcpy2DAsync(
            destination, pitch, source, rowBytes,
            static_cast<std::size_t>(overlap.x2 - overlap.x1) * kTexelBytes,
            static_cast<std::size_t>(overlap.y2 - overlap.y1),
            deviceMemory ? gpu::CopyKind::DeviceToDevice : gpu::CopyKind::HostToDevice, nullptr);
        if (error == gpu::kSuccess) {
            // Waits so that the copy is complete before its pointer is handed out.
            error = device.streamSynchronize(nullptr);
        }
        if (!gpu::succeeded(device, error, "Failed to copy input '%s' onto the output's pixels",
                            name.c_str())) {
            return std::nullopt;
        }
    }
    return PlacedPixels{copy->buffer.pixels(), static_cast<int>(pitch)};
}
