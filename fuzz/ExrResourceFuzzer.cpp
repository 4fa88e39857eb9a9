// The plug-in's decoder of bundled EXR resources on any bytes: an image or a
// reason, never a crash, a hang or an allocation past its size limits. The
// bytes are copied so that a read past their end is seen by ASan.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/ExrDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    ExrImage image;
    std::string error;
    if (decodeExr(bytes.data(), bytes.size(), image, error)) {
        // Every component of the last pixel is there to read.
        const std::size_t last = (std::size_t(image.width) * std::size_t(image.height) - 1) * 4;
        volatile float alpha = image.rgba.get()[last + 3];
        (void)alpha;
    }
    return 0;
}
