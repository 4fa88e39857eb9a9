#include "util/ExrDecoder.h"

#include <tinyexr.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The codec's error text, released once copied.
std::string takeError(const char* message, const char* fallback) {
    if (message == nullptr) {
        return fallback;
    }
    std::string text = message;
    FreeEXRErrorMessage(message);
    return text;
}

// Frees what the header parser allocated, on every path (it fills a header
// in part before it fails).
class HeaderHolder {
  public:
    HeaderHolder() { InitEXRHeader(&_header); }
    ~HeaderHolder() { FreeEXRHeader(&_header); }
    HeaderHolder(const HeaderHolder&) = delete;
    HeaderHolder& operator=(const HeaderHolder&) = delete;

    EXRHeader& get() { return _header; }

  private:
    EXRHeader _header;
};

// Frees what the image loader allocated, on every path.
class ImageHolder {
  public:
    ImageHolder() { InitEXRImage(&_image); }
    ~ImageHolder() { FreeEXRImage(&_image); }
    ImageHolder(const ImageHolder&) = delete;
    ImageHolder& operator=(const ImageHolder&) = delete;

    EXRImage& get() { return _image; }
    // A failed load has freed what it allocated but left the pointers
    // behind, which must not be freed again.
    void forget() { InitEXRImage(&_image); }

  private:
    EXRImage _image;
};

// The compressions of the format, and whether the codec here reads them.
// Files in the others are converted when resources are embedded.
struct Compression {
    int code;
    const char* name;
    bool read;
    int linesPerChunk;
};

constexpr Compression kCompressions[] = {{TINYEXR_COMPRESSIONTYPE_NONE, "no", true, 1},
                                         {TINYEXR_COMPRESSIONTYPE_RLE, "RLE", true, 1},
                                         {TINYEXR_COMPRESSIONTYPE_ZIPS, "ZIPS", true, 1},
                                         {TINYEXR_COMPRESSIONTYPE_ZIP, "ZIP", true, 16},
                                         {TINYEXR_COMPRESSIONTYPE_PIZ, "PIZ", false, 32},
                                         {5, "PXR24", false, 16},
                                         {6, "B44", false, 32},
                                         {7, "B44A", false, 32},
                                         {8, "DWAA", false, 32},
                                         {9, "DWAB", false, 256}};

const Compression* findCompression(int code) {
    for (const Compression& compression : kCompressions) {
        if (compression.code == code) {
            return &compression;
        }
    }
    return nullptr;
}

// The header attributes the codec trusts without checking (it asserts on
// them, which release builds compile out): a tile description of 9 bytes in
// a tiled file, and an image type that matches the file's kind. Also refused
// here: tiled files with more than one level, whose level lookup the codec
// does not guard. Walks the attributes after the magic number and version;
// one that runs past the end is left to the codec, which refuses it.
Outcome attributesAreSafe(const unsigned char* bytes, std::size_t size, const EXRVersion& version) {
    std::size_t at = 8;
    const auto text = [&](std::string& out) {
        const void* end = std::memchr(bytes + at, '\0', size - at);
        if (end == nullptr) {
            return false;
        }
        const std::size_t length =
            static_cast<std::size_t>(static_cast<const unsigned char*>(end) - (bytes + at));
        out.assign(reinterpret_cast<const char*>(bytes + at), length);
        at += length + 1;
        return true;
    };
    std::string name;
    std::string type;
    while (at < size && bytes[at] != '\0') {
        std::uint32_t length = 0;
        if (!text(name) || !text(type) || size - at < sizeof(length)) {
            return {};
        }
        std::memcpy(&length, bytes + at, sizeof(length));  // little-endian, as x86-64
        at += sizeof(length);
        if (size - at < length) {
            return {};
        }
        const unsigned char* value = bytes + at;
        at += length;
        if (name == "tiles" && version.tiled != 0) {
            if (length != 9) {
                return Failure{"a tile description of " + std::to_string(length) + " bytes, not 9"};
            }
            if ((value[8] & 0x3) != 0) {
                return Failure{"tiled files with several levels are not supported"};
            }
        } else if (name == "compression" && length == 1) {
            const Compression* compression = findCompression(value[0]);
            if (compression == nullptr) {
                return Failure{"compression " + std::to_string(value[0]) +
                               " is not an OpenEXR compression"};
            }
            if (!compression->read) {
                return Failure{
                    std::string(compression->name) +
                    " compression is not supported by the plug-in's EXR decoder (embed_resources "
                    "converts such files when it embeds them)"};
            }
        } else if (name == "type") {
            const std::string kind(value, std::find(value, value + length, '\0'));
            const char* expected = version.tiled != 0 ? "tiledimage" : "scanlineimage";
            if (!kind.empty() && kind != expected) {
                return Failure{"an image type '" + kind + "' where '" + expected + "' is due"};
            }
        }
    }
    return {};
}

// What the codec would allocate or read on the header's word alone, checked
// first: its table of chunk offsets (from the stated chunk count, or the
// picture's chunks), where every 8-byte offset must be in the file; a room of
// a whole tile for every tile, so tiles may not be larger than the picture
// beyond a small size; every offset given (for missing ones the codec
// searches the file for chunks without minding its end), each leading to the
// chunk of its place (the codec puts pixels where a chunk says, so a chunk
// out of place would leave rows unwritten); and 32-bit integer channels,
// whose decoding reads past its data. Numbers in the file are little-endian,
// as on x86-64.
Outcome layoutIsSafe(const EXRHeader& header, long long width, long long height,
                     const unsigned char* bytes, std::size_t size) {
    for (int c = 0; c < header.num_channels; ++c) {
        if (header.pixel_types[c] == TINYEXR_PIXELTYPE_UINT) {
            return Failure{std::string("32-bit integer channels are not supported (") +
                           header.channels[c].name + ")"};
        }
    }
    const Compression* compression = findCompression(header.compression_type);
    if (compression == nullptr || !compression->read) {
        return Failure{"compression " + std::to_string(header.compression_type) +
                       " is not supported"};
    }
    long long chunks = header.chunk_count;
    const long long linesPerChunk = compression->linesPerChunk;
    if (header.tiled == 0) {
        chunks = std::max(chunks, (height + linesPerChunk - 1) / linesPerChunk);
    } else {
        constexpr long long kSmallTileSide = 256;
        const long long tileWidth = header.tile_size_x;
        const long long tileHeight = header.tile_size_y;
        if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > std::max(width, kSmallTileSide) ||
            tileHeight > std::max(height, kSmallTileSide)) {
            return Failure{"tiles of " + std::to_string(tileWidth) + "x" +
                           std::to_string(tileHeight) + " pixels in a picture of " +
                           std::to_string(width) + "x" + std::to_string(height)};
        }
        chunks = std::max(chunks, ((width + tileWidth - 1) / tileWidth) *
                                      ((height + tileHeight - 1) / tileHeight));
    }
    const std::size_t table = 8 + static_cast<std::size_t>(header.header_len);
    if (table > size || chunks > static_cast<long long>((size - table) / sizeof(std::uint64_t))) {
        return Failure{"the file is too short for the offsets of its " + std::to_string(chunks) +
                       " chunks"};
    }
    if (header.tiled == 0) {
        // Each chunk of scanlines starts with its first line's y: every
        // chunk must be the one its place in the table says, so that each
        // row of the picture is decoded once.
        for (long long i = 0; i < chunks; ++i) {
            std::uint64_t offset = 0;
            std::memcpy(&offset, bytes + table + i * sizeof(offset), sizeof(offset));
            std::int32_t line = 0;
            if (size < 8 || offset > size - 8) {
                return Failure{"scanline chunk " + std::to_string(i) +
                               " has no offset in the file"};
            }
            std::memcpy(&line, bytes + offset, sizeof(line));
            if (line != header.data_window.min_y + i * linesPerChunk) {
                return Failure{"scanline chunk " + std::to_string(i) +
                               " is not where its offset says"};
            }
        }
    } else {
        const long long tilesAcross = (width + header.tile_size_x - 1) / header.tile_size_x;
        for (long long i = 0; i < chunks; ++i) {
            std::uint64_t offset = 0;
            std::memcpy(&offset, bytes + table + i * sizeof(offset), sizeof(offset));
            // A tile starts with its x, y and levels (4 bytes each), then its size.
            std::int32_t place[4] = {};
            if (offset == 0 || size < 20 || offset > size - 20) {
                return Failure{"tile " + std::to_string(i) + " has no offset in the file"};
            }
            std::memcpy(place, bytes + offset, sizeof(place));
            if (place[0] != i % tilesAcross || place[1] != i / tilesAcross || place[2] != 0 ||
                place[3] != 0) {
                return Failure{"tile " + std::to_string(i) + " is not where its offset says"};
            }
        }
    }
    return {};
}

// Where the four components come from: planes of R, G, B and A (-1: alpha 1).
struct ChannelChoice {
    int plane[4] = {-1, -1, -1, -1};
};

Outcome chooseChannels(const EXRHeader& header, ChannelChoice& choice) {
    if (header.num_channels == 1) {
        for (int& plane : choice.plane) {
            plane = 0;
        }
        return {};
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
            return Failure{std::string("no ") + names[k] + " channel"};
        }
    }
    return {};
}

// Interleaves the decoded planes, all read as float; tiles hold a whole tile's room, rows
// tile_size_x apart, of which those at the right and bottom edges fill part.
void interleave(const EXRHeader& header, const EXRImage& decoded, const ChannelChoice& choice,
                float* rgba) {
    const std::int64_t width = decoded.width;
    const std::int64_t height = decoded.height;
    const auto put = [&](unsigned char* const* planes, std::size_t index, std::int64_t x,
                         std::int64_t y) {
        float* pixel = rgba + 4 * (y * width + x);
        for (int k = 0; k < 4; ++k) {
            const int plane = choice.plane[k];
            pixel[k] = plane < 0 ? 1.0f : reinterpret_cast<const float*>(planes[plane])[index];
        }
    };
    if (!header.tiled) {
        for (std::int64_t y = 0; y < height; ++y) {
            for (std::int64_t x = 0; x < width; ++x) {
                put(decoded.images, static_cast<std::size_t>(y * width + x), x, y);
            }
        }
        return;
    }
    for (int t = 0; t < decoded.num_tiles; ++t) {
        const EXRTile& tile = decoded.tiles[t];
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
}

}  // namespace

Outcome decodeExr(const unsigned char* bytes, std::size_t size, const ExrSizeCheck& sizeCheck,
                  ExrImage& image) {
    if (bytes == nullptr) {
        return Failure{"no data"};
    }
    EXRVersion version;
    if (ParseEXRVersionFromMemory(&version, bytes, size) != TINYEXR_SUCCESS) {
        return Failure{"not an OpenEXR file"};
    }
    if (version.multipart != 0 || version.non_image != 0) {
        return Failure{"multi-part and deep OpenEXR files are not supported"};
    }
    if (Outcome safe = attributesAreSafe(bytes, size, version); !safe) {
        return safe;
    }
    HeaderHolder header;
    const char* message = nullptr;
    if (ParseEXRHeaderFromMemory(&header.get(), &version, bytes, size, &message) !=
        TINYEXR_SUCCESS) {
        return Failure{takeError(message, "the header does not read")};
    }
    const EXRBox2i& window = header.get().data_window;
    const long long width = static_cast<long long>(window.max_x) - window.min_x + 1;
    const long long height = static_cast<long long>(window.max_y) - window.min_y + 1;
    if (Outcome allowed = sizeCheck(width, height); !allowed) {
        return allowed;
    }
    if (Outcome safe = layoutIsSafe(header.get(), width, height, bytes, size); !safe) {
        return safe;
    }
    ChannelChoice choice;
    if (Outcome chosen = chooseChannels(header.get(), choice); !chosen) {
        return chosen;
    }
    for (int c = 0; c < header.get().num_channels; ++c) {
        if (header.get().pixel_types[c] == TINYEXR_PIXELTYPE_HALF) {
            header.get().requested_pixel_types[c] = TINYEXR_PIXELTYPE_FLOAT;
        }
    }
    // The line order only says in which order the file stores its chunks;
    // each chunk names its own place (checked above), where its pixels go.
    // The codec would turn rows and tiles over for any order but top-down.
    header.get().line_order = 0;
    ImageHolder decoded;
    // The loader gives up on damaged scanlines before it records how many
    // planes it allocated, and frees only that many: tell it beforehand.
    decoded.get().num_channels = header.get().num_channels;
    if (LoadEXRImageFromMemory(&decoded.get(), &header.get(), bytes, size, &message) !=
        TINYEXR_SUCCESS) {
        decoded.forget();
        return Failure{takeError(message, "the pixels do not decode")};
    }
    if (decoded.get().width != width || decoded.get().height != height) {
        return Failure{"the pixels do not fill the data window"};
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::unique_ptr<float, ExrImage::Free> rgba(
        static_cast<float*>(std::malloc(count * 4 * sizeof(float))));
    if (!rgba) {
        return Failure{"out of memory for " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels"};
    }
    interleave(header.get(), decoded.get(), choice, rgba.get());
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba = std::move(rgba);
    return {};
}

Outcome resourceSizeAllowed(long long width, long long height) {
    if (width <= 0 || height <= 0 || width > MAX_EXR_SIDE || height > MAX_EXR_SIDE ||
        width * height > MAX_EXR_PIXELS) {
        return Failure{"image size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is outside the supported range"};
    }
    return {};
}

Outcome decodeExr(const unsigned char* bytes, std::size_t size, ExrImage& image) {
    return decodeExr(bytes, size, resourceSizeAllowed, image);
}
