// The decoder of bundled EXR resources, on files tinyexr and OpenEXR write
// here: RGBA, RGB and one-channel images in half and float, in any line
// order, come out as RGBA floats; damaged, foreign and oversized files and
// what the decoder does not read are refused with a reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/OpenExrFiles.h"
#include "support/TestExrImages.h"
#include "util/ExrDecoder.h"

namespace {

// Decodes `bytes` and checks every pixel against what `written` holds.
void expectDecodedAsWritten(const std::vector<unsigned char>& bytes,
                            const test_exr::Image& written) {
    ASSERT_FALSE(bytes.empty());
    ExrImage image;
    const Outcome decoded = decodeExr(bytes.data(), bytes.size(), image);
    ASSERT_TRUE(decoded) << decoded.failure().message;
    ASSERT_EQ(image.width, written.width);
    ASSERT_EQ(image.height, written.height);
    for (int y = 0; y < written.height; ++y) {
        for (int x = 0; x < written.width; ++x) {
            const float* pixel = image.rgba.get() + 4 * (y * image.width + x);
            const std::array<float, 4> expected = test_exr::decodedPixel(written, x, y);
            for (int c = 0; c < 4; ++c) {
                EXPECT_EQ(pixel[c], expected[static_cast<std::size_t>(c)])
                    << "pixel (" << x << ", " << y << ") component " << c;
            }
        }
    }
}

class ExrDecoderTest : public testing::TestWithParam<test_exr::Image> {};

TEST_P(ExrDecoderTest, DecodesEveryPixelToRgbaFloat) {
    expectDecodedAsWritten(test_exr::encode(GetParam()), GetParam());
}

// Tiled files, the tiles at the right and bottom edges partly filled.
TEST(ExrTiledTest, DecodesEveryPixelOfEveryTile) {
    const test_exr::Image written{"tiled.exr", 5, 3, {"R", "G", "B", "A"}, true};
    expectDecodedAsWritten(test_exr::encode(written, 2), written);
}

INSTANTIATE_TEST_SUITE_P(Images, ExrDecoderTest, testing::ValuesIn(test_exr::resourceImages()),
                         [](const testing::TestParamInfo<test_exr::Image>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// The first byte after `attribute`'s name, type and size in an EXR header.
std::size_t attributeValue(const std::vector<unsigned char>& bytes, const std::string& attribute,
                           const std::string& type) {
    const std::string key = attribute + '\0' + type + '\0';
    const auto found = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    return found == bytes.end() ? 0
                                : static_cast<std::size_t>(found - bytes.begin()) + key.size() + 4;
}

struct RefusedFile {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* reason;  // the start of the error; empty: any reason
};

void PrintTo(const RefusedFile& file, std::ostream* out) {
    *out << file.name;
}

std::vector<unsigned char> withDataWindowWidth(std::int32_t width) {
    std::vector<unsigned char> bytes = test_exr::encode(test_exr::resourceImages()[0]);
    const std::size_t window = attributeValue(bytes, "dataWindow", "box2i");
    const std::int32_t maxX = width - 1;
    if (window != 0) {
        std::memcpy(bytes.data() + window + 8, &maxX, sizeof(maxX));  // xMin, yMin, xMax, yMax
    }
    return bytes;
}

// The codec's PIZ decoder reads past damaged data, so PIZ is not compiled in.
std::vector<unsigned char> pizCompressed() {
    std::vector<unsigned char> bytes = test_exr::encode(test_exr::resourceImages()[0]);
    const std::size_t compression = attributeValue(bytes, "compression", "compression");
    if (compression != 0) {
        bytes[compression] = 4;  // PIZ
    }
    return bytes;
}

std::vector<unsigned char> text(const std::string& content) {
    return std::vector<unsigned char>(content.begin(), content.end());
}

class RefusedExrTest : public testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedExrTest, IsRefusedWithAReason) {
    const RefusedFile& file = GetParam();
    ExrImage image;
    const Outcome decoded = decodeExr(file.bytes.data(), file.bytes.size(), image);
    EXPECT_EQ(image.rgba, nullptr);
    ASSERT_FALSE(decoded);
    const std::string& error = decoded.failure().message;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.rfind(file.reason, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedExrTest,
    testing::Values(RefusedFile{"NotAnExr", text("P6 not an image at all"), "not an OpenEXR file"},
                    RefusedFile{"Empty", {}, ""},
                    RefusedFile{"PixelsCutOff", test_exr::truncated(20), ""},
                    RefusedFile{"OffsetTableCutOff", test_exr::truncated(60), ""},
                    RefusedFile{"HeaderCutOff", test_exr::truncated(300), ""},
                    RefusedFile{"PizCompressed", pizCompressed(),
                                "PIZ compression is not supported"},
                    RefusedFile{"TooWide", withDataWindowWidth(MAX_EXR_SIDE + 1),
                                "image size 16385x2 is outside the supported range"}),
    [](const testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.name); });

// A resource with one more header attribute, put first (the pixels then lie
// elsewhere than the offset table says, which the checks below come before).
std::vector<unsigned char> withAttribute(const std::string& name, const std::string& type,
                                         const std::string& value) {
    std::vector<unsigned char> bytes = test_exr::encode(test_exr::resourceImages()[0]);
    std::string attribute = name + '\0' + type + '\0';
    const std::int32_t length = static_cast<std::int32_t>(value.size());
    attribute.append(reinterpret_cast<const char*>(&length), sizeof(length));  // little-endian
    attribute += value;
    bytes.insert(bytes.begin() + 8, attribute.begin(), attribute.end());  // after magic, version
    return bytes;
}

class RefusedHeaderTest : public testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedHeaderTest, IsRefusedBeforeTheCodecTrustsIt) {
    const RefusedFile& file = GetParam();
    ExrImage image;
    const Outcome decoded = decodeExr(file.bytes.data(), file.bytes.size(), image);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.failure().message, file.reason);
}

// The codec asserts on an image type of another kind (an abort), and sizes
// its offset table by the chunk count the header states (gigabytes for a
// few bytes).
INSTANTIATE_TEST_SUITE_P(
    Headers, RefusedHeaderTest,
    testing::Values(RefusedFile{"ImageTypeOfAnotherKind",
                                withAttribute("type", "string", "oddimage"),
                                "an image type 'oddimage' where 'scanlineimage' is due"},
                    RefusedFile{"ChunkCountPastTheFile",
                                withAttribute("chunkCount", "int", std::string("\0\0\0\x40", 4)),
                                "the file is too short for the offsets of its 1073741824 chunks"}),
    [](const testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.name); });

// Files OpenEXR itself writes, in every order it stores chunks: the decoder
// places each chunk where it says it belongs (bottom-first scanlines and
// tiles, tiles in random order, a partial last row and column of tiles).
class OpenExrLayoutTest : public testing::TestWithParam<test_openexr::Layout> {};

TEST_P(OpenExrLayoutTest, DecodesEveryPixelWhereItBelongs) {
    constexpr int kWidth = 19;
    constexpr int kHeight = 11;
    const std::string file = test_openexr::write(GetParam(), kWidth, kHeight);
    ExrImage image;
    const Outcome decoded =
        decodeExr(reinterpret_cast<const unsigned char*>(file.data()), file.size(), image);
    ASSERT_TRUE(decoded) << decoded.failure().message;
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < 4; ++c) {
                ASSERT_EQ(image.rgba.get()[4 * (y * kWidth + x) + c], test_openexr::value(c, x, y))
                    << "pixel (" << x << ", " << y << ") component " << c;
            }
        }
    }
}

using test_openexr::Layout;

INSTANTIATE_TEST_SUITE_P(
    Layouts, OpenExrLayoutTest,
    testing::Values(Layout{"Rle", Imf::RLE_COMPRESSION}, Layout{"Zips", Imf::ZIPS_COMPRESSION},
                    Layout{"BottomFirst", Imf::ZIP_COMPRESSION, Imf::DECREASING_Y},
                    Layout{"BottomFirstHalf", Imf::NO_COMPRESSION, Imf::DECREASING_Y, 0,
                           Imf::ONE_LEVEL, Imf::HALF},
                    Layout{"Tiles", Imf::ZIP_COMPRESSION, Imf::INCREASING_Y, 4},
                    Layout{"TilesBottomFirst", Imf::ZIP_COMPRESSION, Imf::DECREASING_Y, 4},
                    Layout{"TilesRandomOrder", Imf::RLE_COMPRESSION, Imf::RANDOM_Y, 4},
                    Layout{"LargeTilesBottomFirst", Imf::NO_COMPRESSION, Imf::DECREASING_Y, 8}),
    [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// What the decoder does not read is refused with its reason named (the
// build's resource embedding converts such files).
TEST(OpenExrRefusedTest, NamesWhatItDoesNotRead) {
    const auto refusal = [](const std::string& file) {
        ExrImage image;
        const Outcome decoded =
            decodeExr(reinterpret_cast<const unsigned char*>(file.data()), file.size(), image);
        EXPECT_FALSE(decoded);
        return decoded ? std::string() : decoded.failure().message;
    };
    const std::pair<Imf::Compression, const char*> compressions[] = {
        {Imf::PIZ_COMPRESSION, "PIZ"},   {Imf::PXR24_COMPRESSION, "PXR24"},
        {Imf::B44_COMPRESSION, "B44"},   {Imf::B44A_COMPRESSION, "B44A"},
        {Imf::DWAA_COMPRESSION, "DWAA"}, {Imf::DWAB_COMPRESSION, "DWAB"}};
    for (const auto& [compression, name] : compressions) {
        EXPECT_EQ(refusal(test_openexr::write(Layout{name, compression}, 5, 3)),
                  std::string(name) +
                      " compression is not supported by the plug-in's EXR decoder "
                      "(embed_resources converts such files when it embeds them)");
    }
    EXPECT_EQ(refusal(test_openexr::write(
                  Layout{"MipMap", Imf::ZIP_COMPRESSION, Imf::INCREASING_Y, 4, Imf::MIPMAP_LEVELS},
                  5, 3)),
              "tiled files with several levels are not supported");
    const Imath::Box2i all({0, 0}, {4, 2});
    EXPECT_EQ(refusal(test_openexr::write({test_openexr::header(Layout{"One"}, 5, 3, all),
                                           test_openexr::header(Layout{"Two"}, 5, 3, all)})),
              "multi-part and deep OpenEXR files are not supported");
}

TEST(RefusedExrTest, NoBytesAtAll) {
    ExrImage image;
    const Outcome decoded = decodeExr(nullptr, 100, image);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.failure().message, "no data");
}

}  // namespace
