// Pixels as the host hands them to plug-ins: half floats, pixel formats and
// image buffers with their row layouts and guards.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>

#include "image/HalfFloat.h"
#include "image/PixelFormat.h"
#include "library/HostError.h"
#include "library/ImageBuffer.h"
#include "ofx/api/ofx_image_effect.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::ImageBuffer;
using ofxhost::PixelFormat;
using ofxhost::RgbaImage;
using ofxhost::RowLayout;

// Each case pairs a float with the 16-bit half it must encode to, and with the float that half
// decodes back to. `back` differs from `value` only where rounding or overflow loses information.
struct HalfCase {
    float value;
    std::uint16_t half;
    float back;  // what the half reads as
};

// Ties go to the neighbour whose last mantissa bit is zero. 65520 lies midway between 65504, whose
// mantissa is all ones, and the next step, which overflows, so it becomes infinity. 2^-25 lies
// midway between zero and the smallest subnormal, so it goes to zero.
TEST(HalfFloatTest, KnownValuesRoundToNearestEven) {
    const float infinity = std::numeric_limits<float>::infinity();
    const HalfCase cases[] = {
        {0.0f, 0x0000, 0.0f},
        {-0.0f, 0x8000, -0.0f},
        {1.0f, 0x3c00, 1.0f},
        {-2.0f, 0xc000, -2.0f},
        {0.5f, 0x3800, 0.5f},
        {65504.0f, 0x7bff, 65504.0f},  // largest half
        {65519.0f, 0x7bff, 65504.0f},  // still rounds down
        {65520.0f, 0x7c00, infinity},  // halfway: to even, which is infinity
        {1e9f, 0x7c00, infinity},
        {infinity, 0x7c00, infinity},
        {6.103515625e-05f, 0x0400, 6.103515625e-05f},   // smallest normal, 2^-14
        {5.9604645e-08f, 0x0001, 5.9604645e-08f},       // smallest subnormal, 2^-24
        {2.9802322e-08f, 0x0000, 0.0f},                 // 2^-25: halfway, to even zero
        {4.4703484e-08f, 0x0001, 5.9604645e-08f},       // 1.5 * 2^-25 rounds up
        {1.0f + 1.0f / 2048.0f, 0x3c00, 1.0f},          // halfway between 1 and next: even
        {1.0f + 3.0f / 2048.0f, 0x3c02, 1.001953125f},  // halfway above odd: up to even
    };
    for (const HalfCase& c : cases) {
        // Streaming `c.value` makes a failure name its case.
        EXPECT_EQ(ofxhost::floatToHalf(c.value), c.half) << c.value;
        EXPECT_EQ(ofxhost::halfToFloat(c.half), c.back) << c.value;
    }
    // NaN never compares equal to itself, so only the NaN-ness of the round trip is checked.
    EXPECT_TRUE(std::isnan(ofxhost::halfToFloat(ofxhost::floatToHalf(std::nanf("")))));
}

TEST(PixelFormatTest, EncodesEveryDepthAndComponentKind) {
    // The values are in range, above 1 and negative, plus an alpha, so each depth shows whether it
    // clamps.
    const float pixel[4] = {0.25f, 1.5f, -0.5f, 0.5f};
    unsigned char bytes[16];
    float back[4];

    const PixelFormat floats(kOfxBitDepthFloat, kOfxImageComponentRGBA);
    EXPECT_EQ(floats.bytesPerPixel(), 16);
    floats.encode(pixel, bytes);
    floats.decode(bytes, back);
    // Float depth copies values unchanged, so the bytes must match exactly.
    EXPECT_EQ(std::memcmp(back, pixel, sizeof back), 0);

    const PixelFormat bytesFormat(kOfxBitDepthByte, kOfxImageComponentRGBA);
    EXPECT_EQ(bytesFormat.bytesPerPixel(), 4);
    bytesFormat.encode(pixel, bytes);
    // 0.25 * 255 = 63.75 rounds to 64. Alpha is 0.5 * 255 = 127.5, which rounds to 128.
    EXPECT_EQ(bytes[0], 64) << "0.25 * 255 rounds to 64";
    EXPECT_EQ(bytes[1], 255) << "clamped";
    EXPECT_EQ(bytes[2], 0) << "clamped";
    EXPECT_EQ(bytes[3], 128);

    // RGB at half depth stores 3 components of 2 bytes each, for 6 bytes. Alpha is not stored, so
    // decoding fills in 1.
    const PixelFormat halves(kOfxBitDepthHalf, kOfxImageComponentRGB);
    EXPECT_EQ(halves.bytesPerPixel(), 6);
    halves.encode(pixel, bytes);
    halves.decode(bytes, back);
    EXPECT_EQ(back[1], 1.5f) << "halves keep values above 1";
    EXPECT_EQ(back[2], -0.5f);
    EXPECT_EQ(back[3], 1.0f) << "RGB reads as opaque";

    // Alpha-only stores just the fourth component. Decoding sets every channel to that alpha, so
    // 0.5 reads as (0.5, 0.5, 0.5, 0.5).
    const PixelFormat alpha(kOfxBitDepthFloat, kOfxImageComponentAlpha);
    EXPECT_EQ(alpha.bytesPerPixel(), 4);
    alpha.encode(pixel, bytes);
    alpha.decode(bytes, back);
    EXPECT_EQ(back[0], 0.5f) << "alpha reads as premultiplied white";
    EXPECT_EQ(back[3], 0.5f);

    // An unsupported depth or an unknown component string throws at construction.
    EXPECT_THROW(PixelFormat(kOfxBitDepthShort, kOfxImageComponentRGBA), ofxhost::HostError);
    EXPECT_THROW(PixelFormat(kOfxBitDepthFloat, "OfxImageComponentYUVA"), ofxhost::HostError);
}

// An odd-sized picture whose every component differs.
RgbaImage numberedPicture(int width, int height) {
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                // The value is a multiple of 1/32 below 1. For pixel (1,2), component 1: 7 + 26 +
                // 3 = 36, and 36 % 32 = 4, giving 0.125. Components of one pixel differ by 3/32
                // steps, so swapped channels or rows show up.
                picture.at(x, y)[c] = static_cast<float>((x * 7 + y * 13 + c * 3) % 32) / 32.0f;
            }
        }
    }
    return picture;
}

struct LayoutCase {
    RowLayout layout;
    const char* depth;
};

// gtest prints parameters through this. The names are indexed by the layout's integer value, so
// their order must follow RowLayout's.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    const char* names[] = {"packed", "padded", "negative"};
    *os << names[static_cast<int>(c.layout)] << " " << c.depth;
}

class ImageBufferLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Every pixel lies where the OFX address rule puts it, and reads back.
TEST_P(ImageBufferLayoutTest, PixelsSitWhereTheRowBytesSay) {
    const PixelFormat format(GetParam().depth, kOfxImageComponentRGBA);
    // With width 13, float RGBA packs 208 bytes per row, not a multiple of 64, so padding must add
    // bytes.
    const int width = 13;
    const int height = 5;
    const RgbaImage picture = numberedPicture(width, height);
    ImageBuffer buffer(format, width, height, GetParam().layout);
    buffer.fill(picture);

    const int packed = width * format.bytesPerPixel();
    switch (GetParam().layout) {
        case RowLayout::Packed:
            EXPECT_EQ(buffer.rowBytes(), packed);
            break;
        case RowLayout::Padded:
            EXPECT_GT(buffer.rowBytes(), packed);
            EXPECT_EQ(buffer.rowBytes() % 64, 0);
            break;
        case RowLayout::Negative:
            // Row 0 is last in memory. `data()` points at it, while `rows()` is the lowest
            // address. For float, `data()` is `rows()` + 4 * 208.
            EXPECT_EQ(buffer.rowBytes(), -packed);
            EXPECT_EQ(buffer.data(), buffer.rows() + (height - 1) * packed)
                << "the bottom row is the last in memory";
            break;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float pixel[4];
            // The OFX address rule: data + y * rowBytes + x * bytesPerPixel. It also holds for
            // negative rowBytes.
            format.decode(buffer.data() + y * buffer.rowBytes() + x * format.bytesPerPixel(),
                          pixel);
            for (int c = 0; c < 4; ++c) {
                // A tolerance of 1/255 covers byte quantisation. The half error for values up to
                // 31/32 is smaller.
                ASSERT_NEAR(pixel[c], picture.at(x, y)[c], 1.0 / 255) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(imagesNear(picture, buffer.read(), 1.0 / 255));
    // Filling and reading must leave the guard bytes around the rows unchanged.
    EXPECT_TRUE(buffer.untouched());

    buffer.clear();
    // After `clear` every pixel must read exactly as a fresh RgbaImage of the same size does.
    EXPECT_TRUE(imagesNear(RgbaImage(width, height), buffer.read(), 0.0));
}

// A byte just before the rows or just after the last pixel of the row last in
// memory lands in a guard or in padding, in every layout.
TEST_P(ImageBufferLayoutTest, WritesBesideThePixelsAreFoundAndRepaired) {
    const PixelFormat format(GetParam().depth, kOfxImageComponentRGBA);
    const int width = 6;
    const int height = 3;
    ImageBuffer buffer(format, width, height, GetParam().layout);
    // A negative rowBytes puts row height-1 lowest in memory.
    const bool bottomUp = buffer.rowBytes() < 0;
    const int firstInMemory = bottomUp ? height - 1 : 0;
    const int lastInMemory = bottomUp ? 0 : height - 1;
    // This is the byte one below the first row in memory. `after` is the first byte past the last
    // pixel of the last row in memory, which lies in padding or a guard.
    unsigned char* const before = buffer.data() + firstInMemory * buffer.rowBytes() - 1;
    unsigned char* const after =
        buffer.data() + lastInMemory * buffer.rowBytes() + width * format.bytesPerPixel();
    for (unsigned char* stray : {before, after}) {
        *stray ^= 0xff;
        EXPECT_FALSE(buffer.untouched());
        buffer.clear();
        EXPECT_TRUE(buffer.untouched());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ImageBufferLayoutTest,
                         testing::Values(LayoutCase{RowLayout::Packed, kOfxBitDepthFloat},
                                         LayoutCase{RowLayout::Padded, kOfxBitDepthFloat},
                                         LayoutCase{RowLayout::Negative, kOfxBitDepthFloat},
                                         LayoutCase{RowLayout::Padded, kOfxBitDepthHalf},
                                         LayoutCase{RowLayout::Negative, kOfxBitDepthHalf},
                                         LayoutCase{RowLayout::Packed, kOfxBitDepthByte},
                                         LayoutCase{RowLayout::Padded, kOfxBitDepthByte},
                                         LayoutCase{RowLayout::Negative, kOfxBitDepthByte}));

// `fill` needs a picture of the buffer's own size, and a zero width is refused when the buffer is
// constructed.
TEST(ImageBufferTest, RefusesPicturesOfAnotherSizeAndEmptyImages) {
    const PixelFormat format(kOfxBitDepthFloat, kOfxImageComponentRGBA);
    ImageBuffer buffer(format, 4, 4, RowLayout::Packed);
    EXPECT_THROW(buffer.fill(RgbaImage(4, 5)), ofxhost::HostError);
    EXPECT_THROW(ImageBuffer(format, 0, 4, RowLayout::Packed), ofxhost::HostError);
}

}  // namespace
