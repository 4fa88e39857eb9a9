// The host's EXR reader (OpenEXR behind our checks) on any bytes: a picture
// or a HostError, never a crash or a hang. Pictures are held to a smaller size than the host
// allows, so that the fuzzer's memory limit tells real overuse from permitted sizes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/ExrFile.h"
#include "library/HostError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaxFuzzPixels = std::size_t(1) << 18;
    try {
        ofxhost::decodeExr(std::string(reinterpret_cast<const char*>(data), size), "fuzz.exr",
                           kMaxFuzzPixels);
    } catch (const ofxhost::HostError&) {
    }
    return 0;
}
