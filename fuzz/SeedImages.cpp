// fuzz_seed_images FOLDER: small pictures in every size class the readers
// treat differently (one pixel, odd sizes, rows longer than columns), written
// as EXR and PNG by the host's own writers, to seed the image fuzzers.

#include <exception>
#include <iostream>
#include <string>

#include "ImageFile.h"
#include "TestPattern.h"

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
        }
    } catch (const std::exception& error) {
        std::cerr << "fuzz_seed_images: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
