// EXR files read through OpenEXR: files made here by OpenEXR itself in every
// compression, line order and layout the format has read as the pixels they
// hold; windows, parts and what is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/ExrFile.h"
#include "image/RgbaImage.h"
#include "library/HostError.h"
#include "support/ImageCompare.h"
#include "support/OpenExrFiles.h"

namespace {

using ofxhost::RgbaImage;
using test_openexr::Layout;

// What the host must read from a file whose data window `data` lies in a
// display window of width x height: the display window, y up, the values at
// the data window's pixels and transparent black elsewhere.
RgbaImage expected(int width, int height, const Imath::Box2i& data, int seed = 0) {
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // File row y is the picture's row height - 1 - y.
            float* pixel = picture.at(x, height - 1 - y);
            if (x >= data.min.x && x <= data.max.x && y >= data.min.y && y <= data.max.y) {
                for (int c = 0; c < 4; ++c) {
                    pixel[c] = test_openexr::value(c, x, y, seed);
                }
            }
        }
    }
    return picture;
}

class ExrLayoutTest : public testing::TestWithParam<Layout> {};

// Odd sizes, so that the last row and column of tiles are partial.
constexpr int kWidth = 37;
constexpr int kHeight = 21;

TEST_P(ExrLayoutTest, ReadsThePixelsTheFileHolds) {
    const std::string file = test_openexr::write(GetParam(), kWidth, kHeight);
    const RgbaImage picture = ofxhost::decodeExr(file, "layout.exr");
    const RgbaImage want =
        expected(kWidth, kHeight, Imath::Box2i({0, 0}, {kWidth - 1, kHeight - 1}));
    if (GetParam().tolerance > 0.0) {
        EXPECT_TRUE(imagesNear(want, picture, GetParam().tolerance));
    } else {
        EXPECT_TRUE(imagesIdentical(want, picture));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ExrLayoutTest,
    testing::Values(
        Layout{"None", Imf::NO_COMPRESSION}, Layout{"Rle", Imf::RLE_COMPRESSION},
        Layout{"Zips", Imf::ZIPS_COMPRESSION}, Layout{"Zip", Imf::ZIP_COMPRESSION},
        Layout{"Piz", Imf::PIZ_COMPRESSION}, Layout{"Pxr24", Imf::PXR24_COMPRESSION},
        Layout{"B44", Imf::B44_COMPRESSION}, Layout{"B44a", Imf::B44A_COMPRESSION},
        // DWA is lossy: on this hard-edged pattern a value of up to 8 moves by up
        // to 1/8.
        Layout{"Dwaa", Imf::DWAA_COMPRESSION, Imf::INCREASING_Y, 0, Imf::ONE_LEVEL, Imf::FLOAT,
               0.25},
        Layout{"Dwab", Imf::DWAB_COMPRESSION, Imf::INCREASING_Y, 0, Imf::ONE_LEVEL, Imf::HALF,
               0.25},
        Layout{"HalfPiz", Imf::PIZ_COMPRESSION, Imf::INCREASING_Y, 0, Imf::ONE_LEVEL, Imf::HALF},
        Layout{"BottomFirst", Imf::ZIP_COMPRESSION, Imf::DECREASING_Y},
        Layout{"Tiles", Imf::ZIP_COMPRESSION, Imf::INCREASING_Y, 16},
        Layout{"TilesBottomFirst", Imf::ZIP_COMPRESSION, Imf::DECREASING_Y, 16},
        Layout{"TilesRandomOrder", Imf::PIZ_COMPRESSION, Imf::RANDOM_Y, 8},
        Layout{"MipMap", Imf::PIZ_COMPRESSION, Imf::DECREASING_Y, 16, Imf::MIPMAP_LEVELS},
        Layout{"RipMapRandomOrder", Imf::ZIP_COMPRESSION, Imf::RANDOM_Y, 8, Imf::RIPMAP_LEVELS}),
    [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// A data window inside a larger display window: the picture is the display
// window, the data at its place, transparent black around it; data outside
// the display window is left out.
TEST(ExrFileTest, DataWindowsArePlacedInTheDisplayWindow) {
    const Layout tiles{"Tiles", Imf::ZIP_COMPRESSION, Imf::DECREASING_Y, 8};
    for (const Imath::Box2i& data :
         {Imath::Box2i({5, 3}, {20, 12}), Imath::Box2i({-4, 9}, {11, 30})}) {
        const std::string file =
            test_openexr::write({test_openexr::header(tiles, kWidth, kHeight, data)});
        const Imath::Box2i inside(
            {std::max(data.min.x, 0), std::max(data.min.y, 0)},
            {std::min(data.max.x, kWidth - 1), std::min(data.max.y, kHeight - 1)});
        EXPECT_TRUE(imagesIdentical(expected(kWidth, kHeight, inside),
                                    ofxhost::decodeExr(file, "window.exr")))
            << data.min.x << "," << data.min.y;
    }
}

// A multi-part file gives its first part, or the part named.
TEST(ExrFileTest, MultiPartFilesGiveTheFirstOrTheNamedPart) {
    const Imath::Box2i all({0, 0}, {kWidth - 1, kHeight - 1});
    const std::string file = test_openexr::write(
        {test_openexr::header(Layout{"Scanlines"}, kWidth, kHeight, all),
         test_openexr::header(Layout{"Tiles", Imf::PIZ_COMPRESSION, Imf::RANDOM_Y, 16}, kWidth,
                              kHeight, all)});
    EXPECT_TRUE(
        imagesIdentical(expected(kWidth, kHeight, all, 0), ofxhost::decodeExr(file, "parts.exr")));
    EXPECT_TRUE(
        imagesIdentical(expected(kWidth, kHeight, all, 0),
                        ofxhost::decodeExr(file, "parts.exr", ofxhost::kMaxImagePixels, "beauty")));
    EXPECT_TRUE(
        imagesIdentical(expected(kWidth, kHeight, all, 1),
                        ofxhost::decodeExr(file, "parts.exr", ofxhost::kMaxImagePixels, "part1")));
    try {
        ofxhost::decodeExr(file, "parts.exr", ofxhost::kMaxImagePixels, "matte");
        ADD_FAILURE() << "read a part that is not there";
    } catch (const ofxhost::HostError& error) {
        EXPECT_STREQ(error.what(),
                     "parts.exr: cannot read the EXR file: no part named 'matte' "
                     "(the parts: beauty, part1)");
    }
}

}  // namespace
