// The controls that set sizes and values: radius circle, scale rectangle,
// vertical slider and ellipse, on a 1920 x 1080 frame with their centre at
// the frame centre (960, 540).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OverlayHarness.h"
#include "OverlayShapes.h"
#include "ofx/api/ofx_param.h"
#include "overlays/EllipseOverlay.h"
#include "overlays/RadiusOverlay.h"
#include "overlays/Scale2DOverlay.h"
#include "overlays/VSliderOverlay.h"

namespace {

using CoordSystem = XMLEffectDefinition::OverlayCoordSystem;

// Each draw test runs at pixel scale 1 and 2; the shapes stay put and only the pixel-sized parts
// grow.
const OfxPointD kScales[] = {{1.0, 1.0}, {2.0, 2.0}};

std::vector<OverlayHarness::ParamSpec> centredOn(OverlayHarness::ParamSpec size) {
    // Adds a "center" parameter at (0, 0) ahead of the size parameter under test.
    return {{"center", kOfxParamTypeDouble2D, {0.0, 0.0}}, std::move(size)};
}

// The controls read their centre through the definition's system; (0, 0) is
// the frame centre in centered_aspect.
template <class Overlay>
void centreAspect(Overlay& overlay) {
    overlay.setCoordSystem(CoordSystem::centered_aspect);
}

TEST(RadiusOverlayTest, DrawsTheRingWithAHandleAndALabel) {
    // A radius of 0.15 of the 1080 frame height is 162 units, so the ring spans 798 to 1122 and
    // 378 to 702 around (960, 540).
    OverlayHarness harness(centredOn({"radius", kOfxParamTypeDouble, {0.15}}));
    OFX::RadiusOverlay radius(harness.effect(), "radius", "center");
    centreAspect(radius);
    radius.setLabel("R");
    for (const OfxPointD& s : kScales) {
        // The handle is a square of 4 pixels half-size at the ring's right, (1122, 540); both of
        // its axes use s.x.
        const double h = 4.0 * s.x;
        const std::vector<std::string> expected = {
            "colour 1.00 1.00 1.00 1.00",
            "width 2.00",
            "stipple 0",
            "ellipse " + pointText(798, 378) + " " + pointText(1122, 702),
            rectangle(1122 - h, 540 - h, 1122 + h, 540 + h),
            label("R", 960, 702 + 20 * s.y),
        };
        EXPECT_EQ(describeCalls(OverlayHarness::draw(radius, s)), expected) << s.x;
    }
}

TEST(RadiusOverlayTest, TheWholeRingTakesThePenAndTheDragSetsTheRadius) {
    OverlayHarness harness(centredOn({"radius", kOfxParamTypeDouble, {0.15}}));
    OFX::RadiusOverlay radius(harness.effect(), "radius", "center");
    centreAspect(radius);
    // 175 units out is 13 off the 162-unit ring and refused; 170 units down is 8 off and taken, so
    // any point of the ring works, not only the handle.
    EXPECT_FALSE(radius.penDown(OverlayHarness::pen(960.0 + 175.0, 540.0)));
    ASSERT_TRUE(radius.penDown(OverlayHarness::pen(960.0, 540.0 - 170.0)));
    // The radius is the pen's distance divided by 1080: 540 gives 0.5, 2000 gives about 1.85 and
    // is clamped to 1, and the centre gives 0 and is clamped to 0.001.
    const std::pair<OfxPointD, double> drags[] = {
        {{1500.0, 540.0}, 0.5}, {{960.0, 2540.0}, 1.0}, {{960.0, 540.0}, 0.001}};
    for (const auto& [pen, expected] : drags) {
        ASSERT_TRUE(radius.penMotion(OverlayHarness::pen(pen.x, pen.y)));
        EXPECT_NEAR(harness.value("radius")[0], expected, 1e-12);
    }
    ASSERT_TRUE(radius.penUp(OverlayHarness::pen(0.0, 0.0)));
    ASSERT_EQ(harness.editMarks().size(), 2u);
    EXPECT_EQ(harness.editMarks()[0].label, "Drag radius");
}

TEST(RadiusOverlayTest, WithoutARadiusItDrawsTheDefaultAndRefusesThePen) {
    // With no parameters the ring uses radius 108, 0.1 of 1080, around the frame centre.
    OverlayHarness harness({});
    OFX::RadiusOverlay radius(harness.effect(), "radius", "center");
    EXPECT_EQ(describeShapes(OverlayHarness::draw(radius))[0],
              "ellipse " + pointText(852, 432) + " " + pointText(1068, 648));
    EXPECT_FALSE(radius.penDown(OverlayHarness::pen(1068.0, 540.0)));
}

// Scale (0.2, 0.2): the rectangle spans 576 to 1344 and 324 to 756.
TEST(Scale2DOverlayTest, DrawsTheRectangleHandlesCentreAndLabel) {
    // x spans 0.2 of 1920 = 384 units either side of the centre, y spans 0.2 of 1080 = 216.
    OverlayHarness harness(centredOn({"scale", kOfxParamTypeDouble2D, {0.2, 0.2}}));
    OFX::Scale2DOverlay scale(harness.effect(), "scale", "center");
    centreAspect(scale);
    scale.setLabel("S");
    for (const OfxPointD& s : kScales) {
        // Handles are squares of 8 pixels half-size, scaled by s.x on both axes.
        const auto handle = [&](double x, double y) {
            return rectangle(x - 8 * s.x, y - 8 * s.x, x + 8 * s.x, y + 8 * s.x);
        };
        const std::string bl = pointText(576, 324);
        const std::string br = pointText(1344, 324);
        const std::string tr = pointText(1344, 756);
        const std::string tl = pointText(576, 756);
        const std::vector<std::string> expected = {
            "colour 1.00 1.00 1.00 1.00",
            "width 1.50",
            "stipple 0",
            "lines " + bl + " " + br + " " + br + " " + tr + " " + tr + " " + tl + " " + tl + " " +
                bl,
            handle(1344, 540),
            handle(960, 756),
            handle(1344, 756),
            segment(960 - 5 * s.x, 540, 960 + 5 * s.x, 540),
            segment(960, 540 - 5 * s.x, 960, 540 + 5 * s.x),
            label("S", 960, 756 + 15 * s.y),
        };
        EXPECT_EQ(describeCalls(OverlayHarness::draw(scale, s)), expected) << s.x;
    }
}

TEST(Scale2DOverlayTest, CornerAndEdgesSetTheirAxes) {
    struct Case {
        OfxPointD down;
        const char* block;
        OfxPointD to;
        std::vector<double> scale;
    };
    // The corner moved to (1440, 810) gives 480 / 1920 = 0.25 and 270 / 1080 = 0.25; an edge
    // handle changes only its own axis and uses the absolute distance, so x 480 left of the centre
    // still gives 0.25.
    const Case cases[] = {
        {{1340.0, 750.0}, "Drag scale corner", {1440.0, 810.0}, {0.25, 0.25}},
        {{1344.0, 540.0}, "Drag scale X", {480.0, 600.0}, {0.25, 0.2}},
        {{960.0, 760.0}, "Drag scale Y", {0.0, 270.0}, {0.2, 0.25}},
        // Clamped to 0.01 and 1.
        {{1340.0, 750.0}, "Drag scale corner", {960.0, 5000.0}, {0.01, 1.0}},
    };
    for (const Case& c : cases) {
        // A fresh harness for each case, so each starts at (0.2, 0.2) and its first edit mark
        // belongs to this drag.
        OverlayHarness harness(centredOn({"scale", kOfxParamTypeDouble2D, {0.2, 0.2}}));
        OFX::Scale2DOverlay scale(harness.effect(), "scale", "center");
        centreAspect(scale);
        ASSERT_TRUE(scale.penDown(OverlayHarness::pen(c.down.x, c.down.y))) << c.block;
        EXPECT_EQ(harness.editMarks().at(0).label, c.block);
        ASSERT_TRUE(scale.penMotion(OverlayHarness::pen(c.to.x, c.to.y)));
        const std::vector<double> value = harness.value("scale");
        EXPECT_NEAR(value[0], c.scale[0], 1e-12) << c.block;
        EXPECT_NEAR(value[1], c.scale[1], 1e-12) << c.block;
        ASSERT_TRUE(scale.penUp(OverlayHarness::pen(c.to.x, c.to.y)));
        // After release no mode remains and motion is refused.
        EXPECT_EQ(scale.dragMode(), OFX::Scale2DOverlay::ScaleDragMode::None);
        EXPECT_FALSE(scale.penMotion(OverlayHarness::pen(c.to.x, c.to.y)));
    }
}

TEST(Scale2DOverlayTest, WithoutItsCentreItWorksAroundTheFrameCentre) {
    OverlayHarness harness({{"scale", kOfxParamTypeDouble2D, {0.2, 0.2}}});
    // Naming a missing centre parameter puts the control at the frame centre; the centre itself
    // does not take the pen, but the right-edge handle at 1344 does.
    OFX::Scale2DOverlay scale(harness.effect(), "scale", "missing");
    EXPECT_FALSE(scale.penDown(OverlayHarness::pen(960.0, 540.0)));
    EXPECT_TRUE(scale.penDown(OverlayHarness::pen(1344.0, 540.0)));
}

// At fixed_x 0.08 the slider stands at x 153.6 from 108 up to 972.
TEST(VSliderOverlayTest, DrawsTrackTicksHandleAndLabel) {
    OverlayHarness harness({{"opacity", kOfxParamTypeDouble, {0.5}}});
    // fixed_x is a fraction of the frame width; the track spans 0.1 to 0.9 of the height, 108 to
    // 972, with its midpoint at 540.
    OFX::VSliderOverlay slider(harness.effect(), "opacity", 0.08f);
    slider.setLabel("O");
    // 0.08f is widened to double, so x is only near 153.6; pointText rounds it to 153.60 below.
    const double x = 1920.0 * 0.08f;
    for (const OfxPointD& s : kScales) {
        const std::vector<std::string> expected = {
            "colour 1.00 1.00 1.00 1.00",
            "width 2.00",
            "stipple 0",
            segment(x, 108, x, 972),
            segment(x - 8 * s.x, 108, x + 8 * s.x, 108),
            segment(x - 5.6 * s.x, 540, x + 5.6 * s.x, 540),
            segment(x - 8 * s.x, 972, x + 8 * s.x, 972),
            rectangle(x - 12 * s.x, 540 - 6 * s.y, x + 12 * s.x, 540 + 6 * s.y),
            label("O", x, 972 + 15 * s.y),
        };
        EXPECT_EQ(describeCalls(OverlayHarness::draw(slider, s)), expected) << s.x;
    }
    EXPECT_EQ(pointText(x, 0), "153.60,0.00");
    // A value outside 0 to 1 is shown at the end of the track.
    harness.setValue("opacity", {3.0});
    EXPECT_EQ(describeShapes(OverlayHarness::draw(slider))[4], rectangle(x - 12, 966, x + 12, 978));
}

TEST(VSliderOverlayTest, TakesThePenNearTheTrackAndSpansZeroToOne) {
    OverlayHarness harness({{"opacity", kOfxParamTypeDouble, {0.3}}});
    OFX::VSliderOverlay slider(harness.effect(), "opacity", 0.08f);
    // x 170 is 16.4 off the track and refused; y 90 is 18 below the bottom end and refused; (160,
    // 100) is 6.4 and 8 off and taken.
    EXPECT_FALSE(slider.penDown(OverlayHarness::pen(170.0, 540.0)));
    EXPECT_FALSE(slider.penDown(OverlayHarness::pen(160.0, 90.0)));
    ASSERT_TRUE(slider.penDown(OverlayHarness::pen(160.0, 100.0)));
    EXPECT_EQ(harness.value("opacity")[0], 0.3) << "pen-down leaves the value";
    // The value is (y - 108) / 864 clamped to 0 to 1, whatever the pen's x: 540 gives 0.5, while
    // 2000 and -50 clamp.
    const std::pair<double, double> drags[] = {
        {972.0, 1.0}, {2000.0, 1.0}, {108.0, 0.0}, {-50.0, 0.0}, {540.0, 0.5}};
    for (const auto& [y, expected] : drags) {
        ASSERT_TRUE(slider.penMotion(OverlayHarness::pen(400.0, y)));
        EXPECT_NEAR(harness.value("opacity")[0], expected, 1e-12) << y;
    }
    ASSERT_TRUE(slider.penUp(OverlayHarness::pen(400.0, 540.0)));
    ASSERT_EQ(harness.editMarks().size(), 2u);
    EXPECT_EQ(harness.editMarks()[0].label, "Drag slider");
}

// Radii (0.2, 0.2): 216 units each; the X handle at (1176, 540), the Y
// handle at (960, 756).
TEST(EllipseOverlayTest, DrawsTheOutlineTicksAndLabel) {
    // Both radii are fractions of the 1080 frame height: 0.2 gives 216 along x and 0.1 gives 108
    // along y.
    OverlayHarness harness(centredOn({"scale", kOfxParamTypeDouble2D, {0.2, 0.1}}));
    OFX::EllipseOverlay ellipse(harness.effect(), "scale", "center");
    centreAspect(ellipse);
    ellipse.setLabel("E");
    for (const OfxPointD& s : kScales) {
        const std::vector<ofxhost::DrawCall> calls = OverlayHarness::draw(ellipse, s);
        const std::vector<std::string> texts = describeCalls(calls);
        ASSERT_EQ(texts.size(), 9u);
        EXPECT_EQ(texts[1], "width 1.50");
        // The outline is 48 segments stored as point pairs; point i is vertex (i + 1) / 2, so the
        // pairs run (0, 1), (1, 2) up to (47, 48), and vertex 48 closes the ring at angle 2 pi.
        ASSERT_EQ(calls[3].points.size(), 96u);
        for (std::size_t i = 0; i < 96; ++i) {
            const int end = static_cast<int>((i + 1) / 2);
            const double a = 2.0 * 3.14159265358979323846 * end / 48.0;
            EXPECT_NEAR(calls[3].points[i].x, 960.0 + std::cos(a) * 216.0, 1e-9) << i;
            EXPECT_NEAR(calls[3].points[i].y, 540.0 + std::sin(a) * 108.0, 1e-9) << i;
        }
        // Nine calls: colour, width 1.5, stipple and the outline, then a wider 2.5 pass for the
        // two handle ticks and the label.
        const std::vector<std::string> rest(texts.begin() + 4, texts.end());
        EXPECT_EQ(rest, (std::vector<std::string>{
                            "width 2.50",
                            "stipple 0",
                            segment(1176 - 3.6 * s.x, 540, 1176 + 12 * s.x, 540),
                            segment(960, 648 - 3.6 * s.y, 960, 648 + 12 * s.y),
                            label("E", 960, 432 - 15 * s.y),
                        }))
            << s.x;
    }
}

TEST(EllipseOverlayTest, HandlesSetTheirRadius) {
    OverlayHarness harness(centredOn({"scale", kOfxParamTypeDouble2D, {0.2, 0.2}}));
    OFX::EllipseOverlay ellipse(harness.effect(), "scale", "center");
    centreAspect(ellipse);
    // At (0.2, 0.2) the X handle is at (1176, 540); 16 units to its right is refused.
    EXPECT_FALSE(ellipse.penDown(OverlayHarness::pen(1192.0, 540.0)));
    ASSERT_TRUE(ellipse.penDown(OverlayHarness::pen(1176.0, 540.0)));
    EXPECT_EQ(ellipse.dragMode(), OFX::EllipseOverlay::EllipseDragMode::X);
    // The x radius becomes |1500 - 960| / 1080 = 0.5; the pen's y has no effect.
    ASSERT_TRUE(ellipse.penMotion(OverlayHarness::pen(1500.0, 700.0)));
    EXPECT_EQ(harness.value("scale"), (std::vector<double>{0.5, 0.2}));
    ASSERT_TRUE(ellipse.penUp(OverlayHarness::pen(1500.0, 700.0)));

    // 6 units below the Y handle at (960, 756) picks Y; moving to (0, 0) gives 540 / 1080 = 0.5
    // and keeps x.
    ASSERT_TRUE(ellipse.penDown(OverlayHarness::pen(960.0, 750.0)));
    ASSERT_TRUE(ellipse.penMotion(OverlayHarness::pen(0.0, 0.0)));
    EXPECT_EQ(harness.value("scale"), (std::vector<double>{0.5, 0.5}));
    ASSERT_TRUE(ellipse.penUp(OverlayHarness::pen(0.0, 0.0)));
    const std::vector<ofxhost::ParamSet::EditMark>& marks = harness.editMarks();
    // Each drag opens and closes its own block.
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].label, "Drag ellipse X");
    EXPECT_EQ(marks[2].label, "Drag ellipse Y");
}

TEST(EllipseOverlayTest, WithoutItsCentreItIsDrawnAtTheFrameCentreButRefusesThePen) {
    OverlayHarness harness({{"scale", kOfxParamTypeDouble2D, {0.2, 0.2}}});
    OFX::EllipseOverlay ellipse(harness.effect(), "scale", "missing");
    // The outline's first vertex lies 216 right of the frame centre, but without its centre the
    // pen is refused even on the X handle.
    EXPECT_EQ(OverlayHarness::draw(ellipse)[3].points[0].x, 1176.0);
    EXPECT_FALSE(ellipse.penDown(OverlayHarness::pen(1176.0, 540.0)));
}

}  // namespace
