// Image files: EXR keeps floats, PNG is read as stored and written with 8 or
// 16 bits, both store the top row first; checked against libpng and tinyexr
// read directly.

#include <gtest/gtest.h>
#include <png.h>
#include <tinyexr.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "image/ExrFile.h"
#include "image/ImageFile.h"
#include "image/PngFile.h"
#include "library/HostError.h"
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

// A PNG file of any kind, written with libpng: `samples` are the rows'
// bytes as the file stores them (top row first).
struct PngSpec {
    int width;
    int height;
    int depth;
    int colourType;
    std::vector<unsigned char> samples;
    std::vector<png_color> palette = {};
    std::vector<unsigned char> transparency = {};  // tRNS of a palette
    double gamma = 0.0;                            // gAMA; 0: none
};

void writePng(const std::string& path, const PngSpec& spec) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, spec.width, spec.height, spec.depth, spec.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    if (!spec.transparency.empty()) {
        png_set_tRNS(png, info, spec.transparency.data(),
                     static_cast<int>(spec.transparency.size()), nullptr);
    }
    if (spec.gamma > 0.0) {
        png_set_gAMA(png, info, spec.gamma);
    }
    png_write_info(png, info);
    const std::size_t rowBytes = spec.samples.size() / static_cast<std::size_t>(spec.height);
    for (int y = 0; y < spec.height; ++y) {
        png_write_row(png, spec.samples.data() + static_cast<std::size_t>(y) * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Every kind of PNG reads as stored: a component of maximum M reads as
// value / M, with no gamma conversion whatever the file's gAMA says.
TEST_F(ImageFileTest, PngReadsAsStoredAtEveryDepthAndColourType) {
    // 256 grey levels marked linear (gamma 1.0), one row.
    std::vector<unsigned char> levels(256);
    for (int i = 0; i < 256; ++i) {
        levels[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    }
    writePng(path("linear.png"), {256, 1, 8, PNG_COLOR_TYPE_GRAY, levels, {}, {}, 1.0});
    // 16-bit RGBA and grey+alpha; big-endian samples.
    writePng(
        path("rgba16.png"),
        {1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, {0x9c, 0x40, 0x00, 0x01, 0xff, 0xff, 0x80, 0x00}});
    writePng(path("greyalpha16.png"), {1, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, {0x12, 0x34, 0, 0}});
    // A palette with a transparent entry, 4 bits per index.
    writePng(path("palette.png"),
             {2, 1, 4, PNG_COLOR_TYPE_PALETTE, {0x10}, {{255, 0, 51}, {0, 102, 255}}, {0}, 2.2});
    // 1-bit grey: 1 is white.
    writePng(path("bits.png"), {3, 1, 1, PNG_COLOR_TYPE_GRAY, {0xa0}});

    const RgbaImage linear = ofxhost::readImageFile(path("linear.png"));
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(linear.at(i, 0)[0], static_cast<float>(i) / 255.0f) << i;
        ASSERT_EQ(linear.at(i, 0)[3], 1.0f) << i;
    }
    struct Pixel {
        const char* file;
        int x;
        std::array<float, 4> rgba;
    };
    for (const Pixel& pixel : std::vector<Pixel>{
             {"rgba16.png", 0, {40000.0f / 65535.0f, 1.0f / 65535.0f, 1.0f, 32768.0f / 65535.0f}},
             {"greyalpha16.png",
              0,
              {0x1234 / 65535.0f, 0x1234 / 65535.0f, 0x1234 / 65535.0f, 0.0f}},
             {"palette.png", 0, {0.0f, 0.4f, 1.0f, 1.0f}},
             {"palette.png", 1, {1.0f, 0.0f, 0.2f, 0.0f}},
             {"bits.png", 0, {1.0f, 1.0f, 1.0f, 1.0f}},
             {"bits.png", 1, {0.0f, 0.0f, 0.0f, 1.0f}},
             {"bits.png", 2, {1.0f, 1.0f, 1.0f, 1.0f}}}) {
        const RgbaImage picture = ofxhost::readImageFile(path(pixel.file));
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(picture.at(pixel.x, 0)[c], pixel.rgba[static_cast<std::size_t>(c)])
                << pixel.file << " pixel " << pixel.x << " component " << c;
        }
    }
}

// 16-bit PNG output keeps what 8 bits round away, and reads back as written.
TEST_F(ImageFileTest, PngWritesSixteenBitsOnRequest) {
    RgbaImage picture(2, 1);
    const float values[8] = {0.1f, 0.5f, 1.0f / 65535.0f, 1.0f, -3.0f, 2.0f, 0.25f, 0.0f};
    std::copy(values, values + 8, picture.pixels().begin());
    ofxhost::ImageFileOptions options;
    options.pngDepth = 16;
    ofxhost::writeImageFile(path("deep.png"), picture, options);
    const RgbaImage read = ofxhost::readImageFile(path("deep.png"));
    const float expected[8] = {6554.0f / 65535.0f,
                               32768.0f / 65535.0f,
                               1.0f / 65535.0f,
                               1.0f,
                               0.0f,
                               1.0f,
                               16384.0f / 65535.0f,
                               0.0f};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(read.pixels()[i], expected[i]) << i;
    }
}

TEST_F(ImageFileTest, RefusesFilesItCannotReadOrWrite) {
    std::ofstream(path("broken.png")) << "not a picture";
    std::ofstream(path("broken.exr")) << "not a picture";

    for (const char* name :
         {"missing.png", "missing.exr", "broken.png", "broken.exr", "picture.tif"}) {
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
    // OpenEXR reads the header's claim before the host sees it, and refuses
    // the offsets of 8 million rows the file does not hold.
    try {
        ofxhost::decodeExr(exr, "claims.exr");
        ADD_FAILURE() << "claims.exr was decoded";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("claims.exr: cannot read the EXR file"),
                  std::string::npos)
            << error.what();
    }
    // An attribute may claim any size too; OpenEXR would take room for it first.
    std::string longAttribute = readFileText(path("small.exr"));
    const std::string compression = std::string("compression\0compression\0", 24);
    const std::size_t length = longAttribute.find(compression) + compression.size();
    longAttribute.replace(length, 4, std::string("\0\0\0\x70", 4));
    try {
        ofxhost::decodeExr(longAttribute, "long.exr");
        ADD_FAILURE() << "long.exr was decoded";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(),
                     "long.exr: cannot read the EXR file: the attribute "
                     "'compression' claims 1879048192 bytes, more than the file "
                     "holds");
    }
    EXPECT_THROW(ofxhost::decodeExr(readFileText(path("small.exr")), "small.exr", 15), HostError);
    EXPECT_EQ(ofxhost::decodeExr(readFileText(path("small.exr")), "small.exr", 16).width(), 4);
}

}  // namespace
