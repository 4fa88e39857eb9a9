// The Overlay Test effect's clips and parameters as a host sees them after
// describe in context.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "DescribeRun.h"

namespace {

using nlohmann::json;

// Fixture that describes the overlay_test bundle once per test suite and shares the result through
// a static pointer. The parameterised fixtures below derive from it, so they inherit both the
// static `run` and this setup. GoogleTest calls SetUpTestSuite once for each test suite it runs,
// so each of those suites describes the bundle again into the same pointer.
class OverlayTestContextTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The DescribeRun holds the exit code, the error text, the parsed output and the log that
        // the tests below read. It is kept whole so that every check reads one describe.
        run = std::make_unique<DescribeRun>(describeBundle("overlay_test"));
    }
    // Resetting here frees the result when the suite ends, instead of leaving it until static
    // destruction after the test run.
    static void TearDownTestSuite() { run.reset(); }

    // A fatal assertion in SetUp skips the test body. A describe that failed therefore reports its
    // errors once per test, and no test reads fields of a failed run.
    void SetUp() override { ASSERT_EQ(run->exitCode, 0) << run->errors; }

    // Shared by every test of the suite and of the derived suites. It is null until SetUpTestSuite
    // runs.
    static std::unique_ptr<DescribeRun> run;
};

// The out-of-class definition that the static member needs; it starts empty.
std::unique_ptr<DescribeRun> OverlayTestContextTest::run;

// Both clips must take RGBA only, accept tiles, be required and not be masks.
TEST_F(OverlayTestContextTest, DeclaresARequiredSourceAndTheOutput) {
    // The comparison is on an ordered vector, so Source must be declared before Output.
    EXPECT_EQ(run->clipNames(), (std::vector<std::string>{"Source", "Output"}));
    for (const char* name : {"Source", "Output"}) {
        const json& clip = run->clip(name);
        // Every property value is an array, so even a single setting is compared against a
        // one-element json array such as ["OfxImageComponentRGBA"].
        EXPECT_EQ(clip["OfxImageEffectPropSupportedComponents"], json({"OfxImageComponentRGBA"}))
            << name;
        EXPECT_EQ(clip["OfxImageEffectPropSupportsTiles"], json({1})) << name;
        EXPECT_EQ(clip["OfxImageClipPropOptional"], json({0})) << name;
        EXPECT_EQ(clip["OfxImageClipPropIsMask"], json({0})) << name;
    }
    // Temporal access is checked on Source only: the effect reads only the current frame of its
    // input.
    EXPECT_EQ(run->clip("Source")["OfxImageEffectPropTemporalClipAccess"], json({0}));
}

TEST_F(OverlayTestContextTest, DefinesThePanelTopToBottom) {
    // The full list in declaration order. The page comes first, then the presets section with its
    // group, then the effect's own parameters, then the Main and PointStyles groups, and last the
    // Global Blend group with its child. Adding, removing or moving any parameter changes this
    // list.
    const std::vector<std::string> expected = {
        "Controls",    "presetsHelp",     "factory_preset_list",
        "preset_list", "delete_preset",   "preset_name",
        "save_preset", "tutorialsButton", "center",
        "direction",   "strength",        "point_crosshair",
        "point_cross", "point_diamond",   "point_axis",
        "point_dot",   "point_sun",       "radius",
        "color",       "opacity",         "scale",
        "Main",        "PointStyles",     "Global Blend",
        "Blend",
    };
    // paramNames() is compared as a whole, so a missing, extra or reordered name fails the test.
    EXPECT_EQ(run->paramNames(), expected);
}

// Covers every parameter, including pages and groups: the short and long labels must both equal
// OfxPropLabel as full property arrays.
TEST_F(OverlayTestContextTest, LabelsAreTheSameInEveryLength) {
    for (const std::string& name : run->paramNames()) {
        const json& param = run->param(name);
        EXPECT_EQ(param["OfxPropShortLabel"], param["OfxPropLabel"]) << name;
        EXPECT_EQ(param["OfxPropLongLabel"], param["OfxPropLabel"]) << name;
    }
}

// Kind, label, hint and parent of one parameter.
struct Placement {
    // The parameter's name, used to look it up and, through PrintTo, to name the failing case.
    const char* name;
    // The OfxParamType string expected in the entry's "type" field, which is kept apart from its
    // properties.
    const char* type;
    // The expected OfxPropLabel, wrapped into a one-element array when compared.
    const char* label;
    // The expected OfxParamPropHint, the tooltip text.
    const char* hint;
    // The name of the enclosing group; it is empty for a parameter at the top level, such as the
    // presetsHelp and Global Blend groups.
    const char* parent;
};

// GoogleTest finds this overload by argument-dependent lookup. It prints only the name when
// reporting a failing value, instead of the raw bytes of the struct.
void PrintTo(const Placement& placement, std::ostream* os) {
    *os << placement.name;
}

// Parameterised variant of the shared-describe fixture, so each Placement is checked against the
// same kind of DescribeRun.
class OverlayTestPlacementTest : public OverlayTestContextTest,
                                 public testing::WithParamInterface<Placement> {};

TEST_P(OverlayTestPlacementTest, HasItsKindLabelHintAndParent) {
    const Placement& expected = GetParam();
    // The kind comes from paramEntry, the parameter's record, and not from its property set, which
    // holds the remaining fields.
    EXPECT_EQ(run->paramEntry(expected.name)["type"], expected.type);
    const json& param = run->param(expected.name);
    // Label, hint and parent are each compared as a one-element array, so a second value would
    // also fail.
    EXPECT_EQ(param["OfxPropLabel"], json({expected.label}));
    EXPECT_EQ(param["OfxParamPropHint"], json({expected.hint}));
    EXPECT_EQ(param["OfxParamPropParent"], json({expected.parent}));
}

// The preset section: a closed top-level group holding two choice lists, a string field and three
// push buttons.
INSTANTIATE_TEST_SUITE_P(
    PresetSection, OverlayTestPlacementTest,
    testing::Values(Placement{"presetsHelp", "OfxParamTypeGroup", "Presets & Help",
                              "Save and load effect presets, access documentation", ""},
                    Placement{"factory_preset_list", "OfxParamTypeChoice", "Factory Presets",
                              "Select a factory preset to apply it immediately", "presetsHelp"},
                    Placement{"preset_list", "OfxParamTypeChoice", "My Presets",
                              "Select a user preset to apply it immediately", "presetsHelp"},
                    Placement{"delete_preset", "OfxParamTypePushButton", "Delete",
                              "Delete the selected preset", "presetsHelp"},
                    Placement{"preset_name", "OfxParamTypeString", "Save As",
                              "Enter name for new preset (e.g., frosted_glass)", "presetsHelp"},
                    Placement{"save_preset", "OfxParamTypePushButton", "Save",
                              "Save current parameters with the given name", "presetsHelp"},
                    Placement{"tutorialsButton", "OfxParamTypePushButton",
                              "Tutorials & Documentation",
                              "View tutorials, guides, and documentation for this effect",
                              "presetsHelp"}));

// The parameters from the effect's definition. The point styles sit under PointStyles and all the
// others under Main.
INSTANTIATE_TEST_SUITE_P(
    Definition, OverlayTestPlacementTest,
    testing::Values(
        Placement{"center", "OfxParamTypeDouble2D", "Center Position",
                  "Drag the target overlay to move the circle center", "Main"},
        Placement{"direction", "OfxParamTypeDouble", "Direction", "Vector direction in degrees",
                  "Main"},
        Placement{"strength", "OfxParamTypeDouble", "Strength", "Vector magnitude", "Main"},
        Placement{"point_crosshair", "OfxParamTypeDouble2D", "Crosshair Point",
                  "Default crosshair style - cross with circle", "PointStyles"},
        Placement{"point_cross", "OfxParamTypeDouble2D", "Cross Point",
                  "Simple cross style - no circle", "PointStyles"},
        Placement{"point_diamond", "OfxParamTypeDouble2D", "Diamond Point", "Diamond shape style",
                  "PointStyles"},
        Placement{"point_axis", "OfxParamTypeDouble2D", "Axis Point",
                  "Axis style - lines extend to frame edges", "PointStyles"},
        Placement{"point_dot", "OfxParamTypeDouble2D", "Dot Point", "Small dot style",
                  "PointStyles"},
        Placement{"point_sun", "OfxParamTypeDouble2D", "Sun Point",
                  "Light source style - circle with radiating rays", "PointStyles"},
        Placement{"radius", "OfxParamTypeDouble", "Radius",
                  "Size of the circle - drag circle edge to resize", "Main"},
        Placement{"color", "OfxParamTypeRGB", "Circle Color", "Color of the circle", "Main"},
        Placement{"opacity", "OfxParamTypeDouble", "Opacity",
                  "Circle opacity - drag vertical slider", "Main"},
        Placement{"scale", "OfxParamTypeDouble2D", "Scale", "Scale rectangle - drag corners/edges",
                  "Main"}));

// The blend section: a top-level group named and labelled "Global Blend" that holds one slider
// named "Blend".
INSTANTIATE_TEST_SUITE_P(
    GlobalBlend, OverlayTestPlacementTest,
    testing::Values(Placement{"Global Blend", "OfxParamTypeGroup", "Global Blend",
                              "Blend the effect with the original image", ""},
                    Placement{"Blend", "OfxParamTypeDouble", "Blend",
                              "Amount of effect to apply (0.0 = original image, 1.0 = full effect)",
                              "Global Blend"}));

// At describe time each preset list holds a single placeholder option and defaults to index 0, the
// placeholder. The presets test shows that an instance fills these lists from the preset folders
// instead.
TEST_F(OverlayTestContextTest, PresetListsHoldOnlyTheirPlaceholders) {
    EXPECT_EQ(run->param("factory_preset_list")["OfxParamPropChoiceOption"],
              json({"(no factory presets)"}));
    EXPECT_EQ(run->param("preset_list")["OfxParamPropChoiceOption"], json({"(no presets found)"}));
    for (const char* name : {"factory_preset_list", "preset_list"}) {
        EXPECT_EQ(run->param(name)["OfxParamPropDefault"], json({0})) << name;
    }
    EXPECT_EQ(run->param("preset_name")["OfxParamPropDefault"], json({""}));
    // Of the groups, only the preset section starts closed; the test on groups below expects the
    // others open.
    EXPECT_EQ(run->param("presetsHelp")["OfxParamPropGroupOpen"], json({0}));
}

// The numbers of a one-dimensional double parameter.
struct DoubleSettings {
    // The name of the parameter to look up.
    const char* name;
    // The expected default.
    double value;
    // The lower bound, expected both as the hard minimum and as the display minimum.
    double min;
    // The upper bound, expected both as the hard maximum and as the display maximum.
    double max;
    // The step that the host's slider uses.
    double increment;
};

void PrintTo(const DoubleSettings& settings, std::ostream* os) {
    *os << settings.name;
}

class OverlayTestDoubleTest : public OverlayTestContextTest,
                              public testing::WithParamInterface<DoubleSettings> {};

// The hard range and the display range must be the same, so a host slider can reach every allowed
// value and no value beyond it.
TEST_P(OverlayTestDoubleTest, HasItsRangeDefaultAndIncrement) {
    const DoubleSettings& expected = GetParam();
    const json& param = run->param(expected.name);
    EXPECT_EQ(param["OfxParamPropDefault"], json({expected.value}));
    EXPECT_EQ(param["OfxParamPropMin"], json({expected.min}));
    EXPECT_EQ(param["OfxParamPropMax"], json({expected.max}));
    EXPECT_EQ(param["OfxParamPropDisplayMin"], json({expected.min}));
    EXPECT_EQ(param["OfxParamPropDisplayMax"], json({expected.max}));
    EXPECT_EQ(param["OfxParamPropIncrement"], json({expected.increment}));
}

// Direction runs in degrees from 0 to 360. Strength and radius share one range and default. Blend
// alone steps by 0.01.
INSTANTIATE_TEST_SUITE_P(Sliders, OverlayTestDoubleTest,
                         testing::Values(DoubleSettings{"direction", 45.0, 0.0, 360.0, 0.1},
                                         DoubleSettings{"strength", 0.15, 0.01, 5.0, 0.1},
                                         DoubleSettings{"radius", 0.15, 0.01, 5.0, 0.1},
                                         DoubleSettings{"opacity", 0.5, 0.0, 1.0, 0.1},
                                         DoubleSettings{"Blend", 1.0, 0.0, 1.0, 0.01}));

// The numbers of a position parameter.
struct PointSettings {
    // The name of the parameter to look up.
    const char* name;
    // The whole default array, compared as it is rather than wrapped, because a pair is already a
    // two-element array.
    json value;
    // The per-component minimum, expected for both the hard and the display range.
    json min;
    // The per-component maximum, expected for both the hard and the display range.
    json max;
};

void PrintTo(const PointSettings& settings, std::ostream* os) {
    *os << settings.name;
}

class OverlayTestPointTest : public OverlayTestContextTest,
                             public testing::WithParamInterface<PointSettings> {};

// Positions are the effect's own coordinates: hosts must hand them over as
// written, so they are plain values with a canonical (unconverted) default.
TEST_P(OverlayTestPointTest, IsAPlainPairWithAnUnconvertedDefault) {
    // Each position is checked for its double type, its default coordinate system, its default and
    // both ranges.
    const PointSettings& expected = GetParam();
    const json& param = run->param(expected.name);
    // A plain double type means a host must not rescale the value by frame size, as it would for a
    // spatial type.
    EXPECT_EQ(param["OfxParamPropDoubleType"], json({"OfxParamDoubleTypePlain"}));
    EXPECT_EQ(param["OfxParamPropDefaultCoordinateSystem"],
              json({"OfxParamCoordinatesCanonical"}));
    // The default is taken as written in canonical coordinates. For example, point_crosshair must
    // read exactly [-0.5, 0.3].
    EXPECT_EQ(param["OfxParamPropDefault"], expected.value);
    EXPECT_EQ(param["OfxParamPropMin"], expected.min);
    EXPECT_EQ(param["OfxParamPropMax"], expected.max);
    EXPECT_EQ(param["OfxParamPropDisplayMin"], expected.min);
    EXPECT_EQ(param["OfxParamPropDisplayMax"], expected.max);
}

// x may run from -1 to 1 and y from -0.5 to 0.5. All positions except scale share this range; the
// presets test clamps a center of (5, -5) to (1, -0.5) with it.
const json kFrameMin = {-1.0, -0.5};
const json kFrameMax = {1.0, 0.5};

// Scale is the only pair with its own range, each component lying between 0.01 and 1, and its
// default is 0.2 on both axes.
INSTANTIATE_TEST_SUITE_P(
    Positions, OverlayTestPointTest,
    testing::Values(PointSettings{"center", {0.0, 0.0}, kFrameMin, kFrameMax},
                    PointSettings{"point_crosshair", {-0.5, 0.3}, kFrameMin, kFrameMax},
                    PointSettings{"point_cross", {-0.2, 0.3}, kFrameMin, kFrameMax},
                    PointSettings{"point_diamond", {0.2, 0.3}, kFrameMin, kFrameMax},
                    PointSettings{"point_axis", {0.5, 0.3}, kFrameMin, kFrameMax},
                    PointSettings{"point_dot", {-0.5, -0.3}, kFrameMin, kFrameMax},
                    PointSettings{"point_sun", {-0.2, -0.3}, kFrameMin, kFrameMax},
                    PointSettings{"scale", {0.2, 0.2}, {0.01, 0.01}, {1.0, 1.0}}));

TEST_F(OverlayTestContextTest, ColourStartsOrange) {
    // Red, green and blue of 1, 0.5 and 0. There is no alpha, as befits an RGB parameter.
    EXPECT_EQ(run->param("color")["OfxParamPropDefault"], json({1.0, 0.5, 0.0}));
}

// All three groups start open. The Main and PointStyles groups are labelled with their own names.
// The Controls page lists only those two groups as children, leaving out the preset section and
// Global Blend.
TEST_F(OverlayTestContextTest, GroupsAreOpenAndOnTheControlsPage) {
    for (const char* name : {"Main", "PointStyles", "Global Blend"}) {
        EXPECT_EQ(run->param(name)["OfxParamPropGroupOpen"], json({1})) << name;
    }
    EXPECT_EQ(run->param("Main")["OfxPropLabel"], json({"Main"}));
    EXPECT_EQ(run->param("PointStyles")["OfxPropLabel"], json({"PointStyles"}));
    const json& page = run->param("Controls");
    EXPECT_EQ(run->paramEntry("Controls")["type"], "OfxParamTypePage");
    EXPECT_EQ(page["OfxPropLabel"], json({"Controls"}));
    EXPECT_EQ(page["OfxParamPropPageChild"], json({"Main", "PointStyles"}));
}

// Describing in the general context instead of the one the suite uses must yield an identical
// description, as compared by described().
TEST_F(OverlayTestContextTest, GeneralContextDeclaresTheSame) {
    const DescribeRun general = describeBundle("overlay_test", "", "general");
    ASSERT_EQ(general.exitCode, 0) << general.errors;
    EXPECT_EQ(general.described(), run->described());
}

// containsInOrder checks the order of these lines in the plug-in log, from clip creation to the
// end of describeInContext. The clip message is expected twice before the presets section.
TEST_F(OverlayTestContextTest, LogsEachStepOfDescribeInContext) {
    EXPECT_TRUE(containsInOrder(
        run->log, {
                      "[INFO] ✓ XML clips created successfully!\n",
                      "[INFO] ✓ XML clips created successfully!\n",
                      "[INFO] ✓ Presets & Help section added (hardcoded)\n",
                      "[INFO] XMLParameterManager::createParameters called\n",
                      "[INFO] XMLParameterManager::createParameters completed successfully\n",
                      "[INFO] XMLParameterManager::organizeUI called\n",
                      "[INFO] XMLParameterManager::organizeUI completed successfully\n",
                      "[INFO] ✓ XML effect parameters (middle section) added\n",
                      "[INFO] ✓ Global Blend parameter added\n",
                      "[INFO] ✓ XML parameters created successfully\n",
                      "[INFO] GenericEffectFactory::describeInContext completed successfully\n",
                  }));
}

}  // namespace
