#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ofxhost {

// Throws HostError "SOURCE: KIND picture of WxH pixels is not supported ..."
// unless both sides are from 1 to kMaxImageSide and the picture has at most
// `maxPixels` pixels. Checked before anything of the picture's size is
// allocated.
void checkPictureSize(std::int64_t width, std::int64_t height, std::size_t maxPixels,
                      const std::string& source, const char* kind);

// The bytes of the image file at `path` (a regular file of at most
// kMaxImageFileBytes); throws HostError naming the file otherwise.
std::string readImageFileBytes(const std::string& path, const char* kind);
// Replaces the file at `path` with `bytes` atomically; throws HostError naming
// the file and the reason when it cannot.
void writeImageFileBytes(const std::string& path, const std::string& bytes);

}  // namespace ofxhost
