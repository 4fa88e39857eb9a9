/*
 * Reads and writes EXR pictures as RgbaImage. Reading loads the bounded file bytes and lets the
 * EXR reader call back into checkPictureSize before it decodes. Rows are then flipped, because the
 * file stores the top row first and RgbaImage keeps the bottom row first. Writing does the same
 * flip the other way before encoding.
 */
#include "image/ExrFile.h"

#include <cstring>
#include <exception>

#include "image/PictureSize.h"
#include "library/HostError.h"
#include "util/OpenExrFile.h"

namespace ofxhost {

RgbaImage readExrFile(const std::string& path, const std::string& part) {
    return decodeExr(readImageFileBytes(path, "EXR"), path, kMaxImagePixels, part);
}

RgbaImage decodeExr(const std::string& bytes, const std::string& source, std::size_t maxPixels,
                    const std::string& part) {
    // The reader calls this with the picture's size before it decodes, so an oversized file throws
    // HostError before its pixels are allocated; a default Outcome lets decoding go on.
    const ExrSizeCheck hostLimits = [&](long long width, long long height) {
        checkPictureSize(width, height, maxPixels, source, "an EXR");
        return Outcome();
    };
    OpenExrPicture decoded;
    try {
        decoded = readOpenExr(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                              part, hostLimits);
    } catch (const HostError&) {
        throw;
    } catch (const std::exception& failure) {
        throw HostError(source + ": cannot read the EXR file: " + failure.what());
    }
    // File rows are top-down, ours bottom-up.
    const int width = decoded.width;
    const int height = decoded.height;
    RgbaImage picture(width, height);
    const std::size_t rowFloats = static_cast<std::size_t>(width) * 4;
    // With a height of 3, file row 0 goes to picture row 2 and file row 2 to picture row 0; each
    // copy moves width*4 floats.
    for (int y = 0; y < height; ++y) {
        std::memcpy(picture.at(0, height - 1 - y),
                    decoded.rgba.data() + static_cast<std::size_t>(y) * rowFloats,
                    rowFloats * sizeof(float));
    }
    return picture;
}

void writeExrFile(const std::string& path, const RgbaImage& picture) {
    OpenExrPicture file;
    file.width = picture.width();
    file.height = picture.height();
    file.rgba.resize(picture.pixels().size());
    const std::size_t rowFloats = static_cast<std::size_t>(file.width) * 4;
    // The same flip as in decodeExr, from picture rows to file rows, so writing a picture that was
    // read gives back the file's row order.
    for (int y = 0; y < file.height; ++y) {
        std::memcpy(file.rgba.data() + static_cast<std::size_t>(file.height - 1 - y) * rowFloats,
                    picture.at(0, y), rowFloats * sizeof(float));
    }
    std::string encoded;
    try {
        encoded = writeOpenExr(file);
    } catch (const std::exception& failure) {
        throw HostError(path + ": cannot encode the EXR file: " + failure.what());
    }
    writeImageFileBytes(path, encoded);
}

}  // namespace ofxhost
