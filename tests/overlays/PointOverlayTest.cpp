// The point control: its seven marker shapes, its colours, its hit box, the
// drag with its edit block, and the arrow it may carry.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "OverlayHarness.h"
#include "OverlayShapes.h"
#include "definition/DefinitionSchema.h"
#include "ofx/api/ofx_param.h"
#include "overlays/PointOverlay.h"
#include "overlays/VectorOverlay.h"

namespace {

using CoordSystem = XMLEffectDefinition::OverlayCoordSystem;
using Style = OFX::PointOverlay::Style;

// Used by expectedShapes for the eight rays of the sun style.
constexpr double PI = 3.14159265358979323846;

// parseStyle ignores case, and an empty or unknown keyword such as "star" falls back to Crosshair.
TEST(PointOverlayTest, StyleKeywordsInAnyCaseElseCrosshair) {
    const std::pair<const char*, Style> cases[] = {
        {"crosshair", Style::Crosshair},
        {"TARGET", Style::Target},
        {"Cross", Style::Cross},
        {"diamond", Style::Diamond},
        {"axis", Style::Axis},
        {"dot", Style::Dot},
        {"sun", Style::Sun},
        {"", Style::Crosshair},
        {"star", Style::Crosshair},
    };
    for (const auto& [text, style] : cases) {
        EXPECT_EQ(OFX::PointOverlay::parseStyle(text), style) << text;
    }
}

// The checker knows a point style by the definition's element table: every
// style it accepts draws a shape of its own, and it accepts them all.
TEST(PointOverlayTest, TheDefinitionTableNamesEveryStyle) {
    // The values the definition schema allows for the style attribute of the point element.
    const AttributeSchema* known = findElementSchema("overlays", "point")->attribute("style");
    ASSERT_NE(known, nullptr);
    std::set<Style> styles;
    for (const char* name : known->values) {
        styles.insert(OFX::PointOverlay::parseStyle(name));
    }
    // An unlisted name would parse to Crosshair and collide in the set, so equal sizes mean each
    // listed name maps to a style of its own; seven matches the styles above.
    EXPECT_EQ(styles.size(), known->values.size());
    EXPECT_EQ(styles.size(), 7u);
}

// The shapes of a style at frame position p under pixel scale s, in order.
std::vector<std::string> expectedShapes(Style style, const OfxPointD& p, const OfxPointD& s) {
    // Arms are 15 screen pixels, so their frame length scales with s: at p (480, 810) and s (2, 2)
    // the horizontal arm runs from 450 to 510.
    const std::vector<std::string> cross = {segment(p.x - 15 * s.x, p.y, p.x + 15 * s.x, p.y),
                                            segment(p.x, p.y - 15 * s.y, p.x, p.y + 15 * s.y)};
    switch (style) {
        case Style::Crosshair:
            return {cross[0], cross[1], circle(p.x, p.y, 10.5, s)};
        case Style::Target:
            // Target: short 4.5-pixel arms inside two rings of 7.5 and 15 pixels.
            return {segment(p.x - 4.5 * s.x, p.y, p.x + 4.5 * s.x, p.y),
                    segment(p.x, p.y - 4.5 * s.y, p.x, p.y + 4.5 * s.y), circle(p.x, p.y, 7.5, s),
                    circle(p.x, p.y, 15, s)};
        case Style::Cross:
            return cross;
        case Style::Diamond: {
            const std::string top = pointText(p.x, p.y + 15 * s.y);
            const std::string right = pointText(p.x + 15 * s.x, p.y);
            const std::string bottom = pointText(p.x, p.y - 15 * s.y);
            const std::string left = pointText(p.x - 15 * s.x, p.y);
            // A lines call takes point pairs, so each corner appears twice to chain top, right,
            // bottom, left and back to top.
            return {"lines " + top + " " + right + " " + right + " " + bottom + " " + bottom + " " +
                    left + " " + left + " " + top};
        }
        case Style::Axis:
            // The axis lines span the whole 1920 x 1080 frame in frame units and ignore the scale;
            // only the centre ring is sized in pixels.
            return {segment(0, p.y, 1920, p.y), segment(p.x, 0, p.x, 1080),
                    circle(p.x, p.y, 3.75, s)};
        case Style::Dot:
            return {circle(p.x, p.y, 6, s)};
        case Style::Sun: {
            std::vector<std::string> shapes = {circle(p.x, p.y, 3.75, s), circle(p.x, p.y, 9, s)};
            // Eight rays at 45-degree steps from 11.25 to 21 pixels out, beyond the 9-pixel ring;
            // ray 0 runs from (p.x + 11.25 s.x, p.y) to (p.x + 21 s.x, p.y).
            for (int i = 0; i < 8; ++i) {
                const double a = 2 * PI * i / 8;
                shapes.push_back(
                    segment(p.x + 11.25 * std::cos(a) * s.x, p.y + 11.25 * std::sin(a) * s.y,
                            p.x + 21 * std::cos(a) * s.x, p.y + 21 * std::sin(a) * s.y));
            }
            return shapes;
        }
    }
    // Reached only for a value outside the listed styles.
    return {};
}

struct StyleCase {
    Style style;
    OfxPointD scale;
};

// gtest calls this to name the parameter in failure messages; it prints the style as its number
// and only the x scale.
void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << "style " << static_cast<int>(c.style) << " at scale " << c.scale.x;
}

class PointStyleTest : public testing::TestWithParam<StyleCase> {};

// A point at (0.25, 0.75) in uv is drawn at frame (480, 810); its shape keeps
// its size on screen, so twice the units at pixel scale 2; the label hangs
// 22.5 pixels below.
TEST_P(PointStyleTest, DrawsTheStyleInScreenPixelsAtThePosition) {
    const StyleCase& c = GetParam();
    OverlayHarness harness({{"position", kOfxParamTypeDouble2D, {0.25, 0.75}}});
    // The point reads its position from the "position" parameter of the harness effect.
    OFX::PointOverlay point(harness.effect(), "position", c.style);
    point.setLabel("P");
    point.setColor(OFX::OverlayColor(0.0f, 1.0f, 1.0f));

    // Each style is preceded by the set colour, a 2-pixel width and no stipple, and followed by
    // the label.
    std::vector<std::string> expected = {"colour 0.00 1.00 1.00 1.00", "width 2.00", "stipple 0"};
    for (const std::string& shape : expectedShapes(c.style, {480.0, 810.0}, c.scale)) {
        expected.push_back(shape);
    }
    expected.push_back(label("P", 480.0, 810.0 - 22.5 * c.scale.y));
    EXPECT_EQ(describeCalls(OverlayHarness::draw(point, c.scale)), expected);
}

// Sun at (2, 0.5) checks that the x and y pixel scales are applied separately.
INSTANTIATE_TEST_SUITE_P(
    Styles, PointStyleTest,
    testing::Values(StyleCase{Style::Crosshair, {1, 1}}, StyleCase{Style::Crosshair, {2, 2}},
                    StyleCase{Style::Target, {1, 1}}, StyleCase{Style::Target, {2, 2}},
                    StyleCase{Style::Cross, {1, 1}}, StyleCase{Style::Diamond, {1, 1}},
                    StyleCase{Style::Diamond, {2, 2}}, StyleCase{Style::Axis, {1, 1}},
                    StyleCase{Style::Dot, {2, 2}}, StyleCase{Style::Sun, {1, 1}},
                    StyleCase{Style::Sun, {2, 0.5}}));

class PointOverlayDragTest : public testing::Test {
  protected:
    // A point at frame (100, 100) on a 1920 x 1080 frame, in uv.
    PointOverlayDragTest()
        : harness({{"position", kOfxParamTypeDouble2D, {100.0 / 1920.0, 100.0 / 1080.0}},
                   {"angle", kOfxParamTypeDouble, {0.0}},
                   {"show", kOfxParamTypeBoolean, {1.0}}}),
          point(harness.effect(), "position", Style::Crosshair) {}

    // angle and show serve the arrow and visibility tests below; the crosshair test uses only
    // position.
    OverlayHarness harness;
    OFX::PointOverlay point;
};

// The box is 15 frame units on each side and does not grow with pixel scale: 16 units off is
// refused at scale 1 and 2, while (14, -14) is taken at scale 2.
TEST_F(PointOverlayDragTest, HitBoxIsFifteenUnitsWhateverThePixelScale) {
    EXPECT_FALSE(point.penDown(OverlayHarness::pen(116.0, 100.0)));
    EXPECT_FALSE(point.penDown(OverlayHarness::pen(100.0, 116.0, {2.0, 2.0})));
    // A refused pen opens no edit block; a taken one opens a single block named after the
    // parameter.
    EXPECT_TRUE(harness.editMarks().empty());
    EXPECT_TRUE(point.penDown(OverlayHarness::pen(114.0, 86.0, {2.0, 2.0})));
    EXPECT_TRUE(point.isDragging());
    ASSERT_EQ(harness.editMarks().size(), 1u);
    EXPECT_EQ(harness.editMarks()[0].label, "Drag position");
}

TEST_F(PointOverlayDragTest, DragIsHighlightedAndDrawnWhereThePenIs) {
    point.setColor(OFX::OverlayColor(1.0f, 0.0f, 0.0f));
    // The pen lands 5 units off the point, yet the dragged point is drawn at the pen itself, (300,
    // 200).
    ASSERT_TRUE(point.penDown(OverlayHarness::pen(105.0, 95.0)));
    ASSERT_TRUE(point.penMotion(OverlayHarness::pen(300.0, 200.0)));
    const std::vector<std::string> calls = describeCalls(OverlayHarness::draw(point));
    // While dragged, the red colour is replaced by a highlight; calls[3] is the cross's first arm,
    // 15 units either side of the pen.
    EXPECT_EQ(calls[0], "colour 1.00 0.40 0.20 1.00");
    EXPECT_EQ(calls[3], segment(285.0, 200.0, 315.0, 200.0));

    ASSERT_TRUE(point.penUp(OverlayHarness::pen(300.0, 200.0)));
    // After release the set colour returns.
    EXPECT_EQ(describeCalls(OverlayHarness::draw(point))[0], "colour 1.00 0.00 0.00 1.00");
}

// With centered coordinates the frame centre is (0, 0). The centre jumps to
// the pen, and after the edit block closes the last position is written
// once more.
TEST_F(PointOverlayDragTest, DragWritesThePenPositionAndOnceMoreAfterTheBlock) {
    point.setCoordSystem(CoordSystem::centered);
    // The uv point minus 0.5 on each axis keeps frame (100, 100) in centered coordinates.
    harness.setValue("position", {100.0 / 1920.0 - 0.5, 100.0 / 1080.0 - 0.5});
    ASSERT_TRUE(point.penDown(OverlayHarness::pen(110.0, 90.0)));
    // Moving to the frame centre writes (0, 0); the release far away at (5000, -20) writes no new
    // position, only the last motion's position again.
    ASSERT_TRUE(point.penMotion(OverlayHarness::pen(960.0, 540.0)));
    ASSERT_TRUE(point.penUp(OverlayHarness::pen(5000.0, -20.0)));
    EXPECT_FALSE(point.isDragging());

    const std::vector<OverlayHarness::Write>& writes = harness.writes();
    ASSERT_EQ(writes.size(), 2u);
    for (const OverlayHarness::Write& write : writes) {
        EXPECT_EQ(write.param, "position");
        EXPECT_NEAR(write.value[0], 0.0, 1e-12);
        EXPECT_NEAR(write.value[1], 0.0, 1e-12);
    }
    // The first write falls inside the open block, the second after it has closed.
    EXPECT_EQ(writes[0].openEdits, 1);
    EXPECT_EQ(writes[1].openEdits, 0);
    ASSERT_EQ(harness.editMarks().size(), 2u);
    EXPECT_FALSE(harness.editMarks()[1].begin);
    // A second release with no drag is refused.
    EXPECT_FALSE(point.penUp(OverlayHarness::pen(0.0, 0.0)));
}

TEST_F(PointOverlayDragTest, TurningInvisibleEndsTheDragWithoutWritingAndClosesTheBlock) {
    point.setVisibleWhen("show");
    ASSERT_TRUE(point.penDown(OverlayHarness::pen(100.0, 100.0)));
    // Hiding the point mid-drag makes the next motion refuse, end the drag, write nothing and
    // close the block; the hidden point draws nothing.
    harness.setValue("show", {0.0});
    EXPECT_FALSE(point.penMotion(OverlayHarness::pen(500.0, 500.0)));
    EXPECT_FALSE(point.isDragging());
    EXPECT_TRUE(harness.writes().empty());
    ASSERT_EQ(harness.editMarks().size(), 2u);
    EXPECT_FALSE(harness.editMarks()[1].begin);
    EXPECT_TRUE(OverlayHarness::draw(point).empty());
}

TEST(PointOverlayTest, WithoutItsParameterItSitsAtTheFrameCentreAndRefusesThePen) {
    // A one-value parameter cannot hold a position.
    OverlayHarness harness({{"position", kOfxParamTypeDouble, {0.0}}});
    OFX::PointOverlay point(harness.effect(), "position", Style::Dot);
    // So the dot is drawn at the frame centre with its 6-pixel ring but refuses the pen.
    EXPECT_EQ(describeShapes(OverlayHarness::draw(point)),
              std::vector<std::string>{circle(960.0, 540.0, 6, {1, 1})});
    EXPECT_FALSE(point.penDown(OverlayHarness::pen(960.0, 540.0)));
    // Without an effect the pen is refused too.
    OFX::PointOverlay orphan(nullptr, "position", Style::Dot);
    EXPECT_FALSE(orphan.penDown(OverlayHarness::pen(960.0, 540.0)));
}

TEST(PointOverlayTest, APositionThatIsNotANumberDrawsNoShapeAndTakesNoPen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN x leaves no shape drawn, and the pen is refused even at the frame centre.
    OverlayHarness harness({{"position", kOfxParamTypeDouble2D, {nan, 0.5}}});
    OFX::PointOverlay point(harness.effect(), "position", Style::Crosshair);
    point.setLabel("P");
    EXPECT_TRUE(describeShapes(OverlayHarness::draw(point)).empty());
    EXPECT_FALSE(point.penDown(OverlayHarness::pen(960.0, 540.0)));
}

TEST(PointOverlayTest, WithoutTheDrawSuiteNothingIsDrawnButThePenStillWorks) {
    ofxhost::HostOptions options;
    // Version 1 of the draw suite is withheld.
    options.withheldSuites.insert({kOfxDrawSuite, 1});
    OverlayHarness harness({{"position", kOfxParamTypeDouble2D, {0.5, 0.5}}}, options);
    OFX::PointOverlay point(harness.effect(), "position", Style::Crosshair);
    EXPECT_TRUE(OverlayHarness::draw(point).empty());
    EXPECT_TRUE(point.penDown(OverlayHarness::pen(960.0, 540.0)));
    // Pen-down at the centre and a move to frame (0, 0) writes uv (0, 0).
    EXPECT_TRUE(point.penMotion(OverlayHarness::pen(0.0, 0.0)));
    EXPECT_EQ(harness.value("position"), (std::vector<double>{0.0, 0.0}));
}

// A point with an arrow: 0 degrees with the fixed magnitude 0.1 puts the tip
// 108 units right of the point.
class PointWithArrowTest : public PointOverlayDragTest {
  protected:
    PointWithArrowTest() {
        // The position moves to the frame centre; the arrow uses angle as its direction and
        // position as its centre, with no magnitude parameter and a fixed 0.1 of the 1080 frame
        // height.
        harness.setValue("position", {0.5, 0.5});
        auto arrow =
            std::make_unique<OFX::VectorOverlay>(harness.effect(), "angle", "position", "", 0.1f);
        // From here on the point owns the arrow.
        point.setVectorChild(std::move(arrow));
    }
};

TEST_F(PointWithArrowTest, TheArrowIsDrawnAfterThePointAndTakesThePenAtItsTip) {
    const std::vector<std::string> shapes = describeShapes(OverlayHarness::draw(point));
    // Three crosshair shapes come first, then the arrow's shaft, two barbs and centre ring: seven
    // in all, with the shaft at index 3.
    ASSERT_EQ(shapes.size(), 7u);
    EXPECT_EQ(shapes[3], segment(960.0, 540.0, 1068.0, 540.0));

    // The tip goes to the arrow: the point's own state stays Idle while isDragging reports the
    // child's drag.
    ASSERT_TRUE(point.penDown(OverlayHarness::pen(1068.0, 540.0)));
    EXPECT_EQ(point.state(), OFX::OverlayState::Idle);
    EXPECT_TRUE(point.isDragging());
    // The pen 160 units up in y from the centre gives 90 degrees; the position is untouched.
    ASSERT_TRUE(point.penMotion(OverlayHarness::pen(960.0, 700.0)));
    EXPECT_NEAR(harness.value("angle")[0], 90.0, 1e-9);
    EXPECT_EQ(harness.value("position"), (std::vector<double>{0.5, 0.5}));
    ASSERT_TRUE(point.penUp(OverlayHarness::pen(960.0, 700.0)));
    EXPECT_FALSE(point.isDragging());
    ASSERT_EQ(harness.editMarks().size(), 2u);
    // The block is named by the arrow, not by the point.
    EXPECT_EQ(harness.editMarks()[0].label, "Drag vector");
    EXPECT_FALSE(harness.editMarks()[1].begin);

    // Away from the tip, the point itself is dragged.
    ASSERT_TRUE(point.penDown(OverlayHarness::pen(962.0, 538.0)));
    EXPECT_EQ(point.state(), OFX::OverlayState::Dragging);
    EXPECT_EQ(harness.editMarks().back().label, "Drag position");
}

TEST_F(PointWithArrowTest, AHiddenPointHidesItsArrowAndKeepsThePenFromIt) {
    point.setVisibleWhen("show");
    harness.setValue("show", {0.0});
    EXPECT_TRUE(OverlayHarness::draw(point).empty());
    // A hidden point neither draws the arrow nor passes the pen to it, and it opens no block.
    EXPECT_FALSE(point.penDown(OverlayHarness::pen(1068.0, 540.0)));
    EXPECT_TRUE(harness.editMarks().empty());
}

TEST_F(PointWithArrowTest, CancellingEndsTheArrowsDragAndClosesItsBlock) {
    ASSERT_TRUE(point.penDown(OverlayHarness::pen(1068.0, 540.0)));
    // Cancelling reaches the child's drag and closes its block; later motion is refused.
    point.cancelDrag();
    EXPECT_FALSE(point.isDragging());
    ASSERT_EQ(harness.editMarks().size(), 2u);
    EXPECT_FALSE(harness.editMarks()[1].begin);
    EXPECT_FALSE(point.penMotion(OverlayHarness::pen(960.0, 700.0)));
}

}  // namespace
