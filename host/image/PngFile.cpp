#include "image/PngFile.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/PictureSize.h"
#include "library/HostError.h"

namespace ofxhost {

namespace {

constexpr int kComponents = 4;

// libpng reports errors through a callback that must not return; it keeps
// the message here and jumps back to the call that set the jump buffer.
struct PngStream {
    const std::string* bytes = nullptr;  // reading
    std::size_t at = 0;
    std::string* encoded = nullptr;  // writing
    char message[256] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* stream = static_cast<PngStream*>(png_get_error_ptr(png));
    std::snprintf(stream->message, sizeof stream->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* stream = static_cast<PngStream*>(png_get_io_ptr(png));
    if (stream->bytes->size() - stream->at < count) {
        png_error(png, "the file ends early");
    }
    std::memcpy(out, stream->bytes->data() + stream->at, count);
    stream->at += count;
}

void writeBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* stream = static_cast<PngStream*>(png_get_io_ptr(png));
    stream->encoded->append(reinterpret_cast<const char*>(data), count);
}

void flushNothing(png_structp) {}

// libpng's reading or writing state over a stream, freed on every path.
class PngState {
  public:
    enum class Direction { Read, Write };

    PngState(Direction direction, PngStream& stream)
        : _direction(direction),
          _png(direction == Direction::Read
                   ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &stream, onError, onWarning)
                   : png_create_write_struct(PNG_LIBPNG_VER_STRING, &stream, onError, onWarning)),
          _info(_png != nullptr ? png_create_info_struct(_png) : nullptr) {
        if (_info == nullptr) {
            release();
            throw HostError("out of memory for libpng");
        }
        if (direction == Direction::Read) {
            png_set_read_fn(_png, &stream, readBytes);
        } else {
            png_set_write_fn(_png, &stream, writeBytes, flushNothing);
        }
    }
    ~PngState() { release(); }
    PngState(const PngState&) = delete;
    PngState& operator=(const PngState&) = delete;

    png_structp png() const { return _png; }
    png_infop info() const { return _info; }

  private:
    void release() {
        if (_direction == Direction::Read) {
            png_destroy_read_struct(&_png, &_info, nullptr);
        } else {
            png_destroy_write_struct(&_png, &_info);
        }
    }

    Direction _direction;
    png_structp _png;
    png_infop _info;
};

// Runs libpng calls that may jump back on an error, behind their own jump
// buffer; false when they failed. The calls hold nothing that needs a
// destructor, which the jump would skip.
template <class Calls>
bool guarded(png_structp png, const Calls& calls) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    calls();
    return true;
}

// Asks for RGBA at 8 or 16 bits as stored: palettes and grey below 8 bits
// expanded (grey scaled to 8 bits exactly: 1 of 1 bit is 255), tRNS made
// alpha, grey made RGB, an opaque alpha added where there is none. No gamma.
void expandToRgba(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const bool alpha =
        (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    if (!alpha) {
        png_set_add_alpha(png, 0xffff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// The start of each of `height` rows of `rowBytes` in `pixels`.
std::vector<png_bytep> rowPointers(std::vector<unsigned char>& pixels, int height,
                                   std::size_t rowBytes) {
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
    }
    return rows;
}

// libpng allocates the room a chunk claims before it finds the data shorter,
// so a file of a few bytes could make it ask for gigabytes. Every chunk up to
// the image end must lie within the bytes there are.
void checkPngChunks(const std::string& bytes, const std::string& source) {
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kChunkFrame = 12;  // length, type and CRC
    std::size_t at = kSignature;
    while (at + kChunkFrame <= bytes.size()) {
        std::uint64_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            length = length << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        if (length > bytes.size() - at - kChunkFrame) {
            throw HostError(source + ": cannot read the PNG file: a chunk claims " +
                            std::to_string(length) + " bytes, more than the file holds");
        }
        if (bytes.compare(at + 4, 4, "IEND") == 0) {
            return;
        }
        at += kChunkFrame + static_cast<std::size_t>(length);
    }
}

// Where picture row y (0 at the bottom) lies in the file's top-down rows of
// `rowBytes` bytes.
std::size_t fileRowOffset(int y, int height, std::size_t rowBytes) {
    return static_cast<std::size_t>(height - 1 - y) * rowBytes;
}

}  // namespace

RgbaImage readPngFile(const std::string& path) {
    return decodePng(readImageFileBytes(path, "PNG"), path);
}

RgbaImage decodePng(const std::string& bytes, const std::string& source, std::size_t maxPixels) {
    checkPngChunks(bytes, source);
    const auto failed = [&](const char* message) {
        return HostError(source + ": cannot read the PNG file: " + message);
    };
    PngStream stream;
    stream.bytes = &bytes;
    PngState reader(PngState::Direction::Read, stream);
    png_set_user_limits(reader.png(), kMaxImageSide, kMaxImageSide);
    if (!guarded(reader.png(), [&] { png_read_info(reader.png(), reader.info()); })) {
        throw failed(stream.message);
    }
    checkPictureSize(png_get_image_width(reader.png(), reader.info()),
                     png_get_image_height(reader.png(), reader.info()), maxPixels, source, "a PNG");
    if (!guarded(reader.png(), [&] { expandToRgba(reader.png(), reader.info()); })) {
        throw failed(stream.message);
    }
    const int width = static_cast<int>(png_get_image_width(reader.png(), reader.info()));
    const int height = static_cast<int>(png_get_image_height(reader.png(), reader.info()));
    const int depth = png_get_bit_depth(reader.png(), reader.info());
    const std::size_t componentBytes = depth == 16 ? 2 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kComponents * componentBytes;
    if (png_get_rowbytes(reader.png(), reader.info()) != rowBytes) {
        throw failed("the rows do not expand to RGBA");
    }
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    std::vector<png_bytep> rows = rowPointers(pixels, height, rowBytes);
    if (!guarded(reader.png(), [&] { png_read_image(reader.png(), rows.data()); })) {
        throw failed(stream.message);
    }
    const float maximum = depth == 16 ? 65535.0f : 255.0f;
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* fileRow = pixels.data() + fileRowOffset(y, height, rowBytes);
        float* out = picture.at(0, y);
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * kComponents; ++i) {
            // 16-bit components are big-endian.
            const unsigned value = componentBytes == 2
                                       ? (unsigned{fileRow[2 * i]} << 8) | fileRow[2 * i + 1]
                                       : fileRow[i];
            out[i] = static_cast<float>(value) / maximum;
        }
    }
    return picture;
}

void writePngFile(const std::string& path, const RgbaImage& picture, int depth) {
    if (depth != 8 && depth != 16) {
        throw HostError(path + ": PNG files are written with 8 or 16 bits, not " +
                        std::to_string(depth));
    }
    const int width = picture.width();
    const int height = picture.height();
    const std::size_t componentBytes = depth == 16 ? 2 : 1;
    const float maximum = depth == 16 ? 65535.0f : 255.0f;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kComponents * componentBytes;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        unsigned char* fileRow = pixels.data() + fileRowOffset(y, height, rowBytes);
        const float* in = picture.at(0, y);
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * kComponents; ++i) {
            // NaN counts as 0, like anything below the range.
            const float clamped = in[i] > 0.0f ? std::min(in[i], 1.0f) : 0.0f;
            const long value = std::lround(clamped * maximum);
            if (componentBytes == 2) {
                fileRow[2 * i] = static_cast<unsigned char>(value >> 8);
                fileRow[2 * i + 1] = static_cast<unsigned char>(value & 0xff);
            } else {
                fileRow[i] = static_cast<unsigned char>(value);
            }
        }
    }
    std::vector<png_bytep> rows = rowPointers(pixels, height, rowBytes);
    std::string encoded;
    PngStream stream;
    stream.encoded = &encoded;
    PngState writer(PngState::Direction::Write, stream);
    const bool written = guarded(writer.png(), [&] {
        png_set_IHDR(writer.png(), writer.info(), static_cast<png_uint_32>(width),
                     static_cast<png_uint_32>(height), depth, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(writer.png(), writer.info());
        png_write_image(writer.png(), rows.data());
        png_write_end(writer.png(), nullptr);
    });
    if (!written) {
        throw HostError(path + ": cannot encode the PNG file: " + stream.message);
    }
    writeImageFileBytes(path, encoded);
}

}  // namespace ofxhost
