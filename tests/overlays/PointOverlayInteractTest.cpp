// The centre-point crosshair of effects without on-screen controls of their
// own: always in normalized coordinates, white, green while dragged.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OverlayHarness.h"
#include "OverlayShapes.h"
#include "library/Interact.h"
#include "ofx/api/ofx_param.h"
#include "overlay/DrawContext.h"
#include "overlays/PointOverlayInteract.h"

namespace {

// Colour calls as describeCalls prints them: white while the crosshair is idle, green while it is
// being dragged.
const char kWhite[] = "colour 1.00 1.00 1.00 1.00";
const char kGreen[] = "colour 0.00 1.00 0.00 1.00";

class PointOverlayInteractTest : public testing::Test {
  protected:
    // Builds a harness with one "center" parameter at (0.5, 0.5); subclasses pass another
    // parameter type or host options such as a withheld suite.
    explicit PointOverlayInteractTest(const char* centerType = kOfxParamTypeDouble2D,
                                      const ofxhost::HostOptions& options = {})
        : harness({{"center", centerType, {0.5, 0.5}}}, options),
          interact(host.handle(), harness.effect()) {}

    // Draws into a fresh context each time so earlier calls never leak into the result, keeps in
    // drawn whether draw reported success, and returns the recorded calls as text.
    std::vector<std::string> draw(const OfxPointD& scale = {1.0, 1.0}) {
        ofxhost::DrawContext context;
        context.setActive(true);
        OFX::DrawArgs args;
        args.pixelScale = scale;
        args.context = context.handle();
        drawn = interact.draw(args);
        return describeCalls(context.calls());
    }

    // The crosshair at (x, y) in its colour.
    static std::vector<std::string> crosshair(double x, double y, const char* colour,
                                              const OfxPointD& s = {1.0, 1.0}) {
        // At (960, 540) and scale 1 this is one lines call with arms from 945 to 975 and 525 to
        // 555, a ring of 10.5 pixels, and the label "center" at y 517.5.
        return {colour,
                "width 2.00",
                "stipple 0",
                "lines " + pointText(x - 15 * s.x, y) + " " + pointText(x + 15 * s.x, y) + " " +
                    pointText(x, y - 15 * s.y) + " " + pointText(x, y + 15 * s.y),
                circle(x, y, 10.5, s),
                "text center " + pointText(x, y - 22.5 * s.y) + " 7"};
    }

    // Declaration order matters: harness is built first, host takes its host instance, and
    // interact is built from host's handle, so reordering these fields would hand on unbuilt
    // objects.
    OverlayHarness harness;
    ofxhost::Interact descriptor{nullptr};
    // A 1920 x 1080 frame, so normalized (0.25, 0.75) lands on frame (480, 810).
    ofxhost::Interact host{descriptor, harness.hostInstance().handle(), OfxPointI{1920, 1080}};
    OFX::PointOverlayInteract interact;
    bool drawn = false;
};

TEST_F(PointOverlayInteractTest, DrawsAWhiteCrosshairAtTheCentre) {
    EXPECT_EQ(draw(), crosshair(960, 540, kWhite));
    EXPECT_TRUE(drawn);
    EXPECT_EQ(draw({2.0, 2.0}), crosshair(960, 540, kWhite, {2.0, 2.0}));
    harness.setValue("center", {0.25, 0.75});
    EXPECT_EQ(draw(), crosshair(480, 810, kWhite));
}

TEST_F(PointOverlayInteractTest, DragMovesTheCentreToThePenInGreen) {
    // The pen 20 units right of the centre is refused; 10 units off on each axis is taken.
    EXPECT_FALSE(interact.penDown(OverlayHarness::pen(980.0, 540.0)));
    ASSERT_TRUE(interact.penDown(OverlayHarness::pen(970.0, 530.0)));
    EXPECT_EQ(draw()[0], kGreen);
    // Pen positions map straight to normalized values: 480 / 1920 = 0.25 and 270 / 1080 = 0.25,
    // while -96 / 1920 gives -0.05, so the value is not clamped to the frame.
    const std::pair<OfxPointD, std::vector<double>> drags[] = {{{480.0, 270.0}, {0.25, 0.25}},
                                                               {{-96.0, 540.0}, {-0.05, 0.5}}};
    for (const auto& [pen, expected] : drags) {
        ASSERT_TRUE(interact.penMotion(OverlayHarness::pen(pen.x, pen.y)));
        EXPECT_EQ(harness.value("center"), expected);
    }
    // Each motion requested a redraw and pen-down and drawing did not; the release then adds a
    // third.
    EXPECT_EQ(host.redrawRequests(), 2);
    ASSERT_TRUE(interact.penUp(OverlayHarness::pen(-96.0, 540.0)));
    EXPECT_EQ(host.redrawRequests(), 3);
    EXPECT_EQ(draw()[0], kWhite);
    EXPECT_TRUE(harness.editMarks().empty()) << "the crosshair opens no edit blocks";
}

TEST_F(PointOverlayInteractTest, LosingTheFocusEndsTheDrag) {
    ASSERT_TRUE(interact.penDown(OverlayHarness::pen(960.0, 540.0)));
    // Losing focus mid-drag ends the drag and reports true; no motion happened, so the centre
    // stays at (0.5, 0.5).
    EXPECT_TRUE(interact.loseFocus({}));
    EXPECT_FALSE(interact.penMotion(OverlayHarness::pen(100.0, 100.0)));
    EXPECT_EQ(draw()[0], kWhite);
    EXPECT_EQ(harness.value("center"), (std::vector<double>{0.5, 0.5}));
}

TEST_F(PointOverlayInteractTest, ReleaseOrFocusLossWithoutADragDoNothing) {
    EXPECT_FALSE(interact.penUp(OverlayHarness::pen(960.0, 540.0)));
    EXPECT_FALSE(interact.loseFocus({}));
    EXPECT_EQ(host.redrawRequests(), 0);
    // Gaining focus reports true and requests a redraw even without a drag.
    EXPECT_TRUE(interact.gainFocus({}));
    EXPECT_EQ(host.redrawRequests(), 1);
}

class CentreOfAnotherTypeTest : public PointOverlayInteractTest {
  protected:
    // A one-value centre parameter, which the crosshair cannot use as a position.
    CentreOfAnotherTypeTest() : PointOverlayInteractTest(kOfxParamTypeDouble) {}
};

TEST_F(CentreOfAnotherTypeTest, IsDrawnAtTheFrameCentreAndRefusesThePen) {
    // The single value is ignored, so the crosshair sits at the frame centre and refuses the pen.
    harness.setValue("center", {0.1});
    EXPECT_EQ(draw(), crosshair(960, 540, kWhite));
    EXPECT_FALSE(interact.penDown(OverlayHarness::pen(960.0, 540.0)));
}

class CrosshairWithoutDrawSuiteTest : public PointOverlayInteractTest {
  protected:
    static ofxhost::HostOptions noDrawSuite() {
        ofxhost::HostOptions options;
        // Withholding version 1 of the draw suite leaves draw with nothing to draw with.
        options.withheldSuites.insert({kOfxDrawSuite, 1});
        return options;
    }
    CrosshairWithoutDrawSuiteTest()
        : PointOverlayInteractTest(kOfxParamTypeDouble2D, noDrawSuite()) {}
};

TEST_F(CrosshairWithoutDrawSuiteTest, DrawsNothingButStillMovesTheCentre) {
    // draw reports false and records no calls, yet the pen path still writes the centre: 480 /
    // 1920 and 270 / 1080 give 0.25 each.
    EXPECT_TRUE(draw().empty());
    EXPECT_FALSE(drawn);
    ASSERT_TRUE(interact.penDown(OverlayHarness::pen(960.0, 540.0)));
    ASSERT_TRUE(interact.penMotion(OverlayHarness::pen(480.0, 270.0)));
    EXPECT_EQ(harness.value("center"), (std::vector<double>{0.25, 0.25}));
}

}  // namespace
