// The arrow control: its shape, where it takes the pen, and the direction and
// magnitude a drag writes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OverlayHarness.h"
#include "OverlayShapes.h"
#include "ofx/api/ofx_param.h"
#include "overlays/VectorOverlay.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// An arrow from the frame centre at 45 degrees, magnitude 0.15: 162 units
// long on a 1920 x 1080 frame, its tip at about (1074.55, 654.55).
class VectorOverlayTest : public testing::Test {
  protected:
    // The length comes from the strength parameter, 0.15 x 1080 = 162; the fixed 0.1 does not show
    // in these cases.
    VectorOverlayTest()
        : harness({{"center", kOfxParamTypeDouble2D, {0.5, 0.5}},
                   {"direction", kOfxParamTypeDouble, {45.0}},
                   {"strength", kOfxParamTypeDouble, {0.15}}}),
          vector(harness.effect(), "direction", "center", "strength", 0.1f) {}

    // Read back the values the drags wrote.
    double direction() const { return harness.value("direction")[0]; }
    double strength() const { return harness.value("strength")[0]; }

    OverlayHarness harness;
    OFX::VectorOverlay vector;
};

TEST_F(VectorOverlayTest, DrawsShaftHeadCentreAndLabel) {
    vector.setLabel("Dir");
    const double tip = 960.0 + 162.0 * std::cos(PI / 4);
    const double tipY = 540.0 + 162.0 * std::sin(PI / 4);
    for (const OfxPointD scale : {OfxPointD{1.0, 1.0}, OfxPointD{2.0, 2.0}}) {
        // Barbs 12 pixels long, 25 degrees off the shaft, back from the tip.
        const double barb = 12.0 * scale.x;
        // back points from the tip toward the centre, at 225 degrees; each barb leaves it 25
        // degrees to either side and scales with scale.x only.
        const double back = PI / 4 + PI;
        const double spread = 25.0 * PI / 180.0;
        // Order: shaft, two barbs, a 4-pixel centre ring, and the label 10 pixels right of the
        // tip.
        const std::vector<std::string> expected = {
            "colour 1.00 1.00 1.00 1.00",
            "width 2.00",
            "stipple 0",
            segment(960.0, 540.0, tip, tipY),
            segment(tip, tipY, tip + std::cos(back - spread) * barb,
                    tipY + std::sin(back - spread) * barb),
            segment(tip, tipY, tip + std::cos(back + spread) * barb,
                    tipY + std::sin(back + spread) * barb),
            circle(960.0, 540.0, 4.0, scale),
            label("Dir", tip + 10.0 * scale.x, tipY),
        };
        EXPECT_EQ(describeCalls(OverlayHarness::draw(vector, scale)), expected) << scale.x;
    }
    EXPECT_EQ(pointText(tip, tipY), "1074.55,654.55");
}

TEST_F(VectorOverlayTest, TakesThePenAtTheTipAndAlongTheOuterHalfOfTheShaft) {
    struct Case {
        double x, y;
        bool taken;
    };
    // The tip box is checked per axis: (14, -14) is about 19.8 units away yet taken, while 16 on x
    // alone is refused; (90, 90) is about 127 of the 162 units along the shaft, (30, 30) about 42.
    const Case cases[] = {
        {1074.55 + 14.0, 654.55 - 14.0, true},  // within 15 units of the tip
        {1074.55 + 16.0, 654.55, false},
        {960.0 + 90.0, 540.0 + 90.0, true},   // on the outer half of the shaft
        {960.0 + 30.0, 540.0 + 30.0, false},  // inner half
        {960.0, 540.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vector.penDown(OverlayHarness::pen(c.x, c.y)), c.taken) << c.x << "," << c.y;
        // A release after every case means each taken case opens and closes one block, so the two
        // taken cases make four marks.
        vector.penUp(OverlayHarness::pen(c.x, c.y));
    }
    ASSERT_EQ(harness.editMarks().size(), 4u);
    EXPECT_EQ(harness.editMarks()[0].label, "Drag vector");
}

TEST_F(VectorOverlayTest, DragWritesDirectionAndMagnitudeOfThePen) {
    struct Case {
        double x, y;
        double direction, magnitude;
    };
    // Direction is the pen's angle from the centre in degrees, with straight below counted as 270;
    // magnitude is distance / 1080 clamped to 0.01 to 1, and the centre itself gives 0 degrees and
    // 0.01.
    const Case cases[] = {
        {960.0, 100.0, 270.0, 440.0 / 1080.0},  // straight below
        {0.0, 540.0, 180.0, 960.0 / 1080.0},    // straight left
        {1500.0, 540.0, 0.0, 0.5},              // 540 units away
        {960.0, 2540.0, 90.0, 1.0},             // 2000 units away
        {960.0, 540.0, 0.0, 0.01},              // on the centre
    };
    ASSERT_TRUE(vector.penDown(OverlayHarness::pen(1074.55, 654.55)));
    for (const Case& c : cases) {
        ASSERT_TRUE(vector.penMotion(OverlayHarness::pen(c.x, c.y)));
        EXPECT_NEAR(direction(), c.direction, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(strength(), c.magnitude, 1e-9) << c.x << "," << c.y;
    }
    EXPECT_TRUE(vector.penUp(OverlayHarness::pen(960.0, 540.0)));
    // After release motion is refused.
    EXPECT_FALSE(vector.penMotion(OverlayHarness::pen(0.0, 0.0)));
}

TEST(VectorOverlayParamsTest, WithoutMagnitudeTheFixedOneHoldsAndOnlyTheDirectionChanges) {
    OverlayHarness harness({{"direction", kOfxParamTypeDouble, {0.0}}});
    // With no centre and no magnitude parameter the arrow starts at the frame centre and is 0.2 x
    // 1080 = 216 long.
    OFX::VectorOverlay vector(harness.effect(), "direction", "", "", 0.2f);
    // From the frame centre, 216 units long.
    EXPECT_EQ(describeShapes(OverlayHarness::draw(vector))[0], segment(960, 540, 1176, 540));
    ASSERT_TRUE(vector.penDown(OverlayHarness::pen(1176.0, 540.0)));
    ASSERT_TRUE(vector.penMotion(OverlayHarness::pen(960.0, 1000.0)));
    EXPECT_NEAR(harness.value("direction")[0], 90.0, 1e-9);
    // Only the direction is written: one write for one motion.
    ASSERT_EQ(harness.writes().size(), 1u);
}

TEST(VectorOverlayParamsTest, WithoutDirectionItPointsAlongXAndRefusesThePen) {
    OverlayHarness harness({});
    OFX::VectorOverlay vector(harness.effect(), "direction", "", "", 0.1f);
    // With its direction parameter missing, the arrow points at 0 degrees from the frame centre,
    // 0.1 x 1080 = 108 long, and refuses the pen.
    EXPECT_EQ(describeShapes(OverlayHarness::draw(vector))[0], segment(960, 540, 1068, 540));
    EXPECT_FALSE(vector.penDown(OverlayHarness::pen(1068.0, 540.0)));
}

TEST(VectorOverlayParamsTest, AnArrowOfNoLengthIsTakenOnlyAtItsTip) {
    OverlayHarness harness(
        {{"direction", kOfxParamTypeDouble, {30.0}}, {"strength", kOfxParamTypeDouble, {0.0}}});
    OFX::VectorOverlay vector(harness.effect(), "direction", "", "strength", 0.1f);
    // A strength of 0 puts the tip on the centre (960, 540): 20 units right is refused, 10 off on
    // each axis is taken.
    EXPECT_FALSE(vector.penDown(OverlayHarness::pen(980.0, 540.0)));
    EXPECT_TRUE(vector.penDown(OverlayHarness::pen(970.0, 530.0)));
}

}  // namespace
