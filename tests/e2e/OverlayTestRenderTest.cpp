// The Overlay Test rendered through the headless host on the CPU back-end,
// against a reference computed here from the effect's formula: a soft-edged
// ellipse of `color` at `opacity` over the source, centred at `center` in
// frame-height units from the frame's centre, radii `scale`, then the global
// blend with the source.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "E2ePaths.h"
#include "commands/RenderCommand.h"
#include "library/HostSession.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::RgbaImage;

struct Look {
    double centerX = 0.0;
    double centerY = 0.0;
    double scaleX = 0.2;
    double scaleY = 0.2;
    double red = 1.0;
    double green = 0.5;
    double blue = 0.0;
    double opacity = 0.5;
    double blend = 1.0;
};

// An opaque-ish picture with random colours and a varying alpha; the seed
// is fixed so a failure can be reproduced.
RgbaImage randomSource(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> component(0.0f, 1.0f);
    RgbaImage image(width, height);
    for (float& value : image.pixels()) {
        value = component(random);
    }
    return image;
}

double smoothEdge(double d) {
    const double t = std::clamp((d - 0.98) / 0.04, 0.0, 1.0);
    return 1.0 - t * t * (3.0 - 2.0 * t);
}

RgbaImage reference(const RgbaImage& source, const Look& look) {
    const int width = source.width();
    const int height = source.height();
    RgbaImage expected(width, height);
    const double aspect = static_cast<double>(width) / height;
    const double rx = std::max(look.scaleX, 0.001);
    const double ry = std::max(look.scaleY, 0.001);
    const double colour[3] = {look.red, look.green, look.blue};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double px = ((x + 0.5) / width - 0.5) * aspect - look.centerX;
            const double py = ((y + 0.5) / height - 0.5) - look.centerY;
            const double weight =
                look.opacity * smoothEdge(std::sqrt(px * px / (rx * rx) + py * py / (ry * ry)));
            const float* in = source.at(x, y);
            float* out = expected.at(x, y);
            for (int c = 0; c < 3; ++c) {
                const double effect = in[c] + (colour[c] - in[c]) * weight;
                out[c] = static_cast<float>(
                    look.blend >= 1.0 ? effect : look.blend * effect + (1.0 - look.blend) * in[c]);
            }
            out[3] = in[3];
        }
    }
    return expected;
}

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

std::vector<ofxhost::InstanceAction> settings(const Look& look) {
    using Kind = ofxhost::InstanceAction::Kind;
    return {
        {Kind::Set, "center", number(look.centerX) + "," + number(look.centerY)},
        {Kind::Set, "scale", number(look.scaleX) + "," + number(look.scaleY)},
        {Kind::Set, "color", number(look.red) + "," + number(look.green) + "," + number(look.blue)},
        {Kind::Set, "opacity", number(look.opacity)},
        {Kind::Set, "Blend", number(look.blend)},
    };
}

ofxhost::RenderResult render(const RgbaImage& source, const Look& look,
                             const ofxhost::HostOptions& options = {}, int frames = 1) {
    ofxhost::RenderRequest request;
    request.instance.bundle = kOverlayTestBundle;
    request.instance.options = options;
    request.instance.actions = settings(look);
    request.frames = frames;
    ofxhost::HostSession session(options);
    std::vector<std::string> warnings;
    ofxhost::RenderResult result = ofxhost::renderEffect(session, request, source, warnings);
    EXPECT_EQ(warnings, std::vector<std::string>());
    return result;
}

// Float arithmetic in the kernel against double here; the edge band is
// steep, so allow a little more than rounding.
constexpr double kTolerance = 2e-4;

struct GoldenCase {
    const char* name;
    int width;
    int height;
    Look look;
};

void PrintTo(const GoldenCase& golden, std::ostream* os) {
    *os << golden.name;
}

class OverlayTestGoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(OverlayTestGoldenTest, MatchesTheFormula) {
    const GoldenCase& golden = GetParam();
    const RgbaImage source = randomSource(golden.width, golden.height, 7);
    const ofxhost::RenderResult result = render(source, golden.look);
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    EXPECT_FALSE(result.cuda);
    EXPECT_TRUE(imagesNear(reference(source, golden.look), result.image, kTolerance));
}

Look changed() {
    Look look;
    look.centerX = 0.3;
    look.centerY = -0.1;
    look.scaleX = 0.1;
    look.scaleY = 0.25;
    look.red = 0.2;
    look.green = 0.4;
    look.blue = 0.9;
    look.opacity = 0.8;
    return look;
}

Look with(Look look, double Look::*field, double value) {
    look.*field = value;
    return look;
}

INSTANTIATE_TEST_SUITE_P(
    Looks, OverlayTestGoldenTest,
    testing::Values(GoldenCase{"defaults_1080p", 1920, 1080, Look()},
                    GoldenCase{"defaults_1000x600", 1000, 600, Look()},
                    GoldenCase{"changed", 1000, 600, changed()},
                    GoldenCase{"opacity_0", 1000, 600, with(changed(), &Look::opacity, 0.0)},
                    // The smallest scale a user can set: a disc of a few pixels.
                    GoldenCase{"scale_min", 1000, 600,
                               with(with(Look(), &Look::scaleX, 0.01), &Look::scaleY, 0.01)},
                    GoldenCase{"blend_0", 1000, 600, with(changed(), &Look::blend, 0.0)},
                    GoldenCase{"blend_quarter", 1000, 600, with(changed(), &Look::blend, 0.25)}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// A source the filter must not blur: hard edges (a checker of 0 and 1000),
// infinities, NaNs of several payloads, negative zero and the extremes of
// float, each in its own pixels.
RgbaImage hardEdgedSource(int width, int height) {
    const float specials[] = {INFINITY, -INFINITY, std::nanf("1"), -std::nanf("77"),
                              -0.0f,    3.4e38f,   -1e-44f};
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* pixel = image.at(x, y);
            for (int c = 0; c < 4; ++c) {
                const int n = x * 4 + c + 7 * y;
                pixel[c] = n % 11 == 0 ? specials[(n / 11) % 7]
                                       : (((x / 3) + (y / 2)) % 2 == 0 ? 0.0f : 1000.0f);
            }
        }
    }
    return image;
}

// With `opacity` 0 the effect is its source: every sample at a texel centre
// reads that texel alone, at any frame size.
TEST(OverlayTestRenderTest, OpacityZeroReturnsTheSourceBitForBit) {
    const Look transparent = with(Look(), &Look::opacity, 0.0);
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1000, 600},
                                                                        {1920, 1080},
                                                                        {3840, 2160},
                                                                        {1, 1},
                                                                        {7, 3},
                                                                        {333, 217},
                                                                        {1023, 769},
                                                                        {4097, 5}}) {
        const RgbaImage source = hardEdgedSource(width, height);
        const ofxhost::RenderResult result = render(source, transparent);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
        EXPECT_TRUE(imagesIdentical(source, result.image)) << width << "x" << height;
    }
}

// A plain black source shows the disc alone: coloured to 210 pixels from the
// centre in every direction, untouched from 222 on (216 = 0.2 x 1080).
TEST(OverlayTestRenderTest, TheDiscIsRoundAndCentred) {
    RgbaImage black(1920, 1080);
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) {
            black.at(x, y)[3] = 1.0f;
        }
    }
    const ofxhost::RenderResult result = render(black, Look());
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    const auto red = [&](int x, int y) { return result.image.at(x, y)[0]; };
    for (const auto& [dx, dy] :
         std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        EXPECT_NEAR(red(960 + 210 * dx, 540 + 210 * dy), 0.5f, 1e-4) << dx << "," << dy;
        EXPECT_EQ(red(960 + 222 * dx, 540 + 222 * dy), 0.0f) << dx << "," << dy;
    }
    EXPECT_EQ(result.image.at(960, 540)[3], 1.0f);
}

// However the host lays out its rows, the picture is the same.
TEST(OverlayTestRenderTest, RowLayoutsGiveTheSamePicture) {
    const RgbaImage source = randomSource(333, 217, 11);
    const RgbaImage packed = render(source, changed()).image;
    for (const ofxhost::RowLayout layout :
         {ofxhost::RowLayout::Padded, ofxhost::RowLayout::Negative}) {
        ofxhost::HostOptions options;
        options.rowLayout = layout;
        const ofxhost::RenderResult result = render(source, changed(), options);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
        EXPECT_TRUE(imagesNear(packed, result.image, 0.0)) << static_cast<int>(layout);
    }
}

// Hosts that scale normalised defaults by the project size hand the
// positions over unchanged: they are declared as plain values.
TEST(OverlayTestRenderTest, HostsThatConvertNormalisedDefaultsRenderTheSame) {
    const RgbaImage source = randomSource(640, 360, 5);
    ofxhost::HostOptions converting;
    converting.convertNormalisedDefaults = true;
    ofxhost::RenderRequest request;
    request.instance.bundle = kOverlayTestBundle;
    request.instance.options = converting;
    ofxhost::HostSession session(converting);
    std::vector<std::string> warnings;
    const ofxhost::RenderResult result = ofxhost::renderEffect(session, request, source, warnings);
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    EXPECT_TRUE(imagesNear(reference(source, Look()), result.image, kTolerance));
}

// Only the render window is written; the rest of the output keeps what the
// host put there (transparent black).
TEST(OverlayTestRenderTest, WritesOnlyTheRenderWindow) {
    const RgbaImage source = randomSource(300, 200, 9);
    ofxhost::RenderRequest request;
    request.instance.bundle = kOverlayTestBundle;
    request.instance.actions = settings(changed());
    request.window = OfxRectI{40, 30, 250, 120};
    ofxhost::HostSession session;
    std::vector<std::string> warnings;
    const ofxhost::RenderResult result = ofxhost::renderEffect(session, request, source, warnings);
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    RgbaImage expected(300, 200);
    const RgbaImage whole = reference(source, changed());
    for (int y = 30; y < 120; ++y) {
        for (int x = 40; x < 250; ++x) {
            std::copy_n(whole.at(x, y), 4, expected.at(x, y));
        }
    }
    EXPECT_TRUE(imagesNear(expected, result.image, kTolerance));
}

// Images of a depth the effect does not take are refused with the status a
// host understands, for each depth a host may work in.
TEST(OverlayTestRenderTest, OtherDepthsAreRefusedAsUnsupported) {
    const RgbaImage source = randomSource(64, 32, 2);
    for (const char* depth : {kOfxBitDepthHalf, kOfxBitDepthByte}) {
        ofxhost::HostOptions options;
        options.pixelDepth = depth;
        ofxhost::RenderRequest request;
        request.instance.bundle = kOverlayTestBundle;
        request.instance.options = options;
        ofxhost::HostSession session(options);
        std::vector<std::string> warnings;
        const ofxhost::RenderResult result =
            ofxhost::renderEffect(session, request, source, warnings);
        EXPECT_EQ(result.status, kOfxStatErrUnsupported) << depth;
        EXPECT_TRUE(result.image.empty()) << depth;
    }
}

// Frames after the first reuse everything and still render right.
TEST(OverlayTestRenderTest, LaterFramesRenderTheSame) {
    const RgbaImage source = randomSource(320, 200, 3);
    const ofxhost::RenderResult result = render(source, changed(), {}, 3);
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    ASSERT_EQ(result.milliseconds.size(), 3u);
    EXPECT_TRUE(imagesNear(reference(source, changed()), result.image, kTolerance));
}

}  // namespace
