/*
 * Reads and writes OpenEXR images in memory through the OpenEXR C++ library, and screens the input
 * bytes first. Each read first sets the library's size limits once. It then walks the raw headers
 * for attribute sizes and asks the core C library for chunk counts, so that claims larger than the
 * buffer throw before the C++ reader allocates for them. Only then is the stream opened as a
 * multi-part file, a part picked by name, its windows passed to the caller's size check and its
 * channels mapped onto RGBA components. The writer goes the other way, from interleaved RGBA
 * floats to a single-part ZIP scanline file returned as a string.
 */
#include "util/OpenExrFile.h"

#include <Imath/half.h>
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputPart.h>
#include <ImfMultiPartInputFile.h>
#include <ImfOutputFile.h>
#include <ImfPartType.h>
#include <ImfStdIO.h>
#include <openexr.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace {

// The file's bytes as OpenEXR's input stream; reading past them throws,
// which OpenEXR reports as a damaged file.
class MemoryStream final : public Imf::IStream {
  public:
    MemoryStream(const unsigned char* bytes, std::size_t size)
        : Imf::IStream("memory"), _bytes(bytes), _size(size) {}

    // A short read throws instead of returning false, so reading past the end always surfaces as
    // an exception. The `_at > _size` test comes first because a seek past the end would make
    // `_size - _at` wrap. The result says whether bytes remain after this read.
    bool read(char c[], int n) override {
        if (n < 0 || _at > _size || _size - _at < static_cast<std::uint64_t>(n)) {
            throw std::runtime_error("the file ends early");
        }
        std::memcpy(c, _bytes + _at, static_cast<std::size_t>(n));
        _at += static_cast<std::uint64_t>(n);
        return _at < _size;
    }
    std::uint64_t tellg() override { return _at; }
    // Any position is stored as given, and a later read from beyond the end throws.
    void seekg(std::uint64_t position) override { _at = position; }

  private:
    const unsigned char* _bytes;
    std::uint64_t _size;
    std::uint64_t _at = 0;
};

// OpenEXR's C++ reader allocates each header attribute's value as large as
// its size field claims, before it finds the file shorter: every attribute
// of every header must lie within the bytes there are. Walks the headers
// after the magic number and version (little-endian numbers, as on x86-64);
// what does not parse is left to OpenEXR, which refuses it.
void checkAttributeSizes(const unsigned char* bytes, std::size_t size) {
    // The version field's bit that marks a multi-part file, taken from bytes 4 to 7.
    constexpr std::uint32_t kMultiPart = 0x1000;
    if (size < 8) {
        return;
    }
    std::uint32_t version = 0;
    std::memcpy(&version, bytes + 4, sizeof(version));
    std::size_t at = 8;
    // Moves `at` past the next NUL-terminated name. It returns false when no NUL remains or the
    // name ends the file, and the walk then stops and leaves the file to OpenEXR.
    const auto skipText = [&] {
        const void* end = std::memchr(bytes + at, '\0', size - at);
        if (end == nullptr) {
            return false;
        }
        at = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes) + 1;
        return at < size;
    };
    while (at < size) {
        // One header: attributes up to an empty name.
        while (at < size && bytes[at] != '\0') {
            const std::size_t name = at;
            std::int32_t length = 0;
            // Each attribute is a name, a type name, then a 4-byte size. For example,
            // 'channels\0chlist\0' is followed by a size of 18 and then 18 bytes of value.
            if (!skipText() || !skipText() || size - at < sizeof(length)) {
                return;
            }
            std::memcpy(&length, bytes + at, sizeof(length));
            at += sizeof(length);
            // The preceding test left at least 4 bytes, so `at` is at most `size` here and `size -
            // at` cannot wrap; a negative size is refused as well.
            if (length < 0 || static_cast<std::size_t>(length) > size - at) {
                throw std::runtime_error(
                    "the attribute '" + std::string(reinterpret_cast<const char*>(bytes + name)) +
                    "' claims " + std::to_string(length) + " bytes, more than the file holds");
            }
            at += static_cast<std::size_t>(length);
        }
        // Steps over the empty name that closes this header.
        ++at;
        // A multi-part file's headers end with one more empty name.
        if ((version & kMultiPart) == 0 || (at < size && bytes[at] == '\0')) {
            return;
        }
    }
}

// OpenEXR's C++ reader allocates every part's table of chunk offsets as it
// opens a file, as large as the headers claim. Each chunk's offset takes 8
// bytes of the file, so a claim the file cannot hold is refused first; the
// format's core library reads the headers without allocating the tables.
void checkChunkCounts(const unsigned char* bytes, std::size_t size) {
    struct Source {
        const unsigned char* bytes;
        std::size_t size;
        std::string error;
    } source{bytes, size, {}};
    // The core library reads only through these callbacks, so it sees the caller's buffer as its
    // file.
    exr_context_initializer_t reader = EXR_DEFAULT_CONTEXT_INITIALIZER;
    reader.user_data = &source;
    reader.read_fn = [](exr_const_context_t, void* user, void* buffer, std::uint64_t count,
                        std::uint64_t offset, exr_stream_error_func_ptr_t) -> std::int64_t {
        const auto* from = static_cast<const Source*>(user);
        // A read starting past the end gets zero bytes and a read across the end gets what
        // remains, so the core library finds a short file itself.
        if (offset >= from->size) {
            return 0;
        }
        const std::size_t available = std::min<std::uint64_t>(count, from->size - offset);
        std::memcpy(buffer, from->bytes + offset, available);
        return static_cast<std::int64_t>(available);
    };
    reader.size_fn = [](exr_const_context_t, void* user) -> std::int64_t {
        return static_cast<std::int64_t>(static_cast<const Source*>(user)->size);
    };
    // Its messages are kept for the refusal rather than printed.
    reader.error_handler_fn = [](exr_const_context_t context, exr_result_t, const char* message) {
        // Each call overwrites the stored text, so only the last message is kept.
        void* user = nullptr;
        if (exr_get_user_data(context, &user) == EXR_ERR_SUCCESS && user != nullptr) {
            static_cast<Source*>(user)->error = message;
        }
    };
    exr_context_t context = nullptr;
    const exr_result_t started = exr_start_read(&context, "memory", &reader);
    std::string refusal;
    int parts = 0;
    if (started != EXR_ERR_SUCCESS) {
        // The library's own message is preferred; its generic text for the result code is used
        // when none was reported.
        refusal = source.error.empty() ? exr_get_default_error_message(started) : source.error;
    } else if (exr_get_count(context, &parts) == EXR_ERR_SUCCESS) {
        for (int p = 0; p < parts && refusal.empty(); ++p) {
            std::int32_t chunks = 0;
            // Each offset takes 8 bytes, so a 1000-byte file holds at most 125 offsets and a part
            // claiming 126 chunks is refused. A failed query is refused the same way.
            if (exr_get_chunk_count(context, p, &chunks) != EXR_ERR_SUCCESS || chunks < 0 ||
                static_cast<std::uint64_t>(chunks) > size / sizeof(std::uint64_t)) {
                refusal = "the file is too short for the offsets of its " + std::to_string(chunks) +
                          " chunks";
            }
        }
    }
    // Releases the context on every path before any throw.
    exr_finish(&context);
    if (!refusal.empty()) {
        throw std::runtime_error(refusal);
    }
}

int partIndex(const Imf::MultiPartInputFile& file, const std::string& part) {
    // An empty name selects part 0 without looking at any names.
    if (part.empty()) {
        return 0;
    }
    std::string names;
    for (int i = 0; i < file.parts(); ++i) {
        const Imf::Header& header = file.header(i);
        if (header.hasName() && header.name() == part) {
            return i;
        }
        // Gathers the names for the error message, with unnamed parts shown as "(unnamed)", e.g.
        // "(the parts: beauty, (unnamed))".
        names += (names.empty() ? "" : ", ") + (header.hasName() ? header.name() : "(unnamed)");
    }
    throw std::runtime_error("no part named '" + part + "' (the parts: " + names + ")");
}

// One channel of the file and the components of the picture it fills.
struct ChannelUse {
    std::string name;
    // Index of the first RGBA component this channel fills, 0 to 3.
    int first;
    // How many consecutive components it fills, starting at `first`.
    int count;
};

// The channels to read, and the count reported as the picture's `channels`.
struct ChannelChoice {
    std::vector<ChannelUse> uses;
    int channels = 4;
};

ChannelChoice chooseChannels(const Imf::ChannelList& list) {
    std::vector<std::string> names;
    for (auto it = list.begin(); it != list.end(); ++it) {
        names.emplace_back(it.name());
    }
    const auto has = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    ChannelChoice choice;
    // A one-channel part fills all four components, alpha included, whatever the channel is
    // called.
    if (names.size() == 1) {
        choice.uses = {{names[0], 0, 4}};
        choice.channels = 1;
        return choice;
    }
    // R, G and B take precedence even when Y is also present.
    if (has("R") && has("G") && has("B")) {
        choice.uses = {{"R", 0, 1}, {"G", 1, 1}, {"B", 2, 1}};
    } else if (has("Y") && !has("RY") && !has("BY")) {
        // A lone luminance channel fills R, G and B with the same value.
        choice.uses = {{"Y", 0, 3}};
    } else if (has("Y")) {
        throw std::runtime_error("luminance-chroma files (Y, RY, BY) are not supported");
    } else {
        // Names the first of R, G, B that is missing: with R and G present, the message is "no B
        // channel".
        throw std::runtime_error(std::string("no ") + (has("R") ? has("G") ? "B" : "G" : "R") +
                                 " channel");
    }
    // A is used only together with R, G, B or Y, and always goes to component 3.
    const bool alpha = has("A");
    if (alpha) {
        choice.uses.push_back({"A", 3, 1});
    }
    choice.channels = alpha ? 4 : 3;
    return choice;
}

// OpenEXR allocates a part's chunk offset table as it opens the file, before
// any size check of ours can see the windows: it is told the largest sides
// to accept first.
void limitSizes() {
    // The limits are global to the library, so they are set once per process even when several
    // threads read at the same time.
    static std::once_flag limitsSet;
    std::call_once(limitsSet, [] {
        Imf::Header::setMaxImageSize(kMaxOpenExrSide, kMaxOpenExrSide);
        Imf::Header::setMaxTileSize(kMaxOpenExrSide, kMaxOpenExrSide);
    });
}

long long sideOf(int min, int max) {
    // Computed in long long so that extreme corners cannot overflow int: min -2147483648 and max
    // 2147483647 give 4294967296.
    return static_cast<long long>(max) - min + 1;
}

void checkSize(const ExrSizeCheck& sizeCheck, const Imath::Box2i& window, const char* which) {
    // The caller's reason gets the window's name in front of it, e.g. "the data window: ...".
    const Outcome allowed =
        sizeCheck(sideOf(window.min.x, window.max.x), sideOf(window.min.y, window.max.y));
    if (!allowed) {
        throw std::runtime_error(std::string("the ") + which +
                                 " window: " + allowed.failure().message);
    }
}

}  // namespace

OpenExrPicture readOpenExr(const unsigned char* bytes, std::size_t size, const std::string& part,
                           const ExrSizeCheck& sizeCheck) {
    // The order matters. The limits and both byte checks run before MultiPartInputFile is
    // constructed, because its constructor allocates from what the headers claim.
    limitSizes();
    checkAttributeSizes(bytes, size);
    checkChunkCounts(bytes, size);
    MemoryStream stream(bytes, size);
    Imf::MultiPartInputFile file(stream);
    const int index = partIndex(file, part);
    const Imf::Header& header = file.header(index);
    if (header.hasType() && Imf::isDeepData(header.type())) {
        throw std::runtime_error("deep OpenEXR files are not supported");
    }
    const Imath::Box2i display = header.displayWindow();
    const Imath::Box2i data = header.dataWindow();
    // Both windows are checked before any plane or output buffer is sized from them.
    checkSize(sizeCheck, display, "display");
    checkSize(sizeCheck, data, "data");
    const ChannelChoice choice = chooseChannels(header.channels());

    // Each channel into a plane of the data window's size.
    const std::size_t dataWidth = static_cast<std::size_t>(sideOf(data.min.x, data.max.x));
    const std::size_t dataHeight = static_cast<std::size_t>(sideOf(data.min.y, data.max.y));
    std::vector<std::vector<float>> planes(choice.uses.size());
    Imf::FrameBuffer frame;
    bool half = true;
    for (std::size_t u = 0; u < choice.uses.size(); ++u) {
        // The pointer here is never null, because chooseChannels only names channels present in
        // this list.
        const Imf::Channel& channel = *header.channels().findChannel(choice.uses[u].name);
        if (channel.xSampling != 1 || channel.ySampling != 1) {
            throw std::runtime_error("subsampled channels are not supported (" +
                                     choice.uses[u].name + ")");
        }
        // True only when every channel read is half. OpenEXR still converts the pixels to float,
        // because every slice is FLOAT.
        half = half && channel.type == Imf::HALF;
        planes[u].assign(dataWidth * dataHeight, 0.0f);
        // Making the slice from the data window offsets its base, so that pixel (x, y) lands at
        // index (y - min.y) * width + (x - min.x) of the plane.
        frame.insert(choice.uses[u].name, Imf::Slice::Make(Imf::FLOAT, planes[u].data(), data));
    }
    Imf::InputPart input(file, index);
    input.setFrameBuffer(frame);
    // All rows of the data window are read into the planes in one call.
    input.readPixels(data.min.y, data.max.y);

    OpenExrPicture picture;
    picture.width = static_cast<int>(sideOf(display.min.x, display.max.x));
    picture.height = static_cast<int>(sideOf(display.min.y, display.max.y));
    picture.channels = choice.channels;
    picture.half = half;
    picture.rgba.assign(
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4,
        0.0f);
    // Only the overlap of the two windows is copied. A display window of 0..99 with a data window
    // of 50..149 copies columns 50 to 99. When the windows do not overlap, nothing is copied and
    // the picture stays transparent black.
    const int left = std::max(display.min.x, data.min.x);
    const int right = std::min(display.max.x, data.max.x);
    for (int y = std::max(display.min.y, data.min.y); y <= std::min(display.max.y, data.max.y);
         ++y) {
        for (int x = left; x <= right; ++x) {
            const std::size_t from = static_cast<std::size_t>(y - data.min.y) * dataWidth +
                                     static_cast<std::size_t>(x - data.min.x);
            float* pixel = picture.rgba.data() + (static_cast<std::size_t>(y - display.min.y) *
                                                      static_cast<std::size_t>(picture.width) +
                                                  static_cast<std::size_t>(x - display.min.x)) *
                                                     4;
            // Set opaque before the channels are copied, so an A channel or a one-channel part
            // overwrites it.
            pixel[3] = 1.0f;
            for (std::size_t u = 0; u < choice.uses.size(); ++u) {
                std::fill_n(pixel + choice.uses[u].first, choice.uses[u].count, planes[u][from]);
            }
        }
    }
    return picture;
}

std::string writeOpenExr(const OpenExrPicture& picture) {
    // This constructor makes both windows 0..width-1 by 0..height-1.
    Imf::Header header(picture.width, picture.height);
    header.compression() = Imf::ZIP_COMPRESSION;
    header.lineOrder() = Imf::INCREASING_Y;
    const char* const names[4] = {"R", "G", "B", "A"};
    // OpenEXR converts between a slice's type and its channel's only on
    // reading: half channels are written from halves.
    std::vector<half> halves;
    if (picture.half) {
        // Each float is rounded to half here, and the slices below then point into these halves.
        halves.assign(picture.rgba.begin(), picture.rgba.end());
    }
    const Imf::PixelType type = picture.half ? Imf::HALF : Imf::FLOAT;
    const std::size_t componentBytes = picture.half ? sizeof(half) : sizeof(float);
    const char* const base = picture.half ? reinterpret_cast<const char*>(halves.data())
                                          : reinterpret_cast<const char*>(picture.rgba.data());
    const std::size_t pixelBytes = 4 * componentBytes;
    Imf::FrameBuffer frame;
    for (int c = 0; c < picture.channels; ++c) {
        // A one-channel picture is stored as Y, taken from component 0 of each pixel. A
        // three-channel picture leaves component 3 out.
        const char* name = picture.channels == 1 ? "Y" : names[c];
        header.channels().insert(name, Imf::Channel(type));
        // The strides step over all four interleaved components, starting c components into the
        // buffer. With floats, that is 16 bytes per pixel and 16 times the width per row.
        frame.insert(name,
                     Imf::Slice(type, const_cast<char*>(base + c * componentBytes), pixelBytes,
                                pixelBytes * static_cast<std::size_t>(picture.width)));
    }
    Imf::StdOSStream stream;
    {
        // The file's offsets are written when it closes.
        Imf::OutputFile file(stream, header);
        file.setFrameBuffer(frame);
        // All rows are written in one call, top row first.
        file.writePixels(picture.height);
    }
    // Read only after the inner scope has closed the file, so the string holds the finished file.
    return stream.str();
}

OpenExrPicture readOpenExrHeader(const unsigned char* bytes, std::size_t size) {
    limitSizes();
    checkAttributeSizes(bytes, size);
    checkChunkCounts(bytes, size);
    MemoryStream stream(bytes, size);
    Imf::MultiPartInputFile file(stream);
    // Only part 0 is read, and its data window, not its display window, gives the size.
    const Imf::Header& header = file.header(0);
    const Imath::Box2i data = header.dataWindow();
    OpenExrPicture picture;
    picture.width = static_cast<int>(sideOf(data.min.x, data.max.x));
    picture.height = static_cast<int>(sideOf(data.min.y, data.max.y));
    int channels = 0;
    // Counts every channel of the part, including those readOpenExr would ignore.
    for (auto it = header.channels().begin(); it != header.channels().end(); ++it) {
        ++channels;
    }
    picture.channels = channels;
    return picture;
}
