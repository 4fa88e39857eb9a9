/*
 * Holds an image of one pixel format in a byte vector that surrounds the rows with guard bytes.
 * Rows are found at _dataOffset plus y times _rowBytes, which is negative for bottom-up layouts.
 * Every byte outside the packed pixels starts as the guard pattern, so untouched can tell whether
 * a plug-in wrote outside its rows; fill and clear restore the guards first when they have been
 * disturbed.
 */
#include "library/ImageBuffer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "library/HostError.h"

namespace ofxhost {

namespace {

// Every byte outside the pixels holds this value until something overwrites it.
constexpr unsigned char kGuardPattern = 0xa5;
// Padded rows end with at least this many bytes and are 64-byte multiples.
constexpr std::size_t kRowPadding = 64;
constexpr std::size_t kRowAlignment = 64;

}  // namespace

// Padded example: a 100-byte packed row gives (100 + 64 + 63) / 64 * 64 = 192, so 92 bytes of
// padding.
ImageBuffer::ImageBuffer(const PixelFormat& format, int width, int height, RowLayout layout)
    : _format(format), _width(width), _height(height) {
    if (width <= 0 || height <= 0) {
        throw HostError("an image must have pixels, not " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    const std::size_t packed = packedRowSize();
    std::size_t stride = packed;
    if (layout == RowLayout::Padded) {
        stride = (packed + kRowPadding + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    }
    // _rowBytes is an int, so a stride beyond INT_MAX is refused.
    if (stride > static_cast<std::size_t>(INT_MAX)) {
        throw HostError("rows of " + std::to_string(width) + " pixels are too long for an image");
    }
    // Negative example, height 3, stride s: row 0 starts at kGuardBytes + 2s and row 2 at
    // kGuardBytes, so every row stays inside the vector.
    _rowBytes =
        layout == RowLayout::Negative ? -static_cast<int>(stride) : static_cast<int>(stride);
    // Bottom-up buffers keep the top row at the lowest address.
    _dataOffset =
        kGuardBytes +
        (layout == RowLayout::Negative ? static_cast<std::size_t>(height - 1) * stride : 0);
    _bytes.assign(2 * kGuardBytes + static_cast<std::size_t>(height) * stride, kGuardPattern);
    clear();
}

std::size_t ImageBuffer::packedRowSize() const {
    return static_cast<std::size_t>(_width) * static_cast<std::size_t>(_format.bytesPerPixel());
}

std::size_t ImageBuffer::rowStride() const {
    return static_cast<std::size_t>(_rowBytes < 0 ? -static_cast<long long>(_rowBytes)
                                                  : static_cast<long long>(_rowBytes));
}

// Signed arithmetic, since _rowBytes may be negative; y must be within 0..height-1.
std::size_t ImageBuffer::rowOffset(int y) const {
    const long long offset = static_cast<long long>(_dataOffset) +
                             static_cast<long long>(y) * static_cast<long long>(_rowBytes);
    return static_cast<std::size_t>(offset);
}

// Refills the whole buffer, pixels included, only when a guard byte changed; fill and clear then
// rewrite every pixel row.
void ImageBuffer::restoreGuards() {
    if (!untouched()) {
        std::fill(_bytes.begin(), _bytes.end(), kGuardPattern);
    }
}

void ImageBuffer::fill(const RgbaImage& picture) {
    if (picture.width() != _width || picture.height() != _height) {
        throw HostError("a " + std::to_string(picture.width()) + "x" +
                        std::to_string(picture.height()) + " picture does not fit a " +
                        std::to_string(_width) + "x" + std::to_string(_height) + " image");
    }
    restoreGuards();
    const int pixelSize = _format.bytesPerPixel();
    for (int y = 0; y < _height; ++y) {
        unsigned char* row = &_bytes[rowOffset(y)];
        for (int x = 0; x < _width; ++x) {
            _format.encode(picture.at(x, y), row + x * pixelSize);
        }
    }
}

// Only the packed bytes of each row are cleared, so row padding keeps the guard pattern.
void ImageBuffer::clear() {
    restoreGuards();
    // Zero bytes are transparent black in every depth.
    for (int y = 0; y < _height; ++y) {
        std::memset(&_bytes[rowOffset(y)], 0, packedRowSize());
    }
}

RgbaImage ImageBuffer::read() const {
    RgbaImage picture(_width, _height);
    const int pixelSize = _format.bytesPerPixel();
    for (int y = 0; y < _height; ++y) {
        const unsigned char* row = &_bytes[rowOffset(y)];
        for (int x = 0; x < _width; ++x) {
            _format.decode(row + x * pixelSize, picture.at(x, y));
        }
    }
    return picture;
}

// Row padding is checked only when the stride exceeds the packed size, that is, in the padded
// layout.
bool ImageBuffer::untouched() const {
    const auto guarded = [this](std::size_t begin, std::size_t end) {
        return std::all_of(_bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                           _bytes.begin() + static_cast<std::ptrdiff_t>(end),
                           [](unsigned char byte) { return byte == kGuardPattern; });
    };
    if (!guarded(0, kGuardBytes) || !guarded(_bytes.size() - kGuardBytes, _bytes.size())) {
        return false;
    }
    const std::size_t packed = packedRowSize();
    const std::size_t stride = rowStride();
    if (stride == packed) {
        return true;
    }
    for (int y = 0; y < _height; ++y) {
        const std::size_t row = rowOffset(y);
        if (!guarded(row + packed, row + stride)) {
            return false;
        }
    }
    return true;
}

}  // namespace ofxhost
