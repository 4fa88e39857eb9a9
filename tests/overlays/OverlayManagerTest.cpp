// The manager: controls made from definitions, drawing order, pen capture,
// and drags that end however the pen or the focus goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlayHarness.h"
#include "OverlayShapes.h"
#include "ofx/api/ofx_param.h"
#include "overlay/DrawContext.h"
#include "overlays/OverlayManager.h"

namespace {

using OverlayDef = XMLEffectDefinition::OverlayDef;
using OverlayType = XMLEffectDefinition::OverlayType;
using CoordSystem = XMLEffectDefinition::OverlayCoordSystem;

// Fills only type, parameter and style; every other field keeps OverlayDef's defaults.
OverlayDef def(OverlayType type, const std::string& param, const std::string& style = "dot") {
    OverlayDef overlay;
    overlay.type = type;
    overlay.param = param;
    overlay.style = style;
    return overlay;
}

// Both points start at the uv centre, so in a 1920 x 1080 frame they sit on the same pixel (960,
// 540) and overlap.
std::vector<OverlayHarness::ParamSpec> twoPoints() {
    return {{"first", kOfxParamTypeDouble2D, {0.5, 0.5}},
            {"second", kOfxParamTypeDouble2D, {0.5, 0.5}},
            {"angle", kOfxParamTypeDouble, {0.0}},
            {"show", kOfxParamTypeBoolean, {1.0}}};
}

// Draws through the manager as the interact does.
std::vector<std::string> drawShapes(OFX::OverlayManager& manager, bool* drawn = nullptr) {
    // Does what OverlayHarness::draw does, but through the manager, which receives only args
    // carrying the context handle.
    ofxhost::DrawContext context;
    context.setActive(true);
    OFX::DrawArgs args;
    args.context = context.handle();
    const bool result = manager.draw(args);
    if (drawn != nullptr) {
        *drawn = result;
    }
    return describeShapes(context.calls());
}

TEST(OverlayManagerTest, MakesOneControlPerDefinitionWithItsLookInOrder) {
    OverlayHarness harness(twoPoints());
    OverlayDef first = def(OverlayType::point, "first");
    first.color = {1.0f, 0.0f, 0.0f, true};
    first.label = "One";
    OverlayDef arrow = def(OverlayType::vector, "");
    arrow.direction = "angle";
    // This vector's direction names a Double2D; the shape count below shows that it adds nothing,
    // and neither does the radius child on angle.
    OverlayDef ignored = def(OverlayType::vector, "");
    ignored.direction = "first";
    first.children = {def(OverlayType::radius, "angle"), arrow, ignored};
    OverlayDef second = def(OverlayType::point, "second", "cross");
    second.visibleWhen = "show";
    const std::vector<OverlayDef> defs = {first, def(OverlayType::qualifier, "first"), second};

    OFX::OverlayManager manager(harness.effect(), defs, CoordSystem::uv);
    // Three definitions give two controls, because the qualifier yields none.
    EXPECT_EQ(manager.size(), 2u) << "the qualifier makes no control";
    bool drawn = false;
    const std::vector<std::string> shapes = drawShapes(manager, &drawn);
    EXPECT_TRUE(drawn);
    // The dot, its label, its first arrow (shaft, two barbs, centre), then
    // the cross.
    ASSERT_EQ(shapes.size(), 8u);
    // The dot sits at the centre with radius 6, its label 22.5 pixels above at y 517.5, and an
    // angle of 0 sends the arrow shaft along +x to 1068.
    EXPECT_EQ(shapes[0], circle(960, 540, 6, {1, 1}));
    EXPECT_EQ(shapes[1], label("One", 960, 517.5));
    EXPECT_EQ(shapes[2], segment(960, 540, 1068, 540));
    // shapes[6] and shapes[7] are the cross; this is its horizontal arm, 15 pixels either side of
    // 960.
    EXPECT_EQ(shapes[6], segment(945, 540, 975, 540));

    harness.setValue("show", {0.0});
    // Hiding second removes its two cross segments: 8 - 2 = 6.
    EXPECT_EQ(drawShapes(manager).size(), 6u);
}

TEST(OverlayManagerTest, TheControlDeclaredLastTakesThePenAndKeepsIt) {
    OverlayHarness harness(twoPoints());
    OFX::OverlayManager manager(
        harness.effect(), {def(OverlayType::point, "first"), def(OverlayType::point, "second")},
        CoordSystem::uv);
    // Both points lie under (960, 540), and the one declared later, second, wins the pen-down.
    ASSERT_TRUE(manager.penDown(OverlayHarness::pen(960.0, 540.0)));
    // Motion to (480, 270) gives 480 / 1920 = 0.25 and 270 / 1080 = 0.25 in uv.
    ASSERT_TRUE(manager.penMotion(OverlayHarness::pen(480.0, 270.0)));
    ASSERT_TRUE(manager.penUp(OverlayHarness::pen(480.0, 270.0)));
    EXPECT_EQ(harness.value("first"), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(harness.value("second"), (std::vector<double>{0.25, 0.25}));
    // One begin mark and one end mark, labelled with the captured parameter's name.
    ASSERT_EQ(harness.editMarks().size(), 2u);
    EXPECT_EQ(harness.editMarks()[0].label, "Drag second");

    // A pen-down nobody takes leaves motion and release unhandled.
    EXPECT_FALSE(manager.penDown(OverlayHarness::pen(10.0, 10.0)));
    EXPECT_FALSE(manager.penMotion(OverlayHarness::pen(20.0, 20.0)));
    EXPECT_FALSE(manager.penUp(OverlayHarness::pen(20.0, 20.0)));
    // The count is unchanged from the drag: an uncaptured pen writes nothing.
    EXPECT_EQ(harness.writes().size(), 2u);
}

// However a drag ends, its edit block is closed: by the release, by the
// control turning invisible, by a lost focus, or by a new pen-down whose
// release came before it.
TEST(OverlayManagerTest, EveryDragClosesItsEditBlock) {
    OverlayHarness harness(twoPoints());
    OverlayDef point = def(OverlayType::point, "first");
    point.visibleWhen = "show";
    OFX::OverlayManager manager(harness.effect(), {point, def(OverlayType::point, "second")},
                                CoordSystem::uv);
    // Moves second to (0.1, 0.1), pixel (192, 108), and puts first back on the centre, so a
    // pen-down at (960, 540) captures first.
    const auto grabFirst = [&] {
        harness.setValue("second", {0.1, 0.1});
        harness.setValue("first", {0.5, 0.5});
        return manager.penDown(OverlayHarness::pen(960.0, 540.0));
    };

    ASSERT_TRUE(grabFirst());
    // Losing focus ends the drag and reports it; afterwards motion goes unhandled, and a second
    // loseFocus finds nothing to end.
    EXPECT_TRUE(manager.loseFocus());
    EXPECT_FALSE(manager.penMotion(OverlayHarness::pen(100.0, 100.0)));
    EXPECT_FALSE(manager.loseFocus());

    ASSERT_TRUE(grabFirst());
    // Hiding first mid-drag ends it, so neither the motion nor the release is handled.
    harness.setValue("show", {0.0});
    EXPECT_FALSE(manager.penMotion(OverlayHarness::pen(100.0, 100.0)));
    EXPECT_FALSE(manager.penUp(OverlayHarness::pen(100.0, 100.0)));
    harness.setValue("show", {1.0});

    ASSERT_TRUE(grabFirst());
    // This pen-down lands on second while first's drag is still open without a release, so first's
    // block is closed and second's opened.
    ASSERT_TRUE(manager.penDown(OverlayHarness::pen(192.0, 108.0)));
    ASSERT_TRUE(manager.penUp(OverlayHarness::pen(192.0, 108.0)));

    const std::vector<ofxhost::ParamSet::EditMark>& marks = harness.editMarks();
    // Four drags give four pairs, ended by focus, hiding, the new pen-down and the release, so the
    // marks alternate and every even index is a begin.
    ASSERT_EQ(marks.size(), 8u);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].begin, i % 2 == 0) << i;
    }
    // Index 6 is the begin of the last drag, the one on second.
    EXPECT_EQ(marks[6].label, "Drag second");
    // Only second's release wrote a value, because first never moved before each of its drags
    // ended.
    EXPECT_TRUE(harness.writes().size() == 1u && harness.writes()[0].param == "second");
}

TEST(OverlayManagerTest, NothingIsDrawnWithoutTheDrawSuiteOrWithoutControls) {
    ofxhost::HostOptions noDrawSuite;
    // The host withholds version 1 of the draw suite.
    noDrawSuite.withheldSuites.insert({kOfxDrawSuite, 1});
    OverlayHarness harness(twoPoints(), noDrawSuite);
    OFX::OverlayManager manager(harness.effect(), {def(OverlayType::point, "first")},
                                CoordSystem::uv);
    bool drawn = true;
    EXPECT_TRUE(drawShapes(manager, &drawn).empty());
    // Without the suite nothing is drawn and draw reports false, yet pen input is still handled.
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(manager.penDown(OverlayHarness::pen(960.0, 540.0)));

    OverlayHarness complete(twoPoints());
    OFX::OverlayManager qualifiersOnly(complete.effect(), {def(OverlayType::qualifier, "first")},
                                       CoordSystem::uv);
    drawShapes(qualifiersOnly, &drawn);
    // A manager with no controls also reports that nothing was drawn.
    EXPECT_FALSE(drawn);
}

}  // namespace
