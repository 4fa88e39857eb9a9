// Hosts that misbehave the ways real ones do: input images of other bounds
// than the output, image property sets that lack properties, render windows
// outside the image or empty, frames without pixels, renders while an edit
// block is open. The plug-in answers each with a clean standard status or
// the right picture, never writes outside an image and leaks nothing.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ClipPlayer.h"
#include "LinkedEffect.h"
#include "LinkedSession.h"
#include "image/TestPattern.h"
#include "library/StatusNames.h"
#include "ofx/api/ofx_image_effect.h"
#include "support/CpuDeviceChecks.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::HostOptions;
using ofxhost::RgbaImage;

constexpr double kTolerance = 1e-5;
constexpr int kWidth = 24;
constexpr int kHeight = 16;

// `picture` with transparent black outside `kept`.
RgbaImage keptInside(const RgbaImage& picture, const OfxRectI& kept) {
    RgbaImage result(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (x >= kept.x1 && x < kept.x2 && y >= kept.y1 && y < kept.y2) {
                std::copy_n(picture.at(x, y), 4, result.at(x, y));
            }
        }
    }
    return result;
}

constexpr OfxRectI kWhole{0, 0, kWidth, kHeight};

struct HostCase {
    std::string name;
    HostOptions options;
    // The window the host asks for; none: the whole picture.
    std::optional<OfxRectI> window;
    // Whether the plug-in must refuse the frame (no right picture exists).
    bool fails = false;
    // The right picture is what a well-behaved host gets from the source
    // kept inside `sourceKept`, kept inside `outputKept`.
    OfxRectI sourceKept = kWhole;
    OfxRectI outputKept = kWhole;
};

void PrintTo(const HostCase& c, std::ostream* out) {
    *out << c.name;
}

// A host that behaves as `options` say, and the right picture it gets: that
// of a source with nothing outside `sourceKept`.
HostCase renders(const std::string& name, const HostOptions& options,
                 const OfxRectI& sourceKept = kWhole) {
    HostCase c;
    c.name = name;
    c.options = options;
    c.sourceKept = sourceKept;
    return c;
}

// A host that behaves as `options` say, so that no right picture exists.
HostCase fails(const std::string& name, const HostOptions& options) {
    HostCase c;
    c.name = name;
    c.options = options;
    c.fails = true;
    return c;
}

// A host that sends `window` as it is; the right picture has nothing
// outside `outputKept`.
HostCase window(const std::string& name, const OfxRectI& window, const OfxRectI& outputKept) {
    HostCase c;
    c.name = name;
    c.options.uncheckedRenderWindows = true;
    c.window = window;
    c.outputKept = outputKept;
    return c;
}

HostOptions inputBounds(const OfxRectI& bounds,
                        ofxhost::RowLayout layout = ofxhost::RowLayout::Packed) {
    HostOptions options;
    options.inputBounds = bounds;
    options.rowLayout = layout;
    return options;
}

HostOptions withheld(const std::string& clip, const std::string& property) {
    HostOptions options;
    options.withheldImageProperties[clip] = {property};
    return options;
}

std::vector<HostCase> hostCases() {
    const std::string input = linkedEffect().inputClip;
    const std::string output = kOfxImageEffectOutputClipName;
    const OfxRectI nothing{0, 0, 0, 0};
    HostOptions editBlock;
    editBlock.renderInEditBlock = true;
    std::vector<HostCase> cases = {
        renders("InputsLargerThanTheOutput", inputBounds({-5, -3, 29, 20})),
        renders("InputsSmallerThanTheOutput", inputBounds({0, 0, 12, 16}), {0, 0, 12, 16}),
        renders("InputsOffset", inputBounds({6, 4, 30, 20}), {6, 4, kWidth, kHeight}),
        renders("PaddedInputsLargerThanTheOutput",
                inputBounds({-5, -3, 29, 20}, ofxhost::RowLayout::Padded)),
        renders("BottomUpInputsLargerThanTheOutput",
                inputBounds({-5, -3, 29, 20}, ofxhost::RowLayout::Negative)),
        renders("BottomUpInputsOffset", inputBounds({6, 4, 30, 20}, ofxhost::RowLayout::Negative),
                {6, 4, kWidth, kHeight}),
        fails("InputsWithoutPixels", inputBounds({3, 3, 3, 9})),
        renders("NoPixelAspectRatio", withheld(input, kOfxImagePropPixelAspectRatio)),
        renders("NoRegionOfDefinition", withheld(output, kOfxImagePropRegionOfDefinition)),
        renders("NoPixelDepthOnTheOutputImage", withheld(output, kOfxImageEffectPropPixelDepth)),
        fails("NoRowBytesOnTheOutput", withheld(output, kOfxImagePropRowBytes)),
        fails("NoRowBytesOnTheInput", withheld(input, kOfxImagePropRowBytes)),
        fails("NoBoundsOnTheOutput", withheld(output, kOfxImagePropBounds)),
        fails("NoBoundsOnTheInput", withheld(input, kOfxImagePropBounds)),
        fails("NoDataOnTheInput", withheld(input, kOfxImagePropData)),
        window("WindowPartlyOutside", {-6, -4, 14, 9}, {0, 0, 14, 9}),
        window("WindowWhollyOutside", {30, 0, 40, 16}, nothing),
        window("EmptyWindow", {5, 5, 5, 12}, nothing),
        window("InvertedWindow", {14, 9, 6, 2}, nothing),
        renders("RenderInsideAnEditBlock", editBlock),
    };
    // The parameters after it keep the places the kernel reads them from.
    if (!linkedEffect().unreadParam.empty()) {
        HostOptions lost;
        lost.withheldParams = {linkedEffect().unreadParam};
        cases.push_back(renders("AParameterWithheld", lost));
    }
    return cases;
}

RgbaImage sourcePicture() {
    return ofxhost::makePattern(kWidth, kHeight, ofxhost::Pattern::Gradient);
}

class HostMisbehaviourTest : public testing::TestWithParam<HostCase> {
  protected:
    void SetUp() override { liveBefore = cpuBackEnd().liveObjects().total(); }

    // What a well-behaved host gets for the case.
    RgbaImage rightPicture() {
        LinkedSession session;
        ClipPlayer player(session, {kWidth, kHeight}, linkedEffect().setups.front());
        player.play(keptInside(sourcePicture(), GetParam().sourceKept));
        EXPECT_EQ(player.render().status, kOfxStatOK);
        return keptInside(player.output(), GetParam().outputKept);
    }

    int liveBefore = 0;
};

TEST_P(HostMisbehaviourTest, CleanStatusOrRightPicture) {
    const HostCase& c = GetParam();
    const RgbaImage expected = c.fails ? RgbaImage() : rightPicture();
    {
        LinkedSession session(c.options);
        ClipPlayer player(session, {kWidth, kHeight}, linkedEffect().setups.front());
        player.play(sourcePicture(), c.window);
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const ofxhost::FrameRenderer::Frame rendered = player.render();
            if (c.fails) {
                EXPECT_TRUE(rendered.status == kOfxStatFailed ||
                            rendered.status == kOfxStatErrUnknown)
                    << ofxhost::statusName(rendered.status);
                EXPECT_NE(session.log().find("[ERROR] ERROR in setupAndProcess: "),
                          std::string::npos);
            } else {
                ASSERT_EQ(rendered.status, kOfxStatOK) << session.log();
                EXPECT_TRUE(imagesNear(expected, player.output(), kTolerance));
            }
        }
        EXPECT_EQ(player.warnings(), std::vector<std::string>{});
    }
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), liveBefore) << "objects leaked";
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostMisbehaviourTest, testing::ValuesIn(hostCases()),
                         [](const testing::TestParamInfo<HostCase>& info) {
                             return info.param.name;
                         });

// A frame without pixels, whose window can only be empty: nothing to render,
// and nothing goes wrong.
TEST(ZeroSizedFrameTest, RendersNothingAndSucceeds) {
    const int liveBefore = cpuBackEnd().liveObjects().total();
    for (const auto& [width, height] : {std::pair{0, kHeight}, std::pair{kWidth, 0}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        {
            HostOptions options;
            options.uncheckedRenderWindows = true;
            LinkedSession session(options);
            ClipPlayer player(session, {kWidth, kHeight}, linkedEffect().setups.front());
            player.play(RgbaImage(width, height));
            EXPECT_EQ(player.render().status, kOfxStatOK) << session.log();
            EXPECT_EQ(player.warnings(), std::vector<std::string>{});
        }
        EXPECT_EQ(cpuBackEnd().liveObjects().total(), liveBefore);
    }
}

}  // namespace
