// make_test_resources DIRECTORY
// Writes the bundled resources of the resource test effect: the images of
// support/TestExrImages.h, written by tinyexr as the plug-in's decoder reads
// them, except two that OpenEXR writes in forms only the build's conversion
// makes readable: the RGB one in PXR24 compression, bottom row first, and
// the RGBA one (as "two.dots.exr") PIZ-compressed in tiles in random order
// with mip-map levels. Also "corrupt.exr", whose header reads well but whose
// pixels are cut off.

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>
#include <ImfStdIO.h>
#include <ImfTiledOutputFile.h>
#include <half.h>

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

// The image as OpenEXR writes it: `tileSide` > 0 for mip-mapped tiles.
std::vector<unsigned char> encodeWithOpenExr(const test_exr::Image& image,
                                             Imf::Compression compression, Imf::LineOrder lineOrder,
                                             int tileSide) {
    Imf::Header header(image.width, image.height);
    header.compression() = compression;
    header.lineOrder() = lineOrder;
    if (tileSide > 0) {
        header.setTileDescription(Imf::TileDescription(tileSide, tileSide, Imf::MIPMAP_LEVELS));
    }
    const Imf::PixelType type = image.half ? Imf::HALF : Imf::FLOAT;
    const std::size_t count =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    std::vector<std::vector<float>> floats;
    std::vector<std::vector<half>> halves;
    Imf::FrameBuffer frame;
    for (const std::string& name : image.channels) {
        header.channels().insert(name, Imf::Channel(type));
        std::vector<float> plane(count);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                plane[static_cast<std::size_t>(y * image.width + x)] =
                    test_exr::channelValue(name, x, y);
            }
        }
        floats.push_back(plane);
        halves.emplace_back(plane.begin(), plane.end());
    }
    const std::size_t bytes = image.half ? sizeof(half) : sizeof(float);
    for (std::size_t c = 0; c < image.channels.size(); ++c) {
        char* first = image.half ? reinterpret_cast<char*>(halves[c].data())
                                 : reinterpret_cast<char*>(floats[c].data());
        frame.insert(image.channels[c],
                     Imf::Slice(type, first, bytes, bytes * static_cast<std::size_t>(image.width)));
    }
    Imf::StdOSStream stream;
    if (tileSide > 0) {
        Imf::TiledOutputFile file(stream, header);
        file.setFrameBuffer(frame);
        for (int level = 0; level < file.numLevels(); ++level) {
            file.writeTiles(0, file.numXTiles(level) - 1, 0, file.numYTiles(level) - 1, level);
        }
    } else {
        Imf::OutputFile file(stream, header);
        file.setFrameBuffer(frame);
        file.writePixels(image.height);
    }
    const std::string text = stream.str();
    return std::vector<unsigned char>(text.begin(), text.end());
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
        const std::vector<unsigned char> bytes =
            image.file == std::string("rgb_float.exr")
                ? encodeWithOpenExr(image, Imf::PXR24_COMPRESSION, Imf::DECREASING_Y, 0)
                : test_exr::encode(image);
        written = write(directory + "/" + image.file, bytes) && written;
    }
    written = write(directory + "/two.dots.exr",
                    encodeWithOpenExr(test_exr::resourceImages()[0], Imf::PIZ_COMPRESSION,
                                      Imf::RANDOM_Y, 2)) &&
              written;
    written = write(directory + "/corrupt.exr", test_exr::truncated(20)) && written;
    return written ? 0 : 1;
}
