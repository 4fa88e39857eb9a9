#include "image/ImageFile.h"

#include <algorithm>
#include <iterator>

#include "image/ExrFile.h"
#include "image/PngFile.h"
#include "library/HostError.h"
#include "util/AsciiLower.h"

namespace ofxhost {

namespace {

// One readable and writable file type: its lowercase extension and the functions that read and
// write it. Captureless lambdas convert to these plain function pointers, which keeps the table
// constexpr.
struct FileKind {
    const char* extension;
    RgbaImage (*read)(const std::string& path, const ImageFileOptions& options);
    void (*write)(const std::string& path, const RgbaImage& picture,
                  const ImageFileOptions& options);
};

// The EXR writer ignores the options and the PNG reader takes none; only exrPart and pngDepth are
// passed on.
constexpr FileKind kFileKinds[] = {
    {".exr",
     [](const std::string& path, const ImageFileOptions& options) {
         return readExrFile(path, options.exrPart);
     },
     [](const std::string& path, const RgbaImage& picture, const ImageFileOptions&) {
         writeExrFile(path, picture);
     }},
    {".png", [](const std::string& path, const ImageFileOptions&) { return readPngFile(path); },
     [](const std::string& path, const RgbaImage& picture, const ImageFileOptions& options) {
         writePngFile(path, picture, options.pngDepth);
     }}};

const FileKind* findKind(const std::string& path) {
    // Lowercasing first lets "Out.EXR" match ".exr".
    const std::string name = asciiLower(path);
    const auto found =
        std::find_if(std::begin(kFileKinds), std::end(kFileKinds), [&](const FileKind& kind) {
            const std::string extension = kind.extension;
            // The name must be longer than the extension, so a bare ".png" is not taken as a PNG
            // file.
            return name.size() > extension.size() &&
                   name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
        });
    return found == std::end(kFileKinds) ? nullptr : found;
}

const FileKind& requireKind(const std::string& path) {
    const FileKind* kind = findKind(path);
    if (kind == nullptr) {
        throw HostError(path + ": not an image file this host knows (.exr or .png)");
    }
    return *kind;
}

}  // namespace

// Uses the same lookup as the readers and writers, so a name accepted here is also accepted by
// writeImageFile.
bool knownImageFileName(const std::string& path) {
    return findKind(path) != nullptr;
}

RgbaImage readImageFile(const std::string& path, const ImageFileOptions& options) {
    return requireKind(path).read(path, options);
}

void writeImageFile(const std::string& path, const RgbaImage& picture,
                    const ImageFileOptions& options) {
    requireKind(path).write(path, picture, options);
}

}  // namespace ofxhost
