// make_test_resources DIRECTORY
// Writes the bundled resources of the resource test effect: the images of
// support/TestExrImages.h, the RGBA one also as "two.dots.exr", and
// "corrupt.exr", whose header reads well but whose pixels are cut off.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/TestExrImages.h"

namespace {

bool write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (bytes.empty() || !file) {
        std::cerr << path << ": error: cannot be written\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_test_resources DIRECTORY\n";
        return 2;
    }
    const std::string directory = argv[1];
    bool written = true;
    for (const test_exr::Image& image : test_exr::resourceImages()) {
        written = write(directory + "/" + image.file, test_exr::encode(image)) && written;
    }
    written = write(directory + "/two.dots.exr", test_exr::encode(test_exr::resourceImages()[0])) &&
              written;
    written = write(directory + "/corrupt.exr", test_exr::truncated(20)) && written;
    return written ? 0 : 1;
}
