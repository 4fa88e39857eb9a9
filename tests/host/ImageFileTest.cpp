// Image files: EXR keeps floats, PNG is 8-bit, both store the top row first;
// checked against libpng and tinyexr read directly.

#include <gtest/gtest.h>
#include <png.h>
#include <tinyexr.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ExrFile.h"
#include "HostError.h"
#include "ImageFile.h"
#include "PngFile.h"
#include "presets/FileText.h"
#include "presets/TempDir.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::HostError;
using ofxhost::RgbaImage;

// A fresh folder for the files of one test.
class ImageFileTest : public testing::Test {
  protected:
    std::string path(const std::string& name) const { return _folder / name; }

  private:
    TempDir _folder;
};

// Two rows that tell up from down: the bottom row red, the top row blue.
RgbaImage upAndDown(float top) {
    RgbaImage picture(3, 2);
    for (int x = 0; x < 3; ++x) {
        float* bottom = picture.at(x, 0);
        bottom[0] = 1.0f;
        bottom[3] = 1.0f;
        float* upper = picture.at(x, 1);
        upper[2] = top;
        upper[1] = -0.5f;
        upper[3] = 0.5f;
    }
    return picture;
}

TEST_F(ImageFileTest, ExrKeepsFloatsAndStoresTheTopRowFirst) {
    const RgbaImage picture = upAndDown(3.25f);
    // The extension counts in either case.
    ofxhost::writeImageFile(path("picture.EXR"), picture);

    float* loaded = nullptr;
    int width = 0;
    int height = 0;
    const char* error = nullptr;
    ASSERT_EQ(LoadEXR(&loaded, &width, &height, path("picture.EXR").c_str(), &error),
              TINYEXR_SUCCESS);
    const std::unique_ptr<float, decltype(&std::free)> pixels(loaded, &std::free);
    ASSERT_EQ(width, 3);
    ASSERT_EQ(height, 2);
    EXPECT_EQ(pixels.get()[2], 3.25f) << "the file's first row is the picture's top row";
    EXPECT_EQ(pixels.get()[1], -0.5f);

    EXPECT_TRUE(imagesNear(picture, ofxhost::readImageFile(path("picture.EXR")), 0.0));
}

TEST_F(ImageFileTest, PngIsEightBitClampedAndStoresTheTopRowFirst) {
    const RgbaImage picture = upAndDown(0.5f);
    ofxhost::writeImageFile(path("picture.png"), picture);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path("picture.png").c_str()), 0);
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr), 0);
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    const unsigned char topLeft[4] = {0, 0, 128, 128};
    EXPECT_EQ(std::memcmp(bytes.data(), topLeft, 4), 0)
        << "top row first; -0.5 clamped to 0; 0.5 rounded to 128";

    RgbaImage expected = picture;
    for (float& component : expected.pixels()) {
        component = component < 0.0f ? 0.0f : component == 0.5f ? 128.0f / 255.0f : component;
    }
    EXPECT_TRUE(imagesNear(expected, ofxhost::readImageFile(path("picture.png")), 1e-6));
}

TEST_F(ImageFileTest, GreyPngReadsAsOpaqueGrey) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GRAY;
    const unsigned char greys[2] = {0, 51};
    ASSERT_NE(png_image_write_to_file(&image, path("grey.png").c_str(), 0, greys, 0, nullptr), 0);
    const RgbaImage picture = ofxhost::readImageFile(path("grey.png"));
    ASSERT_EQ(picture.width(), 2);
    EXPECT_FLOAT_EQ(picture.at(1, 0)[0], 0.2f);
    EXPECT_FLOAT_EQ(picture.at(1, 0)[2], 0.2f);
    EXPECT_EQ(picture.at(1, 0)[3], 1.0f);
}

TEST_F(ImageFileTest, RefusesFilesItCannotReadOrWrite) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 1;
    image.height = 1;
    image.format = PNG_FORMAT_LINEAR_Y;
    const png_uint_16 deep[1] = {40000};
    ASSERT_NE(png_image_write_to_file(&image, path("deep.png").c_str(), 0, deep, 0, nullptr), 0);
    std::ofstream(path("broken.png")) << "not a picture";
    std::ofstream(path("broken.exr")) << "not a picture";

    for (const char* name :
         {"missing.png", "missing.exr", "broken.png", "broken.exr", "deep.png", "picture.tif"}) {
        try {
            ofxhost::readImageFile(path(name));
            ADD_FAILURE() << name << " was read";
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
    const RgbaImage picture(2, 2);
    EXPECT_THROW(ofxhost::writeImageFile(path("picture.tif"), picture), HostError);
    EXPECT_THROW(ofxhost::writeImageFile(path("no/folder.png"), picture), HostError);
    EXPECT_FALSE(std::filesystem::exists(path("no")));
}

// A chunk may claim any length; libpng would take room for it before finding
// the file shorter. What claims more than the file holds is refused first.
TEST_F(ImageFileTest, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
    ofxhost::writeImageFile(path("small.png"), RgbaImage(7, 3));
    const std::string png = readFileText(path("small.png"));
    const std::size_t afterHeader = png.find("IHDR") + 4 + 13 + 4;
    // A text chunk claiming 1.7 GB, in a file of a few dozen bytes.
    const std::string claim = std::string("\x66\x64\x41\x54", 4) + "tEXt" + "some text";
    try {
        ofxhost::decodePng(png.substr(0, afterHeader) + claim, "claims.png");
        ADD_FAILURE() << "decoded";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("claims.png: cannot read the PNG file: a chunk claims 1717846356 "
                            "bytes, more than the file holds"),
                  std::string::npos)
            << error.what();
    }
    // Whole files still read, whatever chunks they hold.
    EXPECT_EQ(ofxhost::decodePng(png, "small.png").width(), 7);
}

// Pixel data that do not decode: refused, with nothing freed twice and (under
// the leak checker) nothing decoded so far kept.
TEST_F(ImageFileTest, BrokenPixelDataIsRefused) {
    RgbaImage picture(16, 8);
    for (float& component : picture.pixels()) {
        component = 0.5f;
    }
    ofxhost::writeImageFile(path("whole.exr"), picture);
    const std::string whole = readFileText(path("whole.exr"));
    for (std::size_t cut : {std::size_t(8), std::size_t(24), whole.size() / 3}) {
        std::string broken = whole;
        // The compressed pixels come last; their end is overwritten.
        for (std::size_t i = broken.size() - cut; i < broken.size(); ++i) {
            broken[i] = static_cast<char>(0x5a ^ i);
        }
        EXPECT_THROW(ofxhost::decodeExr(broken, "broken.exr"), HostError) << cut;
    }
}

// A picture's size is what its file says; a few bytes may claim a picture of
// any size. The claim is refused before memory for it is taken.
TEST_F(ImageFileTest, HugeClaimedSizesAreRefusedBeforeDecoding) {
    ofxhost::writeImageFile(path("small.png"), RgbaImage(4, 4));
    ofxhost::writeImageFile(path("small.exr"), RgbaImage(4, 4));
    std::string png = readFileText(path("small.png"));
    std::string exr = readFileText(path("small.exr"));

    // PNG: width and height follow "IHDR", and the chunk's CRC covers them.
    const std::size_t ihdr = png.find("IHDR");
    ASSERT_NE(ihdr, std::string::npos);
    for (std::size_t side = 0; side < 2; ++side) {
        const std::string thirtyThousand("\0\0\x75\x30", 4);
        png.replace(ihdr + 4 + 4 * side, 4, thirtyThousand);
    }
    const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + ihdr);
    const uLong crc = crc32(0, chunk, 4 + 13);
    for (std::size_t i = 0; i < 4; ++i) {
        png[ihdr + 17 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xff);
    }
    // EXR: the data window is four little-endian ints after its name and type.
    const std::string window = std::string("dataWindow\0box2i\0", 17);
    const std::size_t at = exr.find(window);
    ASSERT_NE(at, std::string::npos);
    const std::size_t box = at + window.size() + 4;
    for (std::size_t i = 8; i < 16; ++i) {
        exr[box + i] = i % 4 == 2 ? '\x7f' : '\0';
    }

    for (const auto& [decoded, name] : std::vector<std::pair<std::function<void()>, std::string>>{
             {[&] { ofxhost::decodePng(png, "claims.png"); }, "claims.png"},
             {[&] { ofxhost::decodeExr(exr, "claims.exr"); }, "claims.exr"},
             // Within the host's limits, but not within the caller's.
             {[&] { ofxhost::decodePng(readFileText(path("small.png")), "small.png", 15); },
              "small.png"},
         }) {
        try {
            decoded();
            ADD_FAILURE() << name << " was decoded";
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(name + ": "), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("pixels is not supported"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(ofxhost::decodeExr(readFileText(path("small.exr")), "small.exr", 16).width(), 4);
}

}  // namespace
