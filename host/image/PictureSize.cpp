/*
 * Shared size and file helpers for the image readers and writers. checkPictureSize rejects bad
 * dimensions before any allocation. The other two functions turn the Outcome of the bounded file
 * read and of the atomic write into HostError messages that name the file.
 */
#include "image/PictureSize.h"

#include "image/RgbaImage.h"
#include "library/HostError.h"
#include "util/AtomicFileWrite.h"
#include "util/BoundedFile.h"

namespace ofxhost {

void checkPictureSize(std::int64_t width, std::int64_t height, std::size_t maxPixels,
                      const std::string& source, const char* kind) {
    // Because || stops at the first failing side check, a negative or huge side never reaches the
    // size_t casts; the pixel product is only formed for sides from 1 to kMaxImageSide.
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxPixels) {
        throw HostError(source + ": " + kind + " picture of " + std::to_string(width) + "x" +
                        std::to_string(height) + " pixels is not supported (at most " +
                        std::to_string(kMaxImageSide) + " pixels a side and " +
                        std::to_string(maxPixels) + " pixels in all)");
    }
}

std::string readImageFileBytes(const std::string& path, const char* kind) {
    std::string bytes;
    // The read is capped at kMaxImageFileBytes, and any failure message from the read is put after
    // the file and kind, e.g. "a.png: cannot read the PNG file: ...".
    if (const Outcome read = readBoundedFile(path, kMaxImageFileBytes, bytes); !read) {
        throw HostError(path + ": cannot read the " + kind + " file: " + read.failure().message);
    }
    return bytes;
}

void writeImageFileBytes(const std::string& path, const std::string& bytes) {
    if (const Outcome written = writeFileAtomically(path, bytes); !written) {
        throw HostError(path + ": " + written.failure().message);
    }
}

}  // namespace ofxhost
