// Rendering through the host library with the fake plug-in: images in every
// row layout and depth, the render window, identities, clip preferences,
// frame sequences, forgotten images and stray writes, CUDA.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FakePlugin.h"
#include "TestPaths.h"
#include "commands/RenderCommand.h"
#include "library/EffectInstance.h"
#include "library/HostError.h"
#include "library/HostSession.h"
#include "library/ParamSet.h"
#include "library/RenderFrames.h"
#include "ofx/api/ofx_api.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::HostOptions;
using ofxhost::ParamSet;
using ofxhost::RenderRequest;
using ofxhost::RenderResult;
using ofxhost::RgbaImage;
using ofxhost::RowLayout;
using testing::Contains;
using testing::HasSubstr;

// The fake's gain when nothing sets it; the normalised-defaults test below reads the same 0.5 from
// the "gain" parameter.
constexpr double kDefaultGain = 0.5;
// One step of an 8-bit channel, the tolerance for renders in byte images.
constexpr double kByteStep = 1.0 / 255.0;

// An odd-sized source whose components all differ, so that a wrong row,
// column or component shows.
RgbaImage sourcePicture() {
    // Red reaches at most 36/40 = 0.9 and green 22/25 = 0.88, and blue cycles through five values
    // below 1. No channel clips when converted to bytes.
    RgbaImage picture(37, 23);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            float* pixel = picture.at(x, y);
            pixel[0] = static_cast<float>(x) / 40.0f;
            pixel[1] = static_cast<float>(y) / 25.0f;
            pixel[2] = static_cast<float>((x + y) % 5) / 5.0f;
            pixel[3] = 1.0f;
        }
    }
    return picture;
}

// The render's result together with warnings from both renderEffect and the session.
struct Rendered {
    RenderResult result;
    std::vector<std::string> warnings;
};

class RenderTest : public testing::Test {
  protected:
    // Each call builds a fresh HostSession, so the given options apply to this render alone. The
    // request is taken by value, so setting its bundle leaves the caller's copy unchanged.
    // renderEffect's warnings come first, then the session's are appended.
    Rendered render(const HostOptions& options, RenderRequest request = {}) {
        request.instance.bundle = kFakePluginBundle;
        ofxhost::HostSession session(options);
        Rendered rendered;
        rendered.result = ofxhost::renderEffect(session, request, _source, rendered.warnings);
        rendered.warnings.insert(rendered.warnings.end(), session.warnings().begin(),
                                 session.warnings().end());
        return rendered;
    }

    // What the fake plug-in makes of the source inside `window` (as far as
    // the picture goes); transparent black elsewhere. The source counts as
    // transparent black outside `sourceBounds`.
    RgbaImage expected(double time, const OfxRectI& window,
                       const std::optional<OfxRectI>& sourceBounds = {}) const {
        const OfxRectI whole{0, 0, _source.width(), _source.height()};
        const OfxRectI bounds = sourceBounds.value_or(whole);
        const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        RgbaImage picture(_source.width(), _source.height());
        // Clamping to the picture lets windows that reach past it, as sent unchecked below, add
        // nothing outside. Window {-4,2,10,30} fills x 0..9 and y 2..22.
        for (int y = std::max(window.y1, 0); y < std::min(window.y2, whole.y2); ++y) {
            for (int x = std::max(window.x1, 0); x < std::min(window.x2, whole.x2); ++x) {
                // Half-open test against the source bounds: x2 and y2 themselves are outside.
                const bool inside =
                    x >= bounds.x1 && x < bounds.x2 && y >= bounds.y1 && y < bounds.y2;
                fakeRenderPixel(inside ? _source.at(x, y) : none, x, y, time, kDefaultGain,
                                picture.at(x, y));
            }
        }
        return picture;
    }
    // The whole picture, rendered at the given time.
    RgbaImage expected(double time = 0.0) const {
        return expected(time, {0, 0, _source.width(), _source.height()});
    }

    FakePlugin _fake;
    // Declared after _fake, so the fake plug-in exists before the source is made.
    const RgbaImage _source = sourcePicture();
};

HostOptions withRows(RowLayout layout) {
    HostOptions options;
    options.rowLayout = layout;
    return options;
}

HostOptions withDepth(const char* depth) {
    HostOptions options;
    options.pixelDepth = depth;
    return options;
}

struct LayoutCase {
    RowLayout layout;
    // Packed is 37 pixels of four 4-byte floats, 592 bytes. Padded leaves 112 bytes after each
    // row, 704 in all. Negative has the packed size with its sign flipped.
    int rowBytes;  // of the 37-pixel float output image
};

// Lets gtest name each parameter by its row bytes in test names and failures.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "row bytes " << c.rowBytes;
}

class RenderLayoutTest : public RenderTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(RenderLayoutTest, EveryRowLayoutGivesTheSamePicture) {
    const Rendered rendered = render(withRows(GetParam().layout));
    ASSERT_EQ(rendered.result.status, kOfxStatOK) << rendered.result.reason;
    EXPECT_TRUE(imagesNear(expected(), rendered.result.image, 0.0));
    // gtest streams the message only when the expectation fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(rendered.warnings.empty()) << rendered.warnings.front();

    const FakePluginReport& report = _fake.report();
    EXPECT_EQ(report.unexpectedFailures, 0) << report.firstFailure;
    // The fake records the row bytes of the Output image it was given, which shows the host used
    // the chosen layout.
    EXPECT_EQ(report.outputRowBytes, GetParam().rowBytes);
    EXPECT_EQ(report.renders, 1);
    // One render also means one begin and one end of the render sequence around it.
    EXPECT_EQ(report.sequenceBegins, 1);
    EXPECT_EQ(report.sequenceEnds, 1);
    EXPECT_EQ(report.cudaEnabled, 0);
    EXPECT_EQ(report.cudaStreamGiven, 0);
    EXPECT_FALSE(rendered.result.cuda);
    EXPECT_FALSE(rendered.result.identity);
}

// One run of the layout test for each of the three row layouts.
INSTANTIATE_TEST_SUITE_P(Layouts, RenderLayoutTest,
                         testing::Values(LayoutCase{RowLayout::Packed, 37 * 16},
                                         LayoutCase{RowLayout::Padded, 704},
                                         LayoutCase{RowLayout::Negative, -37 * 16}));

TEST_F(RenderTest, OnlyTheRenderWindowIsRendered) {
    const OfxRectI window{5, 3, 20, 17};
    RenderRequest request;
    request.window = window;
    // Negative row bytes, so the window's offsets are checked against rows stored in the reversed
    // direction.
    const Rendered rendered = render(withRows(RowLayout::Negative), request);
    ASSERT_EQ(rendered.result.status, kOfxStatOK);
    EXPECT_TRUE(imagesNear(expected(0.0, window), rendered.result.image, 0.0));
    const OfxRectI seen = _fake.report().renderWindow;
    EXPECT_EQ(std::vector<int>({seen.x1, seen.y1, seen.x2, seen.y2}),
              std::vector<int>({5, 3, 20, 17}));

    // Checked windows must lie inside the 37 by 23 picture and be non-empty. These reach one past
    // the width, start at x = -1, and have zero width. Each throws before a render.
    for (const OfxRectI outside :
         {OfxRectI{0, 0, 38, 23}, OfxRectI{-1, 0, 5, 5}, OfxRectI{4, 4, 4, 9}}) {
        request.window = outside;
        EXPECT_THROW(render({}, request), ofxhost::HostError);
    }
}

// Asked to, the host sends any window; a plug-in that writes only inside
// its image renders the part of the window that lies in it.
TEST_F(RenderTest, UncheckedRenderWindowsAreSentAsAsked) {
    HostOptions options;
    options.uncheckedRenderWindows = true;
    // The first window reaches past the picture on two sides. The second lies wholly to the right,
    // so the expected picture is all transparent black. The third has zero width and y1 above y2.
    // The fake must see each window unchanged.
    for (const OfxRectI window :
         {OfxRectI{-4, 2, 10, 30}, OfxRectI{40, 0, 50, 5}, OfxRectI{4, 9, 4, 4}}) {
        RenderRequest request;
        request.window = window;
        const Rendered rendered = render(options, request);
        ASSERT_EQ(rendered.result.status, kOfxStatOK);
        EXPECT_TRUE(imagesNear(expected(0.0, window), rendered.result.image, 0.0));
        const OfxRectI seen = _fake.report().renderWindow;
        EXPECT_EQ(std::vector<int>({seen.x1, seen.y1, seen.x2, seen.y2}),
                  std::vector<int>({window.x1, window.y1, window.x2, window.y2}));
    }
}

// Inputs of other bounds than the output: a plug-in that reads its source by
// pixel coordinates finds the picture where it was, and nothing around it.
TEST_F(RenderTest, InputBoundsKeepThePictureInPlace) {
    // The first bounds enclose the whole picture, so nothing changes. The second cuts it to x
    // 6..29 and y up to 10, so source pixels outside those count as transparent black in the
    // expected picture.
    for (const OfxRectI bounds : {OfxRectI{-5, -3, 40, 30}, OfxRectI{6, -2, 30, 11}}) {
        HostOptions options;
        options.inputBounds = bounds;
        const Rendered rendered = render(options);
        ASSERT_EQ(rendered.result.status, kOfxStatOK);
        EXPECT_TRUE(imagesNear(expected(0.0, {0, 0, 37, 23}, bounds), rendered.result.image, 0.0));
        EXPECT_EQ(rendered.warnings, std::vector<std::string>{});
    }
}

TEST_F(RenderTest, RendersCanBeSentInsideAnEditBlock) {
    HostOptions options;
    // Each render is wrapped in a begin and end edit on the instance's parameters.
    options.renderInEditBlock = true;
    ofxhost::HostSession session(options);
    session.load(kFakePluginBundle);
    session.describe();
    const ofxhost::PluginDescription& plugin = session.plugins().front();
    // The first plug-in in the bundle, instanced in the first context it described.
    ofxhost::EffectInstance instance(plugin, plugin.contexts.front());
    std::vector<std::string> warnings;
    {
        ofxhost::FrameRenderer renderer(instance, _source, {}, warnings);
        ASSERT_EQ(renderer.render(0.0).status, kOfxStatOK);
        ASSERT_EQ(renderer.render(1.0).status, kOfxStatOK);
    }
    const ParamSet& params = instance.effect().params();
    ASSERT_EQ(params.editMarks().size(), 4u);
    for (std::size_t mark = 0; mark < 4; ++mark) {
        // Two renders give begin, end, begin, end: even marks are begins and odd marks are ends.
        EXPECT_EQ(params.editMarks()[mark].begin, mark % 2 == 0);
    }
    EXPECT_EQ(params.editMarks()[0].label, "host edit during render");
    // No edit is left open once the renderer is gone.
    EXPECT_EQ(params.openEdits(), 0);
}

TEST_F(RenderTest, ByteImagesAreRenderedWithinOneStep) {
    const Rendered rendered = render(withDepth(kOfxBitDepthByte));
    ASSERT_EQ(rendered.result.status, kOfxStatOK) << rendered.result.reason;
    EXPECT_TRUE(imagesNear(expected(), rendered.result.image, kByteStep));
    // One byte per channel and four channels per pixel, with no padding.
    EXPECT_EQ(_fake.report().outputRowBytes, 37 * 4);
    EXPECT_TRUE(rendered.warnings.empty());
}

TEST_F(RenderTest, ARefusedDepthGivesThePluginsStatusAndReason) {
    // Asking for half images, which the fake does not declare, makes the fake refuse the render.
    const Rendered rendered = render(withDepth(kOfxBitDepthHalf));
    EXPECT_EQ(rendered.result.status, kOfxStatErrUnsupported);
    EXPECT_EQ(rendered.result.reason, "Fake Effect cannot render OfxBitDepthHalf images");
    // No image and no frame times are kept when the render is refused.
    EXPECT_TRUE(rendered.result.image.empty());
    EXPECT_TRUE(rendered.result.milliseconds.empty());
    EXPECT_THAT(rendered.warnings,
                Contains(HasSubstr("org.test.fake does not declare OfxBitDepthHalf images")));
    // The sequence is still closed, even though the render was refused.
    EXPECT_EQ(_fake.report().sequenceEnds, 1) << "the sequence is closed after a failure";
}

TEST_F(RenderTest, ClipPreferencesChooseTheDepthTheHostConvertsTo) {
    // Writes into the fake's fixed-size control field, bounded by its size.
    std::snprintf(_fake.control().preferredDepth, sizeof _fake.control().preferredDepth, "%s",
                  kOfxBitDepthFloat);
    // The host is asked for half images but the plug-in prefers float, which the host can supply,
    // so the render is exact and raises no warning.
    const Rendered rendered = render(withDepth(kOfxBitDepthHalf));
    ASSERT_EQ(rendered.result.status, kOfxStatOK) << rendered.result.reason;
    EXPECT_TRUE(imagesNear(expected(), rendered.result.image, 0.0));
    EXPECT_TRUE(rendered.warnings.empty());

    // A depth the host does not hand out is refused; the clips keep theirs.
    std::snprintf(_fake.control().preferredDepth, sizeof _fake.control().preferredDepth, "%s",
                  kOfxBitDepthShort);
    const Rendered refused = render(withDepth(kOfxBitDepthByte));
    ASSERT_EQ(refused.result.status, kOfxStatOK);
    // The clips stay in bytes, hence the tolerance of one byte step.
    EXPECT_TRUE(imagesNear(expected(), refused.result.image, kByteStep));
    EXPECT_THAT(refused.warnings,
                Contains("org.test.fake asked for OfxBitDepthShort images on Output, which this "
                         "host does not hand out; the clip keeps OfxBitDepthByte"));
}

TEST_F(RenderTest, AnIdentityPassesTheNamedClipThrough) {
    // The fake now reports itself an identity of its Source clip, so the host passes that clip
    // through without calling render.
    std::snprintf(_fake.control().identityClip, sizeof _fake.control().identityClip, "Source");
    const Rendered rendered = render({});
    ASSERT_EQ(rendered.result.status, kOfxStatOK);
    EXPECT_TRUE(rendered.result.identity);
    EXPECT_EQ(_fake.report().renders, 0);
    EXPECT_TRUE(imagesNear(_source, rendered.result.image, 0.0));

    // As the clip hands it over: in bytes.
    const Rendered bytes = render(withDepth(kOfxBitDepthByte));
    // The source passes through one conversion to bytes and back, so each channel is off by at
    // most half a step.
    EXPECT_TRUE(imagesNear(_source, bytes.result.image, kByteStep / 2 + 1e-6));

    std::snprintf(_fake.control().identityClip, sizeof _fake.control().identityClip, "Nowhere");
    // A clip name that no clip has gives an all transparent black 37 by 23 picture and a warning.
    const Rendered nowhere = render({});
    EXPECT_TRUE(imagesNear(RgbaImage(37, 23), nowhere.result.image, 0.0));
    EXPECT_THAT(nowhere.warnings, Contains(HasSubstr("is an identity of 'Nowhere'")));
}

// Three frames from time 2 render at times 2, 3 and 4 on one instance inside one sequence, and
// only the last picture is returned.
TEST_F(RenderTest, FramesFollowOneAnotherThroughOneInstance) {
    RenderRequest request;
    request.instance.time = 2.0;
    request.frames = 3;
    std::vector<std::pair<int, int>> progress;
    ofxhost::HostSession session;
    request.instance.bundle = kFakePluginBundle;
    std::vector<std::string> warnings;
    const RenderResult result = ofxhost::renderEffect(
        session, request, _source, warnings,
        [&](int frame, int frames, double) { progress.emplace_back(frame, frames); });
    ASSERT_EQ(result.status, kOfxStatOK);
    EXPECT_EQ(result.milliseconds.size(), 3u);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    const FakePluginReport& report = _fake.report();
    EXPECT_EQ(report.renders, 3);
    // The fake records the time of its latest render, here the third frame's 2 + 2.
    EXPECT_EQ(report.renderTime, 4.0);
    EXPECT_EQ(report.sequenceBegins, 1);
    EXPECT_EQ(report.sequenceEnds, 1);
    EXPECT_EQ(report.instancesCreated, 1);
    EXPECT_TRUE(imagesNear(expected(4.0), result.image, 0.0)) << "the last frame is kept";
}

TEST_F(RenderTest, SetValuesReachTheRender) {
    RenderRequest request;
    // Sets the "gain" parameter to 2 before rendering.
    request.instance.actions.push_back(ofxhost::parseSetAction("gain=2"));
    const Rendered rendered = render({}, request);
    ASSERT_EQ(rendered.result.status, kOfxStatOK);
    // At gain 2, the test expects green to be exactly twice the source's green.
    EXPECT_FLOAT_EQ(rendered.result.image.at(10, 20)[1], 2.0f * _source.at(10, 20)[1]);
}

TEST_F(RenderTest, AFailedRenderStopsTheSequence) {
    // The first of the four frames fails, which ends the loop.
    _fake.failAction(kOfxImageEffectActionRender, kOfxStatErrMemory);
    RenderRequest request;
    request.frames = 4;
    const Rendered rendered = render({}, request);
    EXPECT_EQ(rendered.result.status, kOfxStatErrMemory);
    // The fake gives no reason with this status, so the reason stays empty.
    EXPECT_EQ(rendered.result.reason, "");
    EXPECT_TRUE(rendered.result.image.empty());
    // The sequence is ended once, even after the failed frame.
    EXPECT_EQ(_fake.report().sequenceEnds, 1);
}

TEST_F(RenderTest, ForgottenImagesAreNamedAfterTheAction) {
    // The fake keeps one Source image unreleased in each render.
    _fake.control().leakSourceImage = 1;
    RenderRequest request;
    request.frames = 2;
    const Rendered rendered = render({}, request);
    ASSERT_EQ(rendered.result.status, kOfxStatOK);
    // One warning per frame, two frames, each naming the clip, the count and the action.
    EXPECT_EQ(rendered.warnings,
              std::vector<std::string>(2,
                                       "org.test.fake did not release 1 image of Source in "
                                       "OfxImageEffectActionRender"));
}

TEST_F(RenderTest, WritesBesideTheRowsAreFoundInEveryLayout) {
    // The fake writes past its rows on purpose. The host must notice in every layout, including
    // negative row bytes.
    _fake.control().writePastRows = 1;
    for (const RowLayout layout : {RowLayout::Packed, RowLayout::Padded, RowLayout::Negative}) {
        const Rendered rendered = render(withRows(layout));
        EXPECT_EQ(rendered.result.status, kOfxStatOK);
        EXPECT_THAT(rendered.warnings,
                    Contains("org.test.fake wrote outside the pixels of the Output image (into "
                             "row padding or beyond its rows) in OfxImageEffectActionRender"))
            << static_cast<int>(layout);
    }
}

TEST_F(RenderTest, NormalisedDefaultsAreConvertedOnRequest) {
    for (const bool convert : {false, true}) {
        HostOptions options;
        options.convertNormalisedDefaults = convert;
        ofxhost::HostSession session(options);
        session.load(kFakePluginBundle);
        session.describe();
        const auto& plugin = session.plugins().front();
        // The project size {200, 100} is the scale the normalised defaults are converted against.
        ofxhost::EffectInstance instance(plugin, plugin.contexts.front(), {200, 100});
        const ofxhost::ImageEffect& effect = instance.effect();
        const ofxhost::Param& centre = *effect.params().find("centre");
        const std::vector<double> wanted =
            convert ? std::vector<double>{0.0, 50.0} : std::vector<double>{0.0, 0.5};
        EXPECT_EQ(centre.numbers(), wanted) << convert;
        EXPECT_EQ(centre.properties().getDoubles(kOfxParamPropDefault), wanted) << convert;
        EXPECT_EQ(effect.params().find("gain")->numbers(), std::vector<double>{0.5});
    }
}

// Without a usable CUDA device (as in CI) the render stops with a message
// saying so; with one, the plug-in gets device images and the host's stream.
TEST_F(RenderTest, CudaRendersOnDeviceImagesOrSaysWhyNot) {
    // Padded rows, so the 704-byte row size can be checked on device images too.
    HostOptions options = withRows(RowLayout::Padded);
    options.cuda = true;
    Rendered rendered;
    // With no usable CUDA device the host throws HostError naming CUDA before any render, and the
    // test ends early as a pass.
    try {
        rendered = render(options);
    } catch (const ofxhost::HostError& error) {
        EXPECT_THAT(error.what(), HasSubstr("CUDA"));
        EXPECT_EQ(_fake.report().renders, 0);
        return;
    }
    ASSERT_EQ(rendered.result.status, kOfxStatOK) << rendered.result.reason;
    EXPECT_TRUE(rendered.result.cuda);
    EXPECT_EQ(_fake.report().cudaEnabled, 1);
    // The fake saw CUDA rendering enabled and was given the host's stream.
    EXPECT_EQ(_fake.report().cudaStreamGiven, 1);
    EXPECT_EQ(_fake.report().outputRowBytes, 704);
    EXPECT_TRUE(imagesNear(expected(), rendered.result.image, 0.0));
    EXPECT_TRUE(rendered.warnings.empty()) << rendered.warnings.front();
}

TEST_F(RenderTest, CudaImagesHaveNoNegativeRowBytes) {
    HostOptions options = withRows(RowLayout::Negative);
    options.cuda = true;
    // The host refuses CUDA with negative row bytes and throws before rendering.
    EXPECT_THROW(render(options), ofxhost::HostError);
}

}  // namespace
