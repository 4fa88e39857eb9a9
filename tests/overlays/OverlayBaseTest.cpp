// What every control shares: coordinate systems, frame size, visibility,
// state colours, colour texts, hit tests and the fail-soft parameter access.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "OverlayHarness.h"
#include "ofx/api/ofx_param.h"
#include "overlays/OverlayBase.h"
#include "overlays/OverlayColor.h"

namespace {

using CoordSystem = XMLEffectDefinition::OverlayCoordSystem;

// A control that draws nothing, so that the shared operations can be seen.
class ProbeOverlay : public OFX::OverlayBase {
  public:
    using OverlayBase::OverlayBase;
    // Every pen handler reports the event as unhandled and draw does nothing, so only the base
    // class behaviour is exercised.
    void draw(OfxDrawContextHandle, const OFX::DrawArgs&) override {}
    bool penMotion(const OFX::PenArgs&) override { return false; }
    bool penDown(const OFX::PenArgs&) override { return false; }
    bool penUp(const OFX::PenArgs&) override { return false; }

    // Opens a drag labelled Probe; the state colour test uses it to switch the control into its
    // dragged look.
    void startDrag() { beginDrag("Probe"); }
    // Resolves the parameter by name into _position through ensureParam; when the effect declares
    // no such parameter the result is null, as the missing-parameter test asserts.
    OFX::Double2DParam* position() {
        ensureParam(_position, "position");
        return _position;
    }

  private:
    OFX::Double2DParam* _position = nullptr;
};

// One row of the mapping table: a coordinate system, a parameter value in that system, and the
// pixel it must land on in a 1920 x 1080 frame.
struct MappingCase {
    CoordSystem system;
    double paramX, paramY;
    double frameX, frameY;
};

// Lets gtest name a failing row by its system number and parameter value instead of dumping raw
// bytes.
void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << static_cast<int>(c.system) << " (" << c.paramX << ", " << c.paramY << ")";
}

class CoordinateMappingTest : public testing::TestWithParam<MappingCase> {};

// A 1920 x 1080 frame: the parameter value is drawn at the frame position,
// and a pen there writes the value back.
TEST_P(CoordinateMappingTest, ParameterValuesMapToFramePositionsAndBack) {
    const MappingCase& c = GetParam();
    OverlayHarness harness({{"position", kOfxParamTypeDouble2D, {c.paramX, c.paramY}}});
    ProbeOverlay overlay(harness.effect());
    overlay.setCoordSystem(c.system);
    // Reads the frame size from the source clip first; the expected pixels assume the harness
    // default of 1920 x 1080.
    overlay.updateImageDimensions(0.0);

    const OfxPointD uv = overlay.getParam2D(overlay.position(), 0.0);
    const OfxPointD frame = overlay.normalizedToPixel(uv.x, uv.y);
    EXPECT_NEAR(frame.x, c.frameX, 1e-9);
    EXPECT_NEAR(frame.y, c.frameY, 1e-9);

    // The value is overwritten first, so the checks below pass only if setParam2D really wrote the
    // mapped-back value.
    harness.setValue("position", {9.0, 9.0});
    const OfxPointD back = overlay.pixelToNormalized(c.frameX, c.frameY);
    overlay.setParam2D(overlay.position(), 0.0, back.x, back.y);
    const std::vector<double> written = harness.value("position");
    EXPECT_NEAR(written[0], c.paramX, 1e-9);
    EXPECT_NEAR(written[1], c.paramY, 1e-9);
}

// The rows fit these sums: centered_aspect offsets both axes from the centre by the height, so
// (0.5, 0.25) gives 960 + 0.5 * 1080 = 1500 and 540 + 0.25 * 1080 = 810; centered uses each side,
// so (-0.5, 0.5) gives 960 - 960 = 0 and 540 + 540 = 1080; uv starts at the corner, 0.25 * 1920 =
// 480 and 0.75 * 1080 = 810.
INSTANTIATE_TEST_SUITE_P(
    Systems, CoordinateMappingTest,
    testing::Values(MappingCase{CoordSystem::centered_aspect, 0.5, 0.25, 1500.0, 810.0},
                    MappingCase{CoordSystem::centered_aspect, 0.0, 0.0, 960.0, 540.0},
                    MappingCase{CoordSystem::centered, 0.0, 0.0, 960.0, 540.0},
                    MappingCase{CoordSystem::centered, -0.5, 0.5, 0.0, 1080.0},
                    MappingCase{CoordSystem::uv, 0.25, 0.75, 480.0, 810.0}));

TEST(OverlayBaseTest, MissingPositionParameterIsTheFrameCentreInEverySystem) {
    OverlayHarness harness({});
    for (CoordSystem system :
         {CoordSystem::uv, CoordSystem::centered, CoordSystem::centered_aspect}) {
        ProbeOverlay overlay(harness.effect());
        overlay.setCoordSystem(system);
        // ASSERT rather than EXPECT, because the reads below test the fallback only if the lookup
        // really failed.
        ASSERT_EQ(overlay.position(), nullptr);
        // With a null parameter getParam2D returns (0.5, 0.5) in every system.
        const OfxPointD uv = overlay.getParam2D(overlay.position(), 0.0);
        EXPECT_EQ(uv.x, 0.5);
        EXPECT_EQ(uv.y, 0.5);
        // Writing without a parameter changes nothing and does not throw.
        overlay.setParam2D(overlay.position(), 0.0, 0.1, 0.1);
    }
    // None of the three systems let a write reach the host.
    EXPECT_TRUE(harness.writes().empty());
}

TEST(OverlayBaseTest, FrameSizeFollowsTheSourceClipAndKeepsTheLastGoodOne) {
    OverlayHarness harness({});
    ProbeOverlay overlay(harness.effect());
    // Before any update the size is the 1920 x 1080 default.
    EXPECT_EQ(overlay.imageWidth(), 1920.0);
    EXPECT_EQ(overlay.imageHeight(), 1080.0);

    // Only the size counts, not where the region starts.
    harness.source().setRegionOfDefinition({100.0, 50.0, 1100.0, 550.0});
    // Only the extent counts: 1100 - 100 = 1000 wide and 550 - 50 = 500 high.
    overlay.updateImageDimensions(0.0);
    EXPECT_EQ(overlay.imageWidth(), 1000.0);
    EXPECT_EQ(overlay.imageHeight(), 500.0);

    // A disconnected clip keeps the last size.
    harness.source().properties().setInt(kOfxImageClipPropConnected, 0);
    harness.source().setRegionOfDefinition({0.0, 0.0, 10.0, 10.0});
    // The 10 x 10 region is ignored because the clip reports itself disconnected.
    overlay.updateImageDimensions(0.0);
    EXPECT_EQ(overlay.imageWidth(), 1000.0);

    // Sides that are empty or not finite take the defaults.
    harness.source().properties().setInt(kOfxImageClipPropConnected, 1);
    const double infinity = std::numeric_limits<double>::infinity();
    // The width is infinite and the height zero; both go back to 1920 x 1080, not to the last good
    // 1000 x 500.
    harness.source().setRegionOfDefinition({0.0, 0.0, infinity, 0.0});
    overlay.updateImageDimensions(0.0);
    EXPECT_EQ(overlay.imageWidth(), 1920.0);
    EXPECT_EQ(overlay.imageHeight(), 1080.0);

    // Without an effect nothing is read.
    ProbeOverlay alone(nullptr);
    alone.updateImageDimensions(0.0);
    EXPECT_EQ(alone.imageWidth(), 1920.0);
}

TEST(OverlayBaseTest, VisibilityFollowsABooleanParameterAndDefaultsToVisible) {
    OverlayHarness harness(
        {{"show", kOfxParamTypeBoolean, {0.0}}, {"amount", kOfxParamTypeDouble, {0.0}}});
    ProbeOverlay overlay(harness.effect());
    // With no condition set the control is visible, even though show is false.
    EXPECT_TRUE(overlay.isVisible(0.0));
    overlay.setVisibleWhen("show");
    EXPECT_FALSE(overlay.isVisible(0.0));
    harness.setValue("show", {1.0});
    EXPECT_TRUE(overlay.isVisible(0.0));

    // A name that is no boolean parameter counts as visible.
    for (const char* name : {"missing", "amount"}) {
        overlay.setVisibleWhen(name);
        EXPECT_TRUE(overlay.isVisible(0.0)) << name;
    }
    ProbeOverlay alone(nullptr);
    alone.setVisibleWhen("show");
    EXPECT_TRUE(alone.isVisible(0.0));
}

// A base colour and the highlight expected once the control is dragged.
struct ColourCase {
    const char* label;
    OFX::OverlayColor base;
    float r, g, b;  // while dragged
};

TEST(OverlayBaseTest, DraggedControlsAreHighlightedIdleOnesNot) {
    // The dragged values are fixed expectations: white and unset end at the same 0.7 grey, while
    // cyan, red and orange keep their hue with the weaker channels raised.
    const ColourCase cases[] = {
        {"unset", OFX::OverlayColor(), 0.7f, 0.7f, 0.7f},
        {"white", OFX::OverlayColor(1.0f, 1.0f, 1.0f), 0.7f, 0.7f, 0.7f},
        {"cyan", OFX::OverlayColor(0.0f, 1.0f, 1.0f), 0.2f, 1.0f, 1.0f},
        {"red", OFX::OverlayColor(1.0f, 0.0f, 0.0f), 1.0f, 0.4f, 0.2f},
        {"orange", OFX::OverlayColor(1.0f, 0.5f, 0.0f), 1.0f, 0.9f, 0.2f},
    };
    for (const ColourCase& c : cases) {
        ProbeOverlay overlay(nullptr);
        overlay.setColor(c.base);
        float r = 0.0f, g = 0.0f, b = 0.0f;
        overlay.getStateColor(r, g, b);
        // Idle, the state colour is the base when it is set and white otherwise.
        const float expected[3] = {c.base.isSet ? c.base.r : 1.0f, c.base.isSet ? c.base.g : 1.0f,
                                   c.base.isSet ? c.base.b : 1.0f};
        EXPECT_FLOAT_EQ(r, expected[0]) << c.label;
        EXPECT_FLOAT_EQ(g, expected[1]) << c.label;
        EXPECT_FLOAT_EQ(b, expected[2]) << c.label;

        overlay.startDrag();
        overlay.getStateColor(r, g, b);
        EXPECT_NEAR(r, c.r, 1e-6) << c.label;
        EXPECT_NEAR(g, c.g, 1e-6) << c.label;
        EXPECT_NEAR(b, c.b, 1e-6) << c.label;
    }
}

TEST(OverlayBaseTest, HitTestIsASquare) {
    const OfxPointD p{100.0, 100.0};
    // The neighbourhood is a square with inclusive edges: (115, 115) is 15 off on both axes, over
    // 21 in straight distance, yet counts as near, while one unit more on a single axis, at 116 or
    // 84, does not.
    EXPECT_TRUE(OFX::OverlayBase::isNear({114.0, 86.0}, p, 15.0));
    EXPECT_TRUE(OFX::OverlayBase::isNear({115.0, 115.0}, p, 15.0));
    EXPECT_FALSE(OFX::OverlayBase::isNear({116.0, 100.0}, p, 15.0));
    EXPECT_FALSE(OFX::OverlayBase::isNear({100.0, 84.0}, p, 15.0));
}

TEST(OverlayBaseTest, PositionsThatAreNotNumbersAreNotWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only x is NaN, yet the whole write is dropped and the valid 0.5 for y is not written either.
    OverlayHarness harness({{"position", kOfxParamTypeDouble2D, {nan, 0.0}}});
    ProbeOverlay overlay(harness.effect());
    overlay.setParam2D(overlay.position(), 0.0, nan, 0.5);
    EXPECT_TRUE(harness.writes().empty());
}

struct ColorTextCase {
    const char* text;
    float r, g, b;
    bool isSet;
};

TEST(OverlayColorTest, ParsesHexCommaAndNamedColoursStrictly) {
    // Hex is case-insensitive, with 80 giving 128/255; names are too, as Orange shows, and comma
    // values are not clamped, so 2 stays 2. Three-digit hex, stray letters, two components, a
    // non-number, an overflowing 1e999, an unknown name and empty text all give white with isSet
    // false.
    const ColorTextCase cases[] = {
        {"#ff8000", 1.0f, 128.0f / 255.0f, 0.0f, true},
        {"#FF8000", 1.0f, 128.0f / 255.0f, 0.0f, true},
        {"0.5,0.25,2", 0.5f, 0.25f, 2.0f, true},
        {"Orange", 1.0f, 0.5f, 0.0f, true},
        {"grey", 0.5f, 0.5f, 0.5f, true},
        // Anything else is the default: white, not set.
        {"#f80", 1.0f, 1.0f, 1.0f, false},
        {"#ff80zz", 1.0f, 1.0f, 1.0f, false},
        {"0.5,0.2", 1.0f, 1.0f, 1.0f, false},
        {"0.5,x,1", 1.0f, 1.0f, 1.0f, false},
        {"1e999,0,0", 1.0f, 1.0f, 1.0f, false},
        {"chartreuse", 1.0f, 1.0f, 1.0f, false},
        {"", 1.0f, 1.0f, 1.0f, false},
    };
    for (const ColorTextCase& c : cases) {
        const OFX::OverlayColor color = OFX::OverlayColor::parse(c.text);
        EXPECT_FLOAT_EQ(color.r, c.r) << c.text;
        EXPECT_FLOAT_EQ(color.g, c.g) << c.text;
        EXPECT_FLOAT_EQ(color.b, c.b) << c.text;
        EXPECT_EQ(color.isSet, c.isSet) << c.text;
    }
}

}  // namespace
