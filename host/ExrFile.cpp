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

    EXRHeader& get() { return _header; }

  private:
    EXRHeader _header;
};

// Frees what LoadEXRImageFromMemory allocated, on every path.
class ExrImage {
  public:
    ExrImage() { InitEXRImage(&_image); }
    ~ExrImage() { FreeEXRImage(&_image); }
    ExrImage(const ExrImage&) = delete;
    ExrImage& operator=(const ExrImage&) = delete;

    EXRImage& get() { return _image; }
    // After a failed load: tinyexr has freed what it allocated but left the
    // pointers behind, which must not be freed again.
    void forget() { InitEXRImage(&_image); }

  private:
    EXRImage _image;
};

// Where the components of the picture come from: the planes of R, G, B and A
// (A may be missing: opaque), or one plane for all four.
struct ChannelChoice {
    int plane[4] = {-1, -1, -1, -1};
};

ChannelChoice chooseChannels(const EXRHeader& header, const std::string& source) {
    ChannelChoice choice;
    if (header.num_channels == 1) {
        // One channel is grey, alpha included, as tinyexr's own RGBA loader has it.
        for (int& plane : choice.plane) {
            plane = 0;
        }
        return choice;
    }
    const char* const names[4] = {"R", "G", "B", "A"};
    for (int c = 0; c < header.num_channels; ++c) {
        for (int k = 0; k < 4; ++k) {
            if (std::strcmp(header.channels[c].name, names[k]) == 0) {
                choice.plane[k] = c;
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (choice.plane[k] < 0) {
            throw HostError(source + ": cannot read the EXR file: no " + names[k] + " channel");
        }
    }
    return choice;
}

// Component `index` of a plane read with `pixelType` (float, or 32-bit
// unsigned integers, which are taken by value).
float planeValue(const unsigned char* plane, int pixelType, std::size_t index) {
    if (pixelType == TINYEXR_PIXELTYPE_UINT) {
        return static_cast<float>(reinterpret_cast<const unsigned int*>(plane)[index]);
    }
    return reinterpret_cast<const float*>(plane)[index];
}

// The picture from the decoded planes; file rows are top-down, ours bottom-up.
RgbaImage assemble(const EXRHeader& header, const EXRImage& image, const ChannelChoice& choice) {
    const int width = image.width;
    const int height = image.height;
    RgbaImage picture(width, height);
    const auto put = [&](unsigned char** planes, std::size_t index, std::int64_t x,
                         std::int64_t y) {
        float* pixel = picture.at(static_cast<int>(x), static_cast<int>(height - 1 - y));
        for (int k = 0; k < 4; ++k) {
            const int plane = choice.plane[k];
            pixel[k] = plane < 0
                           ? 1.0f
                           : planeValue(planes[plane], header.requested_pixel_types[plane], index);
        }
    };
    if (!header.tiled) {
        for (std::int64_t y = 0; y < height; ++y) {
            for (std::int64_t x = 0; x < width; ++x) {
                put(image.images, static_cast<std::size_t>(y * width + x), x, y);
            }
        }
        return picture;
    }
    // Every tile holds a whole tile's room, rows tile_size_x apart; those at
    // the right and top edges fill only part of it.
    for (int t = 0; t < image.num_tiles; ++t) {
        const EXRTile& tile = image.tiles[t];
        for (std::int64_t j = 0; j < tile.height && j < header.tile_size_y; ++j) {
            for (std::int64_t i = 0; i < tile.width && i < header.tile_size_x; ++i) {
                const std::int64_t x = std::int64_t(tile.offset_x) * header.tile_size_x + i;
                const std::int64_t y = std::int64_t(tile.offset_y) * header.tile_size_y + j;
                if (x >= 0 && y >= 0 && x < width && y < height) {
                    put(tile.images, static_cast<std::size_t>(j * header.tile_size_x + i), x, y);
                }
            }
        }
    }
    return picture;
}

}  // namespace

RgbaImage readExrFile(const std::string& path) {
    return decodeExr(readImageFileBytes(path, "EXR"), path);
}

RgbaImage decodeExr(const std::string& bytes, const std::string& source, std::size_t maxPixels) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    EXRVersion version;
    if (ParseEXRVersionFromMemory(&version, data, bytes.size()) != TINYEXR_SUCCESS) {
        throw HostError(source + ": cannot read the EXR file: not an EXR file");
    }
    ExrHeader header;
    const char* error = nullptr;
    int status = ParseEXRHeaderFromMemory(&header.get(), &version, data, bytes.size(), &error);
    if (status != TINYEXR_SUCCESS) {
        throw HostError(source + ": cannot read the EXR file: " + takeError(error, status));
    }
    // tinyexr allocates for the whole data window before it reads a pixel.
    const EXRBox2i& window = header.get().data_window;
    checkPictureSize(std::int64_t(window.max_x) - window.min_x + 1,
                     std::int64_t(window.max_y) - window.min_y + 1, maxPixels, source, "an EXR");
    const ChannelChoice choice = chooseChannels(header.get(), source);
    for (int c = 0; c < header.get().num_channels; ++c) {
        if (header.get().pixel_types[c] == TINYEXR_PIXELTYPE_HALF) {
            header.get().requested_pixel_types[c] = TINYEXR_PIXELTYPE_FLOAT;
        }
    }
    ExrImage image;
    status = LoadEXRImageFromMemory(&image.get(), &header.get(), data, bytes.size(), &error);
    if (status != TINYEXR_SUCCESS) {
        image.forget();
        throw HostError(source + ": cannot read the EXR file: " + takeError(error, status));
    }
    checkPictureSize(image.get().width, image.get().height, maxPixels, source, "an EXR");
    return assemble(header.get(), image.get(), choice);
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
