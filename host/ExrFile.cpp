/*
 * Converts between OpenEXR bytes and the host's RgbaImage, whose rows run bottom-up while the
 * file's run top-down. Reading fetches the file's bytes and hands them to the shared EXR decoder
 * with a size check that runs before any pixels are decoded, then copies each interleaved RGBA row
 * into its flipped position. Writing splits the picture into four float planes named A, B, G and
 * R, describes them to tinyexr with ZIP compression, encodes into memory and replaces the file
 * atomically. Every failure surfaces as a HostError prefixed with the file name or source.
 */
#include "ExrFile.h"

#include <tinyexr.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "HostError.h"
#include "PictureSize.h"
#include "util/AtomicFileWrite.h"
#include "util/ExrDecoder.h"

namespace ofxhost {

namespace {

// tinyexr's error text, freed once copied.
std::string takeError(const char* error, int status) {
    // With no message from tinyexr the status code is reported instead; writeExrFile passes 0,
    // giving "tinyexr error 0".
    if (error == nullptr) {
        return "tinyexr error " + std::to_string(status);
    }
    std::string text = error;
    // The message is released only after `text` holds its own copy of the characters.
    FreeEXRErrorMessage(error);
    return text;
}

// Deleter that releases the buffer SaveEXRImageToMemory hands back through std::free.
struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
};

}  // namespace

RgbaImage readExrFile(const std::string& path) {
    return decodeExr(readImageFileBytes(path, "EXR"), path);
}

RgbaImage decodeExr(const std::string& bytes, const std::string& source, std::size_t maxPixels) {
    // The check always answers true, so a size is refused only by checkPictureSize throwing, which
    // escapes before the decoder allocates pixels.
    const ExrSizeCheck hostLimits = [&](long long width, long long height, std::string&) {
        checkPictureSize(width, height, maxPixels, source, "an EXR");
        return true;
    };
    ::ExrImage decoded;
    std::string error;
    // The leading :: selects the global decoder from util/ExrDecoder, not this overload, which
    // would otherwise be found first inside the namespace.
    if (!::decodeExr(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), hostLimits,
                     decoded, error)) {
        throw HostError(source + ": cannot read the EXR file: " + error);
    }
    // File rows are top-down, ours bottom-up.
    const int width = decoded.width;
    const int height = decoded.height;
    RgbaImage picture(width, height);
    // Four interleaved floats per pixel: a width of 3 gives 12 floats per row.
    const std::size_t rowFloats = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // File row y lands on picture row height-1-y: with height 4, file row 0 becomes row 3.
        // Relies on picture.at(0, row) starting width*4 contiguous floats.
        std::memcpy(picture.at(0, height - 1 - y),
                    decoded.rgba.get() + static_cast<std::size_t>(y) * rowFloats,
                    rowFloats * sizeof(float));
    }
    return picture;
}

void writeExrFile(const std::string& path, const RgbaImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    // One plane per channel, in the alphabetical order EXR readers expect.
    constexpr int kChannels = 4;
    // Index c pairs names[c] with component components[c] of a pixel, so A reads component 3 and R
    // component 0.
    const char* const names[kChannels] = {"A", "B", "G", "R"};
    const int components[kChannels] = {3, 2, 1, 0};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::vector<float>> planes(kChannels, std::vector<float>(count));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Flips rows into file order: with width 3 and height 2, picture (1, 0) goes to file
            // index 1*3 + 1 = 4.
            const std::size_t fileIndex =
                static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x);
            for (int c = 0; c < kChannels; ++c) {
                planes[c][fileIndex] = picture.at(x, y)[components[c]];
            }
        }
    }
    unsigned char* planePointers[kChannels];
    EXRChannelInfo channels[kChannels];
    int pixelTypes[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        planePointers[c] = reinterpret_cast<unsigned char*>(planes[c].data());
        // Zeroing leaves every channel field but the name at zero, and strncpy stops one byte
        // short so the name stays terminated.
        std::memset(&channels[c], 0, sizeof channels[c]);
        std::strncpy(channels[c].name, names[c], sizeof channels[c].name - 1);
        pixelTypes[c] = TINYEXR_PIXELTYPE_FLOAT;
    }

    EXRHeader header;
    InitEXRHeader(&header);
    header.num_channels = kChannels;
    header.channels = channels;
    header.pixel_types = pixelTypes;
    // Requesting the same float type stores the planes unconverted.
    header.requested_pixel_types = pixelTypes;
    header.compression_type = TINYEXR_COMPRESSIONTYPE_ZIP;
    EXRImage image;
    InitEXRImage(&image);
    image.num_channels = kChannels;
    image.images = planePointers;
    image.width = width;
    image.height = height;

    unsigned char* encoded = nullptr;
    const char* error = nullptr;
    const std::size_t size = SaveEXRImageToMemory(&image, &header, &encoded, &error);
    // Ownership is taken before the size test, so the buffer is freed even when the throw below
    // fires; a null pointer is held harmlessly.
    const std::unique_ptr<unsigned char, FreeMemory> owned(encoded);
    // A size of 0 is tinyexr's failure result.
    if (size == 0) {
        throw HostError(path + ": cannot encode the EXR file: " + takeError(error, 0));
    }
    std::string failure;
    if (!writeFileAtomically(path, std::string(reinterpret_cast<const char*>(encoded), size),
                             failure)) {
        throw HostError(path + ": " + failure);
    }
}

}  // namespace ofxhost
