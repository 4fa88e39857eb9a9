// `ofxdef check` on small definitions that parse but that the plug-in would
// ignore or misread: each gives its warning with line and column, on the
// error stream and in the summary, passes without --strict and fails with it.
// Numbers out of range fail either way.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

#include "OfxdefRun.h"
#include "presets/FileText.h"
#include "presets/TempDir.h"

namespace {

// One expected finding: its line and column in the definition and the message text that follows
// the severity.
struct Finding {
    int line;
    int column;
    std::string message;
};

// A definition that parses but yields the listed warnings, in the order the tool reports them, and
// no errors.
struct WarningCase {
    const char* name;
    std::string text;
    std::vector<Finding> warnings;
};

// Prints only the case name when gtest shows a failing parameter.
void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

// What the tool writes on the error stream for `findings` in `path`.
std::string errorLines(const std::string& path, const char* severity,
                       const std::vector<Finding>& findings) {
    std::string lines;
    for (const Finding& finding : findings) {
        lines += path + ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column) +
                 ": " + severity + ": " + finding.message + "\n";
    }
    return lines;
}

// directory is declared before path, so the path is built from a directory that already exists.
class OfxdefWarningsTest : public testing::TestWithParam<WarningCase> {
  protected:
    // Writes the definition before each test; a failed write ends the test.
    void SetUp() override { ASSERT_TRUE(writeFileText(path, GetParam().text)); }

    TempDir directory;
    const std::string path = directory / "effect.xml";
};

// Each case runs twice with --launchers=k, so kernels named k.cu raise no launcher finding.
// Without --strict the run must succeed, the error stream must hold exactly the warnings, and the
// standard output must be a JSON summary that lists them. With --strict the same warnings are
// followed by a count line and the run fails.
TEST_P(OfxdefWarningsTest, WarnsWithLineAndColumnAndFailsOnlyWhenStrict) {
    const std::vector<Finding>& expected = GetParam().warnings;

    const OfxdefRun lenient = runOfxdef({"check", path, "--launchers=k"});
    // Stops here if the lenient run failed, since the summary checks below would only repeat that
    // failure.
    ASSERT_EQ(lenient.status, 0) << lenient.err;
    EXPECT_EQ(lenient.err, errorLines(path, "warning", expected));
    // Parsing without exceptions turns bad output into a discarded value. That value fails the
    // object check below, which prints the output instead of throwing.
    const nlohmann::json summary = nlohmann::json::parse(lenient.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << lenient.out;
    // One object per finding with line, column and message, compared in order against the
    // summary's warnings member.
    nlohmann::json warnings = nlohmann::json::array();
    for (const Finding& finding : expected) {
        warnings.push_back(
            {{"line", finding.line}, {"column", finding.column}, {"message", finding.message}});
    }
    EXPECT_EQ(summary["warnings"], warnings);

    // The strict run checks the same file again, this time expecting no summary.
    const OfxdefRun strict = runOfxdef({"check", path, "--strict", "--launchers=k"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.out, "");
    // The count line matches the number of findings and pluralises it: one gives 'ofxdef: 1
    // warning with --strict', two give 'ofxdef: 2 warnings with --strict'.
    EXPECT_EQ(strict.err, errorLines(path, "warning", expected) +
                              "ofxdef: " + std::to_string(expected.size()) + " warning" +
                              (expected.size() == 1 ? "" : "s") + " with --strict\n");
}

// The types the tool names when a parameter type is unknown; the list must match the tool's
// wording and order exactly.
const char kKnownTypes[] =
    "double, float, int, bool, choice, color, vec2, vec3, vec4, color_rgba, string, filepath, "
    "pushbutton, curve";

// Each message also states what the plug-in does instead, and that exact text is checked. For
// example, 'abc' is read as 0, '2px' as 2, the list value '0.25cm' as 0.25, and a bad execution
// count means the process runs once. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Definitions, OfxdefWarningsTest,
    testing::Values(
        WarningCase{"unknown_parameter_type",
                    R"(<effect name="T" category="C">
  <parameters>
    <parameter name="gain" type="doubel"/>
  </parameters>
  <pipeline/>
</effect>)",
                    {{3, 28,
                      std::string("parameter 'gain': unknown type 'doubel'; the plug-in leaves it "
                                  "out (known types: ") +
                          kKnownTypes + ")"}}},
        WarningCase{"unknown_identity_operator",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="gain" type="float"/></parameters>
  <pipeline/>
  <identity_conditions>
    <condition><parameter name="gain" operator="lessOrEqual" value="0"/></condition>
  </identity_conditions>
</effect>)",
                    {{5, 39,
                      "identity condition on 'gain': unknown operator 'lessOrEqual'; the condition "
                      "never holds (known operators: lessEqual, equal, lessThan, greaterThan, "
                      "greaterEqual, notEqual)"}}},
        WarningCase{"identity_condition_on_a_colour",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="tint" type="color" default="1,0,0"/></parameters>
  <pipeline/>
  <identity_conditions>
    <condition><parameter name="tint" operator="equal" value="0"/></condition>
  </identity_conditions>
</effect>)",
                    {{5, 27,
                      "identity condition on 'tint': a parameter of type 'color' has no single "
                      "number to compare; the plug-in compares 0"}}},
        WarningCase{
            "overlay_on_an_undeclared_parameter",
            R"(<effect name="T" category="C">
  <parameters><parameter name="center" type="vec2" default="0,0"/></parameters>
  <pipeline/>
  <overlays>
    <radius param="radus" center="center"/>
  </overlays>
</effect>)",
            {{5, 13, "overlay 'radius', attribute 'param': parameter 'radus' is not declared"}}},
        WarningCase{"overlay_on_a_parameter_of_the_wrong_type",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="size" type="float"/></parameters>
  <pipeline/>
  <overlays>
    <point param="size"/>
  </overlays>
</effect>)",
                    {{5, 12,
                      "overlay 'point', attribute 'param': needs a vec2 parameter, but 'size' is "
                      "of type 'float'"}}},
        WarningCase{"visibility_that_is_no_bool",
                    R"(<effect name="T" category="C">
  <parameters>
    <parameter name="size" type="float"/>
    <parameter name="show" type="int"/>
  </parameters>
  <pipeline/>
  <overlays><vslider param="size" visible_when="show"/></overlays>
</effect>)",
                    {{7, 35,
                      "overlay 'vslider', attribute 'visible_when': needs a bool parameter, but "
                      "'show' is of type 'int'"}}},
        WarningCase{"numbers_that_are_no_numbers",
                    R"(<effect name="T" category="C">
  <parameters>
    <parameter name="gain" type="float" min="abc" max="2px"/>
  </parameters>
  <pipeline/>
</effect>)",
                    {{3, 41,
                      "parameter 'gain', attribute 'min': 'abc' is not a number; the plug-in "
                      "reads 0"},
                     {3, 51,
                      "parameter 'gain', attribute 'max': '2px' is not a number; the plug-in "
                      "reads 2"}}},
        WarningCase{"list_value_with_trailing_junk",
                    R"(<effect name="T" category="C">
  <parameters>
    <parameter name="at" type="vec2" default="0.5,0.25cm"/>
  </parameters>
  <pipeline/>
</effect>)",
                    {{3, 38,
                      "parameter 'at', attribute 'default': value 2 '0.25cm' is not a number; "
                      "the plug-in reads 0.25"}}},
        WarningCase{"executions_from_an_undeclared_parameter",
                    R"(<effect name="T" category="C">
  <pipeline executions="param:passes"/>
</effect>)",
                    {{2, 13,
                      "pipeline, attribute 'executions': parameter 'passes' is not declared; the "
                      "plug-in runs once"}}},
        WarningCase{"executions_from_a_choice",
                    R"(<effect name="T" category="C">
  <parameters>
    <parameter name="mode" type="choice"><option value="a"/></parameter>
  </parameters>
  <pipeline>
    <process name="main" executions="param:mode"><cuda file="k.cu"/></process>
  </pipeline>
</effect>)",
                    {{6, 26,
                      "process 'main', attribute 'executions': parameter 'mode' is of type "
                      "'choice'; only int, float and double parameters give a count, the plug-in "
                      "runs once"}}},
        WarningCase{"executions_that_are_no_count",
                    R"(<effect name="T" category="C">
  <pipeline>
    <process name="main" executions="twice"><cuda file="k.cu"/></process>
  </pipeline>
</effect>)",
                    {{3, 26,
                      "process 'main', attribute 'executions': 'twice' is not a count; the plug-in "
                      "runs once"}}},
        WarningCase{"parameter_declared_twice",
                    R"(<effect name="T" category="C">
  <parameters>
    <parameter name="gain" type="float"/>
    <parameter name="gain" type="int"/>
  </parameters>
  <pipeline/>
</effect>)",
                    {{4, 16, "parameter name 'gain' is already used at line 3"}}},
        WarningCase{"group_named_like_a_parameter",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="gain" type="float"/></parameters>
  <ui><group name="gain"><parameter>gain</parameter></group></ui>
  <pipeline/>
</effect>)",
                    {{3, 14, "group name 'gain' is already used at line 2"}}},
        WarningCase{"parameter_named_like_a_framework_parameter",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="Blend" type="float"/></parameters>
  <pipeline/>
</effect>)",
                    {{2, 26, "parameter name 'Blend' is taken by a parameter every effect has"}}},
        WarningCase{"overlay_element_that_is_no_control",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="at" type="vec2"/></parameters>
  <pipeline/>
  <overlays><pont param="at"/></overlays>
</effect>)",
                    {{4, 14, "unknown element 'pont'; did you mean 'point'?"}}},
        WarningCase{"unknown_colour",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="at" type="vec2"/></parameters>
  <pipeline/>
  <overlays><point param="at" color="purpel"/></overlays>
</effect>)",
                    {{4, 31,
                      "overlay 'point', attribute 'color': unknown colour 'purpel'; the plug-in "
                      "draws white"}}}),
    [](const testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

// Definitions that must not build: a number out of range, or a rule of the
// format broken, reported where it happened.
struct ErrorCase {
    // One definition that must not build and the single error it should produce.
    const char* name;
    std::string text;
    // Reported with severity error at this line and column.
    Finding error;
};

// Prints the case name for a failing parameter.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Same layout as the warnings fixture: one temporary directory per test, with the definition
// written in SetUp.
class OfxdefErrorTest : public testing::TestWithParam<ErrorCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(writeFileText(path, GetParam().text)); }

    TempDir directory;
    const std::string path = directory / "effect.xml";
};

// An error fails the check even without --strict: exit status 1, no summary on the standard
// output, and exactly one error line. No --launchers is given, and none of these definitions names
// a cuda kernel, so no launcher note is expected.
TEST_P(OfxdefErrorTest, FailsWithTheErrorWhereItHappened) {
    const OfxdefRun run = runOfxdef({"check", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The one error is wrapped in a single-element list to reuse the line format.
    EXPECT_EQ(run.err, errorLines(path, "error", {GetParam().error}));
}

// Covers numbers beyond the range of their type (double, float or int), NaN and infinities, and a
// reference to an undeclared parameter. Numbers are tested both as single values and inside comma
// lists, where the message counts list values from 1, as in 'value 2' for '-inf' in '0,-inf,0'.
INSTANTIATE_TEST_SUITE_P(
    Definitions, OfxdefErrorTest,
    testing::Values(
        ErrorCase{"real_beyond_double",
                  R"(<effect name="T" category="C">
  <parameters><parameter name="gain" type="float" max="1e999"/></parameters>
  <pipeline/>
</effect>)",
                  {2, 51, "parameter 'gain', attribute 'max': '1e999' is out of range"}},
        ErrorCase{"nan_in_a_component",
                  R"(<effect name="T" category="C">
  <parameters>
    <parameter name="at" type="vec2"><component name="x" inc="nan"/></parameter>
  </parameters>
  <pipeline/>
</effect>)",
                  {3, 58,
                   "component 'x' of parameter 'at', attribute 'inc': 'nan' is not a finite "
                   "number"}},
        ErrorCase{
            "infinity_in_a_list",
            R"(<effect name="T" category="C">
  <parameters><parameter name="v" type="vec3" default="0,-inf,0"/></parameters>
  <pipeline/>
</effect>)",
            {2, 47, "parameter 'v', attribute 'default': value 2 '-inf' is not a finite number"}},
        ErrorCase{"list_value_beyond_double",
                  R"(<effect name="T" category="C">
  <parameters>
    <parameter name="at" type="vec2" default="0,0" min="0,1e999"/>
  </parameters>
  <pipeline/>
</effect>)",
                  {3, 52, "stod (parameter 'at', attribute 'min')"}},
        ErrorCase{
            "condition_value_beyond_double",
            R"(<effect name="T" category="C">
  <parameters><parameter name="gain" type="float"/></parameters>
  <pipeline/>
  <identity_conditions>
    <condition><parameter name="gain" operator="equal" value="-1e999"/></condition>
  </identity_conditions>
</effect>)",
            {5, 56, "identity condition on 'gain', attribute 'value': '-1e999' is out of range"}},
        ErrorCase{"overlay_place_beyond_float",
                  R"(<effect name="T" category="C">
  <parameters><parameter name="size" type="float"/></parameters>
  <pipeline/>
  <overlays><vslider param="size" fixed_x="1e39"/></overlays>
</effect>)",
                  {4, 35, "overlay 'vslider', attribute 'fixed_x': '1e39' is out of range"}},
        ErrorCase{"colour_beyond_float",
                  R"(<effect name="T" category="C">
  <parameters><parameter name="at" type="vec2"/></parameters>
  <pipeline/>
  <overlays><point param="at" color="1e39,0,0"/></overlays>
</effect>)",
                  {4, 31, "overlay 'point', attribute 'color': value 1 '1e39' is out of range"}},
        ErrorCase{"channels_beyond_int",
                  R"(<effect name="T" category="C">
  <resources><texture name="lut" file="lut.exr" channels="99999999999"/></resources>
  <pipeline/>
</effect>)",
                  {2, 49, "texture 'lut', attribute 'channels': '99999999999' is out of range"}},
        ErrorCase{"executions_beyond_int",
                  R"(<effect name="T" category="C">
  <pipeline executions="99999999999"/>
</effect>)",
                  {2, 13, "pipeline, attribute 'executions': '99999999999' is out of range"}},
        ErrorCase{"reference_to_an_undeclared_parameter",
                  R"(<effect name="T" category="C">
  <parameters><parameter name="gain" type="float"/></parameters>
  <ui>
    <group name="Look"><parameter>gian</parameter></group>
  </ui>
  <pipeline/>
</effect>)",
                  {4, 25, "Referenced parameter does not exist: gian"}}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
