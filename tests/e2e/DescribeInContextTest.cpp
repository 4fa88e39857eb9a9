// Small definitions (effects/) through the real describe in context: how
// each definition type becomes an OFX parameter, how inputs become clips,
// groups and the controls page, hosts without curves, and names that clash.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "DescribeRun.h"
#include "E2ePaths.h"
#include "definition/ParameterRanges.h"
#include "definition/XMLEffectDefinition.h"
#include "util/BoundedFile.h"
#include "util/BoundedXml.h"

namespace {

using nlohmann::json;

// Settings of one parameter of describe_types: its OFX kind and the
// properties that show how its definition was converted.
struct ParamCase {
    // Shown as the case's name by PrintTo.
    const char* label;
    // The parameter's name, used as the key for run->paramEntry and run->param.
    const char* name;
    // The expected OFX parameter type string, compared with the entry's "type".
    const char* type;
    // Maps each property to check onto its expected JSON array. OFX properties are multi-valued,
    // so even a single value sits in an array.
    json properties;
};

// Without this, gtest would print the struct's raw bytes. With it, failures and case names show
// the label.
void PrintTo(const ParamCase& c, std::ostream* os) {
    *os << c.label;
}

// Every case of this suite reads one shared describe of describe_types rather than describing
// anew.
class DescribeTypesTest : public testing::TestWithParam<ParamCase> {
  protected:
    // Runs once before the suite's first test, so every parameterised and TEST_F case sees the
    // same run.
    static void SetUpTestSuite() {
        run = std::make_unique<DescribeRun>(describeBundle("describe_types"));
    }
    // Frees the shared run after the suite's last test.
    static void TearDownTestSuite() { run.reset(); }

    // Stops each test fatally when the describe exited non-zero, printing its error output, before
    // any parameter is read.
    void SetUp() override { ASSERT_EQ(run->exitCode, 0) << run->errors; }

    static std::unique_ptr<DescribeRun> run;
};

// The static member needs a definition outside the class.
std::unique_ptr<DescribeRun> DescribeTypesTest::run;

TEST_P(DescribeTypesTest, BecomesTheOfxParameterItsDefinitionSays) {
    const ParamCase& expected = GetParam();
    // paramEntry holds the parameter's type and its "curves"; param holds its OFX properties.
    EXPECT_EQ(run->paramEntry(expected.name)["type"], expected.type);
    const json& param = run->param(expected.name);
    // Only the listed properties are compared; any other property the parameter has goes
    // unchecked. The property name is streamed so a failure says which one differed.
    for (const auto& [property, values] : expected.properties.items()) {
        EXPECT_EQ(param[property], values) << property;
    }
}

// Each label names the conversion rule its case shows. For example, "mode" must become a choice
// with options Alpha, b and Gamma and default index 1.
INSTANTIATE_TEST_SUITE_P(
    Types, DescribeTypesTest,
    testing::Values(
        ParamCase{"int_truncated_toward_zero",
                  "count",
                  "OfxParamTypeInteger",
                  {{"OfxParamPropMin", {-2}},
                   {"OfxParamPropMax", {10}},
                   {"OfxParamPropDisplayMin", {-1}},
                   {"OfxParamPropDisplayMax", {8}},
                   {"OfxParamPropDefault", {3}},
                   {"OfxParamPropHint", {"Whole number (width-dependent)"}}}},
        ParamCase{"choice_options_and_truncated_default",
                  "mode",
                  "OfxParamTypeChoice",
                  {{"OfxParamPropChoiceOption", {"Alpha", "b", "Gamma"}},
                   {"OfxParamPropDefault", {1}},
                   {"OfxParamPropHint", {"Pick one"}}}},
        ParamCase{"vec2_components_not_x_y",
                  "uv",
                  "OfxParamTypeDouble2D",
                  {{"OfxPropLabel", {"UV"}},
                   {"OfxParamPropDefault", {0.0, 0.0}},
                   {"OfxParamPropMin", {0.0, 0.0}},
                   {"OfxParamPropMax", {1.0, 1.0}},
                   {"OfxParamPropDisplayMin", {0.0, 0.0}},
                   {"OfxParamPropDisplayMax", {1.0, 1.0}},
                   {"OfxParamPropHint", {"Named u and v"}}}},
        ParamCase{"double_with_increment_and_xy_note",
                  "spread",
                  "OfxParamTypeDouble",
                  {{"OfxParamPropDefault", {0.5}},
                   {"OfxParamPropMin", {0.0}},
                   {"OfxParamPropMax", {2.0}},
                   {"OfxParamPropIncrement", {0.05}},
                   {"OfxParamPropHint", {"Spread (dimension-dependent)"}}}},
        ParamCase{"height_note_on_empty_hint",
                  "rise",
                  "OfxParamTypeDouble",
                  {{"OfxParamPropHint", {" (height-dependent)"}}, {"OfxPropLabel", {"rise"}}}},
        ParamCase{
            "no_note_for_none", "plain", "OfxParamTypeDouble", {{"OfxParamPropHint", {"No note"}}}},
        ParamCase{"vec3_from_default_list",
                  "offset",
                  "OfxParamTypeDouble3D",
                  {{"OfxParamPropDefault", {0.1, 0.2, 0.3}},
                   {"OfxParamPropMin", {-1.0, -2.0, -3.0}},
                   {"OfxParamPropMax", {1.0, 2.0, 3.0}},
                   {"OfxParamPropDisplayMin", {-1.0, -2.0, -3.0}},
                   {"OfxParamPropDisplayMax", {1.0, 2.0, 3.0}},
                   {"OfxParamPropDoubleType", {"OfxParamDoubleTypePlain"}},
                   {"OfxParamPropHint", {"Offset (width-dependent)"}}}},
        ParamCase{"bool",
                  "enabled",
                  "OfxParamTypeBoolean",
                  {{"OfxParamPropDefault", {1}}, {"OfxParamPropHint", {"Toggle"}}}},
        ParamCase{"string",
                  "title",
                  "OfxParamTypeString",
                  {{"OfxParamPropDefault", {"hello"}},
                   {"OfxParamPropStringMode", {"OfxParamStringIsSingleLine"}}}},
        ParamCase{"filepath",
                  "lut",
                  "OfxParamTypeString",
                  {{"OfxParamPropDefault", {"/tmp/look.cube"}},
                   {"OfxParamPropStringMode", {"OfxParamStringIsFilePath"}},
                   {"OfxParamPropStringFilePathExists", {1}},
                   {"OfxParamPropHint", {"File"}}}},
        ParamCase{"pushbutton_labelled_with_its_name",
                  "reset",
                  "OfxParamTypePushButton",
                  {{"OfxPropLabel", {"reset"}}, {"OfxParamPropHint", {"Press"}}}},
        ParamCase{"curve",
                  "response",
                  "OfxParamTypeParametric",
                  {{"OfxParamPropParametricDimension", {1}},
                   {"OfxParamPropParametricRange", {0.0, 1.0}},
                   {"OfxParamPropHint", {"Curve"}}}},
        ParamCase{"color_from_r_g_b_components",
                  "tint",
                  "OfxParamTypeRGB",
                  {{"OfxParamPropDefault", {0.25, 0.5, 0.75}}}},
        ParamCase{"color_rgba_from_its_default_list",
                  "glow",
                  "OfxParamTypeRGBA",
                  {{"OfxParamPropDefault", {0.1, 0.2, 0.3, 0.4}}}}));

// A preset value is clamped to declaredRanges: exactly what the host is told,
// for every parameter of the definition that declares a range.
TEST_F(DescribeTypesTest, DeclaredRangesAreTheRangesTheHostIsTold) {
    // The definition file is read again here, independently of the describe run, so the ranges it
    // declares can be set beside what the host was told.
    std::string text;
    // The read is capped at MAX_XML_BYTES. Outcome converts to false on failure and carries the
    // message.
    const Outcome read = readBoundedFile(kDescribeTypesDefinition, MAX_XML_BYTES, text);
    ASSERT_TRUE(read) << read.failure().message;
    XMLEffectDefinition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(text.c_str())) << definition.lastError();
    int checked = 0;
    for (const XMLEffectDefinition::ParameterDef& def : definition.getParameters()) {
        // Holds one ValueRange per component. For example, "uv" yields two ranges and "offset"
        // three.
        const std::vector<ValueRange> ranges = declaredRanges(def);
        // Skips parameters that declare no range and ones the host never defined, such as those of
        // unsupported types.
        if (ranges.empty() || !run->hasParam(def.name)) {
            continue;
        }
        // Tags every failure below with the parameter's name.
        SCOPED_TRACE(def.name);
        const json& param = run->param(def.name);
        // A choice declares a single range over option indices. "mode", with three options, must
        // give 0 to 2.
        if (param.contains("OfxParamPropChoiceOption")) {
            ASSERT_EQ(ranges.size(), 1u);
            EXPECT_EQ(ranges[0].min, 0.0);
            // Subtracting 1.0 turns the unsigned size into a double. A size of 3 compares as 2.0.
            EXPECT_EQ(ranges[0].max, param["OfxParamPropChoiceOption"].size() - 1.0);
        } else {
            // Otherwise each declared range must match one component of the host's min and max,
            // with equality exact.
            ASSERT_EQ(param["OfxParamPropMin"].size(), ranges.size());
            for (std::size_t i = 0; i < ranges.size(); ++i) {
                EXPECT_EQ(param["OfxParamPropMin"][i].get<double>(), ranges[i].min);
                EXPECT_EQ(param["OfxParamPropMax"][i].get<double>(), ranges[i].max);
            }
        }
        ++checked;
    }
    // count, mode, uv, spread, rise, plain, offset, Controls_2.
    EXPECT_EQ(checked, 8);
}

TEST_F(DescribeTypesTest, CurveStartsWithItsShape) {
    // One curve dimension holding five control points, each an (x, y) pair.
    EXPECT_EQ(run->paramEntry("response")["curves"],
              json({{{0.0, 0.0}, {0.25, 0.1}, {0.5, 0.5}, {0.75, 0.9}, {1.0, 1.0}}}));
}

TEST_F(DescribeTypesTest, UnsupportedTypesAreReportedAndSkipped) {
    EXPECT_FALSE(run->hasParam("quad"));
    EXPECT_FALSE(run->hasParam("Weird"));
    // Both warnings must appear, in this order.
    EXPECT_TRUE(containsInOrder(run->errors, {"Warning: Unsupported parameter type: vec4\n",
                                              "Warning: Unsupported parameter type: Double\n"}));
    // Skipping an unsupported type does not stop the parameters after it from being defined.
    EXPECT_TRUE(run->hasParam("Controls_2")) << "parameters after them are still defined";
}

TEST_F(DescribeTypesTest, GroupsParentTheirParametersAndSitOnTheControlsPage) {
    const json& numbers = run->param("Numbers");
    EXPECT_EQ(numbers["OfxPropLabel"], json({"Numbers"}));
    EXPECT_EQ(numbers["OfxParamPropHint"], json({"Numeric controls"}));
    // OfxParamPropGroupOpen is 0 for Numbers and 1 for Others, so the two groups differ in whether
    // they start open.
    EXPECT_EQ(numbers["OfxParamPropGroupOpen"], json({0}));
    EXPECT_EQ(run->param("Others")["OfxParamPropGroupOpen"], json({1}));

    // An empty parent means the parameter sits at the top level, outside any group. "response" is
    // parented to "Controls", a group from the definition.
    const std::vector<std::pair<const char*, const char*>> parents = {
        {"count", "Numbers"}, {"spread", "Numbers"},    {"uv", "Numbers"}, {"enabled", "Others"},
        {"title", "Others"},  {"response", "Controls"}, {"mode", ""},      {"Controls_2", ""},
    };
    for (const auto& [name, parent] : parents) {
        EXPECT_EQ(run->param(name)["OfxParamPropParent"], json({parent})) << name;
    }

    // "Controls" and "Controls_2" are taken by the definition.
    EXPECT_EQ(run->paramEntry("Controls_3")["type"], "OfxParamTypePage");
    // The generated page takes the first free suffixed name. It lists the three groups as its
    // children, and it is the first parameter declared.
    EXPECT_EQ(run->param("Controls_3")["OfxParamPropPageChild"],
              json({"Numbers", "Others", "Controls"}));
    EXPECT_EQ(run->paramNames().front(), "Controls_3");
}

TEST_F(DescribeTypesTest, LogsSkippedReferencesAndTheGroupCount) {
    // The skipped reference is logged before the summary, which counts 3 groups and 7 parameters.
    EXPECT_TRUE(
        containsInOrder(run->log, {"[DEBUG] Parameter not found: quad\n",
                                   "[DEBUG] Created 3 UI groups with 7 total parameters\n"}));
}

// A host that cannot do curves still gets everything else.
struct CurveHostCase {
    // Shown as the case's name.
    const char* label;
    // Command-line options passed to describeBundle to imitate a limited host.
    const char* options;
    // Whether "response" should still be defined: without the parametric suite it is not, while a
    // host that only refuses curve shapes keeps the parameter.
    bool curveDefined;
    // A substring the log must contain.
    const char* warning;
};

void PrintTo(const CurveHostCase& c, std::ostream* os) {
    *os << c.label;
}

// This suite has no shared run, because each case describes with its own host options.
class CurveHostTest : public testing::TestWithParam<CurveHostCase> {};

TEST_P(CurveHostTest, DescribesWithoutTheCurve) {
    const CurveHostCase& host = GetParam();
    const DescribeRun run = describeBundle("describe_types", host.options);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.hasParam("response"), host.curveDefined);
    if (host.curveDefined) {
        // The host keeps its own default: none of the shape's points.
        for (const json& curve : run.paramEntry("response").value("curves", json::array())) {
            EXPECT_TRUE(curve.empty()) << curve;
        }
    }
    // Parameters of other kinds, groups and the framework's Blend survive the missing curve
    // support.
    for (const char* name : {"count", "tint", "Numbers", "Others", "Blend"}) {
        EXPECT_TRUE(run.hasParam(name)) << name;
    }
    EXPECT_NE(run.log.find(host.warning), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, CurveHostTest,
    testing::Values(
        CurveHostCase{"no_parametric_suite", "--no-parametric-suite", false,
                      "[ERROR] Warning: curve parameter 'response' skipped, the host cannot "
                      "define it"},
        CurveHostCase{"curves_refused", "--refuse-curves unsupported", true,
                      "[ERROR] Warning: the host refused the default shape of curve parameter "
                      "'response'"}));

// One input of describe_clips and the clip it must become.
struct ClipCase {
    // The input name, also used as the key for run->clip.
    const char* name;
    // The expected 0 or 1 value of OfxImageClipPropOptional.
    int optional;
    // The expected 0 or 1 value of OfxImageClipPropIsMask.
    int mask;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class DescribeClipsTest : public testing::TestWithParam<ClipCase> {
  protected:
    static void SetUpTestSuite() {
        run = std::make_unique<DescribeRun>(describeBundle("describe_clips"));
    }
    static void TearDownTestSuite() { run.reset(); }

    void SetUp() override { ASSERT_EQ(run->exitCode, 0) << run->errors; }

    static std::unique_ptr<DescribeRun> run;
};

std::unique_ptr<DescribeRun> DescribeClipsTest::run;

TEST_P(DescribeClipsTest, IsOptionalAndAMaskAsItsInputSays) {
    const ClipCase& expected = GetParam();
    const json& clip = run->clip(expected.name);
    EXPECT_EQ(clip["OfxImageClipPropOptional"], json({expected.optional}));
    EXPECT_EQ(clip["OfxImageClipPropIsMask"], json({expected.mask}));
    // Whatever its flags, every clip takes RGBA only, supports tiles and has no temporal access.
    EXPECT_EQ(clip["OfxImageEffectPropSupportedComponents"], json({"OfxImageComponentRGBA"}));
    EXPECT_EQ(clip["OfxImageEffectPropSupportsTiles"], json({1}));
    EXPECT_EQ(clip["OfxImageEffectPropTemporalClipAccess"], json({0}));
}

INSTANTIATE_TEST_SUITE_P(Inputs, DescribeClipsTest,
                         testing::Values(ClipCase{"Source", 0, 0},
                                         // "Matte" at the start, any case.
                                         ClipCase{"MatteIn", 1, 1},
                                         // "MASK" at the end; noinput="black" makes it optional.
                                         ClipCase{"garbageMASK", 1, 1},
                                         // Named twice: the later input's flag wins.
                                         ClipCase{"Extra", 1, 0}));

// Each input name is declared once, in first-seen order, even "Extra", which is named twice.
// Output always comes last.
TEST_F(DescribeClipsTest, DeclaresEachNameOnceThenTheOutput) {
    EXPECT_EQ(run->clipNames(),
              (std::vector<std::string>{"Source", "MatteIn", "garbageMASK", "Extra", "Output"}));
}

// With no UI section, "amount" gets the empty parent and the Controls page lists no children. The
// framework parameters still surround the definition's own.
TEST_F(DescribeClipsTest, WithoutUiTheParametersStillComeButNoGroups) {
    const std::vector<std::string> expected = {
        "Controls",    "presetsHelp", "factory_preset_list", "preset_list", "delete_preset",
        "preset_name", "save_preset", "tutorialsButton",     "amount",      "Global Blend",
        "Blend",
    };
    EXPECT_EQ(run->paramNames(), expected);
    EXPECT_EQ(run->param("amount")["OfxParamPropParent"], json({""}));
    EXPECT_EQ(run->param("Controls")["OfxParamPropPageChild"], json::array());
}

// With no inputs, Output is the only clip, and the parameters are the framework's alone.
TEST(DescribeBareTest, WithoutInputsOnlyTheOutputClipAndTheFrameworkParameters) {
    const DescribeRun run = describeBundle("describe_bare");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.clipNames(), std::vector<std::string>{"Output"});
    const std::vector<std::string> expected = {
        "Controls",    "presetsHelp", "factory_preset_list", "preset_list",  "delete_preset",
        "preset_name", "save_preset", "tutorialsButton",     "Global Blend", "Blend",
    };
    EXPECT_EQ(run.paramNames(), expected);
}

// A definition whose names clash with a parameter of another kind: the
// describe fails cleanly, saying why.
struct ClashCase {
    // The bundle to describe, also shown as the case's name.
    const char* bundle;
    // A substring the error output must contain. An empty string matches any output, since
    // find("") returns 0.
    const char* errors;
    // Lines that must appear in the log, in this order.
    std::vector<std::string> logLines;
};

void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.bundle;
}

class NameClashTest : public testing::TestWithParam<ClashCase> {};

TEST_P(NameClashTest, FailsTheDescribeWithTheReason) {
    const ClashCase& clash = GetParam();
    const DescribeRun run = describeBundle(clash.bundle);
    // A clash makes the tool exit with 1 and report kOfxStatFailed.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("kOfxStatFailed"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(clash.errors), std::string::npos) << run.errors;
    EXPECT_TRUE(containsInOrder(run.log, clash.logLines));
}

// The three clashes fail at different stages: while creating parameters, in organizeUI, and after
// the middle section, when Global Blend is added. Only the first puts its reason in the error
// output.
INSTANTIATE_TEST_SUITE_P(
    Clashes, NameClashTest,
    testing::Values(
        ClashCase{"clash_fixed_name",
                  "Error creating parameters: Parameter name 'presetsHelp' is already used by a "
                  "parameter of another kind\n",
                  {"[DEBUG] ✗ GenericEffectFactory::describeInContext failed: Failed to create "
                   "parameters from XML\n"}},
        ClashCase{"clash_group_name",
                  "",
                  {"[ERROR] ERROR in organizeUI: Parameter name 'amount' is already used by a "
                   "parameter of another kind\n",
                   "[DEBUG] ✗ GenericEffectFactory::describeInContext failed: Failed to organize "
                   "UI from XML\n"}},
        ClashCase{"clash_global_blend",
                  "",
                  {"[INFO] ✓ XML effect parameters (middle section) added\n",
                   "[DEBUG] ✗ GenericEffectFactory::describeInContext failed: Parameter name "
                   "'Global Blend' is already used by a parameter of another kind\n"}}));

}  // namespace
