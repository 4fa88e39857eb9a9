#include "ExrFile.h"

#include <tinyexr.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "HostError.h"
#include "PictureSize.h"
#include "presets/AtomicFileWrite.h"

namespace ofxhost {

namespace {

// tinyexr's error text, freed once copied.
std::string takeError(const char* error, int status) {
    if (error == nullptr) {
        return "tinyexr error " + std::to_string(status);
    }
    std::string text = error;
    FreeEXRErrorMessage(error);
    return text;
}

struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
};

// Frees what ParseEXRHeaderFromMemory allocated, on every path.
class ExrHeader {
  public:
    ExrHeader() { InitEXRHeader(&_header); }
    ~ExrHeader() { FreeEXRHeader(&_header); }
    ExrHeader(const ExrHeader&) = delete;
    ExrHeader& operator=(const ExrHeader&) = delete;

    EXRHeader* get() { return &_header; }

  private:
    EXRHeader _header;
};

// The size the header of an EXR file states, checked before decoding:
// tinyexr allocates for the whole data window first.
void checkExrSize(const unsigned char* data, std::size_t size, const std::string& source,
                  std::size_t maxPixels) {
    EXRVersion version;
    if (ParseEXRVersionFromMemory(&version, data, size) != TINYEXR_SUCCESS) {
        throw HostError(source + ": cannot read the EXR file: not an EXR file");
    }
    ExrHeader header;
    const char* error = nullptr;
    const int status = ParseEXRHeaderFromMemory(header.get(), &version, data, size, &error);
    if (status != TINYEXR_SUCCESS) {
        throw HostError(source + ": cannot read the EXR file: " + takeError(error, status));
    }
    const EXRBox2i& window = header.get()->data_window;
    checkPictureSize(std::int64_t(window.max_x) - window.min_x + 1,
                     std::int64_t(window.max_y) - window.min_y + 1, maxPixels, source, "an EXR");
}

}  // namespace

RgbaImage readExrFile(const std::string& path) {
    return decodeExr(readImageFileBytes(path, "EXR"), path);
}

RgbaImage decodeExr(const std::string& bytes, const std::string& source, std::size_t maxPixels) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    checkExrSize(data, bytes.size(), source, maxPixels);
    float* loaded = nullptr;
    int width = 0;
    int height = 0;
    const char* error = nullptr;
    const int status = LoadEXRFromMemory(&loaded, &width, &height, data, bytes.size(), &error);
    const std::unique_ptr<float, FreeMemory> pixels(loaded);
    if (status != TINYEXR_SUCCESS) {
        throw HostError(source + ": cannot read the EXR file: " + takeError(error, status));
    }
    checkPictureSize(width, height, maxPixels, source, "an EXR");
    RgbaImage picture(width, height);
    const std::size_t rowFloats = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const float* fileRow = pixels.get() + static_cast<std::size_t>(height - 1 - y) * rowFloats;
        std::memcpy(picture.at(0, y), fileRow, rowFloats * sizeof(float));
    }
    return picture;
}

void writeExrFile(const std::string& path, const RgbaImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    // One plane per channel, in the alphabetical order EXR readers expect.
    constexpr int kChannels = 4;
    const char* const names[kChannels] = {"A", "B", "G", "R"};
    const int components[kChannels] = {3, 2, 1, 0};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::vector<float>> planes(kChannels, std::vector<float>(count));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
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
        std::memset(&channels[c], 0, sizeof channels[c]);
        std::strncpy(channels[c].name, names[c], sizeof channels[c].name - 1);
        pixelTypes[c] = TINYEXR_PIXELTYPE_FLOAT;
    }

    EXRHeader header;
    InitEXRHeader(&header);
    header.num_channels = kChannels;
    header.channels = channels;
    header.pixel_types = pixelTypes;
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
    const std::unique_ptr<unsigned char, FreeMemory> owned(encoded);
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
