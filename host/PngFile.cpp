/*
 * Converts between PNG bytes and the host's bottom-up RgbaImage through libpng's simplified
 * png_image interface. Decoding first walks the chunk lengths against the byte count, then reads
 * the header, refuses 16-bit data and oversized pictures, and has libpng expand any colour type to
 * 8-bit RGBA before each pixel is converted with the byte RGBA PixelFormat into its flipped row.
 * Encoding converts the other way, sizes the output with a first libpng pass, encodes into that
 * buffer and replaces the file atomically. PngReader releases libpng's read state on every exit
 * from decodePng, thrown or returned.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "HostError.h"
#include "PictureSize.h"
#include "PixelFormat.h"
#include "ofx/api/ofx_image_effect.h"
#include "util/AtomicFileWrite.h"

namespace ofxhost {

namespace {

constexpr int kComponents = 4;

PixelFormat byteRgba() {
    return PixelFormat(kOfxBitDepthByte, kOfxImageComponentRGBA);
}

// Where picture row y (0 at the bottom) lies in the file's top-down rows.
std::size_t fileRowOffset(int y, int width, int height) {
    // Bottom-up row y maps to top-down file row height-1-y: with height 4 and width 10, y = 0
    // starts at byte 3*10*4 = 120.
    return static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * kComponents;
}

// Frees libpng's reading state on every path.
class PngReader {
  public:
    PngReader() {
        // The png_image interface requires a zeroed structure with its version set before the
        // first call.
        std::memset(&_image, 0, sizeof _image);
        _image.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&_image); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_image& image() { return _image; }

  private:
    png_image _image;
};

// libpng allocates the room a chunk claims before it finds the data shorter,
// so a file of a few bytes could make it ask for gigabytes. Every chunk up to
// the image end must lie within the bytes there are.
void checkPngChunks(const std::string& bytes, const std::string& source) {
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kChunkFrame = 12;  // length, type and CRC
    std::size_t at = kSignature;
    // Stops once fewer than a chunk's 12 framing bytes remain; any shorter tail is left to libpng.
    while (at + kChunkFrame <= bytes.size()) {
        std::uint64_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Chunk lengths are 32-bit big-endian, assembled one byte at a time.
            length = length << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        // The loop condition keeps at + 12 within the size, so this subtraction cannot wrap: a
        // 100-byte file with a chunk at 33 allows at most 55 data bytes.
        if (length > bytes.size() - at - kChunkFrame) {
            throw HostError(source + ": cannot read the PNG file: a chunk claims " +
                            std::to_string(length) + " bytes, more than the file holds");
        }
        // Stops at IEND, so bytes after the image end are not examined.
        if (bytes.compare(at + 4, 4, "IEND") == 0) {
            return;
        }
        // The length was bounded above, so the next offset stays within the file.
        at += kChunkFrame + static_cast<std::size_t>(length);
    }
}

}  // namespace

RgbaImage readPngFile(const std::string& path) {
    return decodePng(readImageFileBytes(path, "PNG"), path);
}

RgbaImage decodePng(const std::string& bytes, const std::string& source, std::size_t maxPixels) {
    checkPngChunks(bytes, source);
    PngReader reader;
    png_image& image = reader.image();
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        throw HostError(source + ": cannot read the PNG file: " + image.message);
    }
    // The linear flag marks 16-bit sample data in the simplified interface.
    if ((image.format & PNG_FORMAT_FLAG_LINEAR) != 0) {
        throw HostError(source + ": 16-bit PNG files are not supported; use 8-bit PNG or EXR");
    }
    // The size is checked after the header is read but before the pixel buffer is allocated.
    checkPictureSize(image.width, image.height, maxPixels, source, "a PNG");
    // Requesting RGBA makes libpng expand palette, grey and RGB files to four 8-bit components
    // each.
    image.format = PNG_FORMAT_RGBA;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE reads the format, so it must follow the assignment above.
    std::vector<unsigned char> bytesRgba(PNG_IMAGE_SIZE(image));
    // A stride of 0 lets libpng derive rows of width*4 bytes, written top row first.
    if (png_image_finish_read(&image, nullptr, bytesRgba.data(), 0, nullptr) == 0) {
        throw HostError(source + ": cannot read the PNG file: " + image.message);
    }
    const PixelFormat format = byteRgba();
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* fileRow = bytesRgba.data() + fileRowOffset(y, width, height);
        for (int x = 0; x < width; ++x) {
            format.decode(fileRow + x * kComponents, picture.at(x, y));
        }
    }
    return picture;
}

void writePngFile(const std::string& path, const RgbaImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    const PixelFormat format = byteRgba();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height) * kComponents);
    for (int y = 0; y < height; ++y) {
        unsigned char* fileRow = bytes.data() + fileRowOffset(y, width, height);
        for (int x = 0; x < width; ++x) {
            format.encode(picture.at(x, y), fileRow + x * kComponents);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This libpng macro takes the image and size by name, not by pointer, and fills size with the
    // bytes a write would need.
    if (png_image_write_get_memory_size(image, size, 0, bytes.data(), 0, nullptr) == 0) {
        throw HostError(path + ": cannot encode the PNG file: " + image.message);
    }
    // The second pass writes into a buffer of that size and updates size to the bytes actually
    // written.
    std::string encoded(size, '\0');
    if (png_image_write_to_memory(&image, encoded.data(), &size, 0, bytes.data(), 0, nullptr) ==
        0) {
        throw HostError(path + ": cannot encode the PNG file: " + image.message);
    }
    // Trims the buffer to the bytes written, which may be fewer than the estimate.
    encoded.resize(size);
    std::string failure;
    if (!writeFileAtomically(path, encoded, failure)) {
        throw HostError(path + ": " + failure);
    }
}

}  // namespace ofxhost
