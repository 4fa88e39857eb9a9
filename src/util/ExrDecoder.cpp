#include "effect/ExrDecoder.h"

#include <tinyexr.h>

namespace {

// The decoder's error text, released with it.
std::string takeError(const char* message) {
    std::string text = message != nullptr ? message : "unknown error";
    if (message != nullptr) {
        FreeEXRErrorMessage(message);
    }
    return text;
}

// Checks the header's size against the limits before decoding.
bool withinLimits(const unsigned char* bytes, std::size_t size, std::string& error) {
    EXRVersion version;
    if (ParseEXRVersionFromMemory(&version, bytes, size) != TINYEXR_SUCCESS) {
        error = "not an OpenEXR file";
        return false;
    }
    if (version.multipart != 0 || version.non_image != 0) {
        error = "multi-part and deep OpenEXR files are not supported";
        return false;
    }
    EXRHeader header;
    InitEXRHeader(&header);
    const char* message = nullptr;
    if (ParseEXRHeaderFromMemory(&header, &version, bytes, size, &message) != TINYEXR_SUCCESS) {
        // A header that fails late has been partly filled in.
        FreeEXRHeader(&header);
        error = takeError(message);
        return false;
    }
    const long long width =
        static_cast<long long>(header.data_window.max_x) - header.data_window.min_x + 1;
    const long long height =
        static_cast<long long>(header.data_window.max_y) - header.data_window.min_y + 1;
    FreeEXRHeader(&header);
    if (width <= 0 || height <= 0 || width > MAX_EXR_SIDE || height > MAX_EXR_SIDE ||
        width * height > MAX_EXR_PIXELS) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) +
                " is outside the supported range";
        return false;
    }
    return true;
}

}  // namespace

bool decodeExr(const unsigned char* bytes, std::size_t size, ExrImage& image, std::string& error) {
    if (bytes == nullptr || !withinLimits(bytes, size, error)) {
        if (bytes == nullptr) {
            error = "no data";
        }
        return false;
    }
    float* rgba = nullptr;
    int width = 0;
    int height = 0;
    const char* message = nullptr;
    if (LoadEXRFromMemory(&rgba, &width, &height, bytes, size, &message) != TINYEXR_SUCCESS) {
        std::free(rgba);
        error = takeError(message);
        return false;
    }
    image.width = width;
    image.height = height;
    image.rgba.reset(rgba);
    return true;
}
