// fuzz_seed_images FOLDER: small pictures in every size class the readers
// treat differently (one pixel, odd sizes, rows longer than columns), written
// as EXR and as 8- and 16-bit PNG by the host's own writers, and EXR files in
// the compressions and layouts OpenEXR writes (tiled, bottom-first, random
// order, mip-mapped, multi-part, a data window inside the display window),
// to seed the image fuzzers.

#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "image/ImageFile.h"
#include "image/TestPattern.h"
#include "support/OpenExrFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seed_images FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        int width;
        int height;
        ofxhost::Pattern pattern;
    } seeds[] = {{"dot", 1, 1, ofxhost::Pattern::Checker},
                 {"odd", 7, 3, ofxhost::Pattern::Gradient},
                 {"wide", 33, 2, ofxhost::Pattern::Gradient},
                 {"checker", 40, 40, ofxhost::Pattern::Checker}};
    try {
        for (const auto& seed : seeds) {
            const ofxhost::RgbaImage picture =
                ofxhost::makePattern(seed.width, seed.height, seed.pattern);
            for (const char* extension : {".exr", ".png"}) {
                ofxhost::writeImageFile(folder + "/" + seed.name + extension, picture);
            }
            ofxhost::ImageFileOptions deep;
            deep.pngDepth = 16;
            ofxhost::writeImageFile(folder + "/" + seed.name + "16.png", picture, deep);
        }
        using test_openexr::Layout;
        const Layout layouts[] = {
            {"piz", Imf::PIZ_COMPRESSION},
            {"pxr24", Imf::PXR24_COMPRESSION},
            {"b44", Imf::B44_COMPRESSION, Imf::INCREASING_Y, 0, Imf::ONE_LEVEL, Imf::HALF},
            {"dwaa", Imf::DWAA_COMPRESSION},
            {"dwab", Imf::DWAB_COMPRESSION, Imf::INCREASING_Y, 0, Imf::ONE_LEVEL, Imf::HALF},
            {"bottom_first", Imf::RLE_COMPRESSION, Imf::DECREASING_Y},
            {"tiles_random", Imf::ZIP_COMPRESSION, Imf::RANDOM_Y, 4},
            {"mipmap", Imf::ZIPS_COMPRESSION, Imf::DECREASING_Y, 4, Imf::MIPMAP_LEVELS}};
        std::vector<std::pair<std::string, std::string>> files;
        for (const Layout& layout : layouts) {
            files.emplace_back(layout.name, test_openexr::write(layout, 11, 5));
        }
        const Imath::Box2i inside({2, 1}, {7, 3});
        files.emplace_back(
            "window", test_openexr::write({test_openexr::header(Layout{"window"}, 11, 5, inside)}));
        files.emplace_back("parts",
                           test_openexr::write({test_openexr::header(Layout{"a"}, 11, 5, inside),
                                                test_openexr::header(Layout{"b"}, 11, 5, inside)}));
        for (const auto& [name, bytes] : files) {
            std::ofstream(folder + "/openexr_" + name + ".exr", std::ios::binary) << bytes;
        }
    } catch (const std::exception& error) {
        std::cerr << "fuzz_seed_images: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
