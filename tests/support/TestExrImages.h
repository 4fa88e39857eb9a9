#pragma once

#include <tinyexr.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Small OpenEXR images that tests write with tinyexr, at build time (as
// bundled resources) or at test time (as bytes to decode), and the pixels a
// decoder must give for them. Every value is a multiple of 1/16, exact in
// half and float.
namespace test_exr {

struct Image {
    const char* file;
    int width;
    int height;
    // Channel names, each one of R, G, B, A or Y (luminance).
    std::vector<std::string> channels;
    bool half;  // stored as half floats, else as floats
};

// The value of a channel at (x, y).
inline float channelValue(const std::string& channel, int x, int y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    switch (channel.empty() ? 'R' : channel[0]) {
        case 'R':
            return 0.25f * fx;
        case 'G':
            return 0.5f * fy + 0.125f;
        case 'B':
            return 0.125f * (fx + fy) + 0.0625f;
        case 'A':
            return 1.0f - 0.125f * fx;
        default:  // Y
            return 0.375f + 0.125f * (fx + 2.0f * fy);
    }
}

// The RGBA pixel a decoder gives: missing alpha is 1, and a single channel
// fills all four components.
inline std::array<float, 4> decodedPixel(const Image& image, int x, int y) {
    if (image.channels.size() == 1) {
        const float value = channelValue(image.channels[0], x, y);
        return {value, value, value, value};
    }
    const bool hasAlpha =
        std::find(image.channels.begin(), image.channels.end(), "A") != image.channels.end();
    return {channelValue("R", x, y), channelValue("G", x, y), channelValue("B", x, y),
            hasAlpha ? channelValue("A", x, y) : 1.0f};
}

// The images of the test resources: RGBA, RGB and one channel; half and
// float.
inline const std::vector<Image>& resourceImages() {
    static const std::vector<Image> images = {
        {"rgba_half.exr", 3, 2, {"R", "G", "B", "A"}, true},
        {"rgb_float.exr", 2, 3, {"R", "G", "B"}, false},
        {"grey_half.exr", 4, 1, {"Y"}, true},
        {"grey_float.exr", 1, 3, {"Y"}, false},
    };
    return images;
}

// The image as an OpenEXR file, channels in the customary alphabetical
// order, uncompressed, in scanlines or (tileSize > 0) in square tiles of one
// level; empty when tinyexr refuses.
inline std::vector<unsigned char> encode(const Image& image, int tileSize = 0) {
    std::vector<std::string> names = image.channels;
    std::sort(names.begin(), names.end());
    // One plane per channel of a region of the image, rows `stride` apart.
    const auto planesOf = [&](int x0, int y0, int width, int height, int stride) {
        std::vector<std::vector<float>> planes(
            names.size(), std::vector<float>(static_cast<std::size_t>(stride) *
                                             static_cast<std::size_t>(std::max(height, 1))));
        for (std::size_t c = 0; c < names.size(); ++c) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    planes[c][static_cast<std::size_t>(y * stride + x)] =
                        channelValue(names[c], x0 + x, y0 + y);
                }
            }
        }
        return planes;
    };
    const auto pointers = [](std::vector<std::vector<float>>& planes) {
        std::vector<unsigned char*> result;
        for (std::vector<float>& plane : planes) {
            result.push_back(reinterpret_cast<unsigned char*>(plane.data()));
        }
        return result;
    };
    std::vector<EXRChannelInfo> channels(names.size());
    for (std::size_t c = 0; c < names.size(); ++c) {
        std::memset(&channels[c], 0, sizeof(EXRChannelInfo));
        std::strncpy(channels[c].name, names[c].c_str(), sizeof(channels[c].name) - 1);
    }
    std::vector<int> inputTypes(names.size(), TINYEXR_PIXELTYPE_FLOAT);
    std::vector<int> storedTypes(names.size(),
                                 image.half ? TINYEXR_PIXELTYPE_HALF : TINYEXR_PIXELTYPE_FLOAT);

    EXRHeader header;
    InitEXRHeader(&header);
    header.num_channels = static_cast<int>(names.size());
    header.channels = channels.data();
    header.pixel_types = inputTypes.data();
    header.requested_pixel_types = storedTypes.data();
    header.compression_type = TINYEXR_COMPRESSIONTYPE_NONE;
    EXRImage exr;
    InitEXRImage(&exr);
    exr.num_channels = header.num_channels;
    exr.width = image.width;
    exr.height = image.height;

    std::vector<std::vector<float>> planes = planesOf(0, 0, image.width, image.height, image.width);
    std::vector<unsigned char*> planePointers = pointers(planes);
    std::vector<std::vector<std::vector<float>>> tilePlanes;
    std::vector<std::vector<unsigned char*>> tilePointers;
    std::vector<EXRTile> tiles;
    if (tileSize > 0) {
        header.tiled = 1;
        header.tile_size_x = tileSize;
        header.tile_size_y = tileSize;
        header.tile_level_mode = TINYEXR_TILE_ONE_LEVEL;
        // The writer counts the tiles from the header's data window.
        header.data_window.max_x = image.width - 1;
        header.data_window.max_y = image.height - 1;
        header.display_window = header.data_window;
        const int across = (image.width + tileSize - 1) / tileSize;
        const int down = (image.height + tileSize - 1) / tileSize;
        for (int t = 0; t < across * down; ++t) {
            const int x0 = (t % across) * tileSize;
            const int y0 = (t / across) * tileSize;
            const int width = std::min(tileSize, image.width - x0);
            const int height = std::min(tileSize, image.height - y0);
            tilePlanes.push_back(planesOf(x0, y0, width, height, tileSize));
            EXRTile tile;
            std::memset(&tile, 0, sizeof(tile));
            tile.offset_x = t % across;
            tile.offset_y = t / across;
            tile.width = width;
            tile.height = height;
            tiles.push_back(tile);
        }
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            tilePointers.push_back(pointers(tilePlanes[t]));
            tiles[t].images = tilePointers[t].data();
        }
        exr.tiles = tiles.data();
        exr.num_tiles = static_cast<int>(tiles.size());
    } else {
        exr.images = planePointers.data();
    }

    unsigned char* memory = nullptr;
    const char* error = nullptr;
    const std::size_t size = SaveEXRImageToMemory(&exr, &header, &memory, &error);
    std::vector<unsigned char> bytes;
    if (size != 0 && memory != nullptr) {
        bytes.assign(memory, memory + size);
    }
    std::free(memory);
    if (error != nullptr) {
        FreeEXRErrorMessage(error);
    }
    return bytes;
}

// A file whose header reads well but whose pixels are cut off: the RGBA
// image without its last `dropped` bytes.
inline std::vector<unsigned char> truncated(std::size_t dropped) {
    std::vector<unsigned char> bytes = encode(resourceImages()[0]);
    bytes.resize(bytes.size() > dropped ? bytes.size() - dropped : 0);
    return bytes;
}

}  // namespace test_exr
