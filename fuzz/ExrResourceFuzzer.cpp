// The plug-in's decoder of bundled EXR resources on any bytes: an image or a
// reason, never a crash, a hang or a leak. Pictures are held to fewer pixels
// than resources may have (a permitted resource may take a GiB), so that the
// fuzzer's memory limit tells real overuse from permitted sizes. The bytes
// are copied so that a read past their end is seen by ASan.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/ExrDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr long long kMaxFuzzPixels = 1LL << 18;
    const ExrSizeCheck fuzzLimits = [](long long width, long long height) -> Outcome {
        if (width <= 0 || height <= 0 || width * height > kMaxFuzzPixels) {
            return Failure{"too large to fuzz"};
        }
        return {};
    };
    const std::vector<unsigned char> bytes(data, data + size);
    ExrImage image;
    if (decodeExr(bytes.data(), bytes.size(), fuzzLimits, image)) {
        // Every component of the last pixel is there to read.
        const std::size_t last = (std::size_t(image.width) * std::size_t(image.height) - 1) * 4;
        volatile float alpha = image.rgba.get()[last + 3];
        (void)alpha;
    }
    return 0;
}
