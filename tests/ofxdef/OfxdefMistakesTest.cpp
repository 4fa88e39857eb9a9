// `ofxdef check` on small definitions, one per mistake that changes what
// the effect does while the plug-in still loads it: each is reported at its
// own line and column, and fails the check as it should with and without
// --strict.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "OfxdefRun.h"
#include "presets/FileText.h"
#include "presets/TempDir.h"

namespace {

// One expected line on the error stream. A line of 0 marks a note about the whole file, which is
// printed without line and column; severity is the word the tool prints, such as warning, error or
// note.
struct Report {
    int line;  // 0: a note about the whole file
    int column;
    const char* severity;
    std::string message;
};

// One definition with its mistake. arguments are added after the output option, and reports lists
// the expected error-stream lines in order. status is the exit status without --strict and
// strictStatus the one with it.
struct MistakeCase {
    const char* name;
    std::string text;
    std::vector<std::string> arguments;
    std::vector<Report> reports;
    int status;
    int strictStatus;
};

// Lets gtest print a failing parameter by its case name rather than as raw bytes.
void PrintTo(const MistakeCase& c, std::ostream* os) {
    *os << c.name;
}

// Each test gets its own temporary directory. path and summary are declared after directory so
// they are built from it once it exists; reordering those members would read it before
// construction.
class OfxdefMistakesTest : public testing::TestWithParam<MistakeCase> {
  protected:
    // Writes the case's definition before the test body runs; a failed write stops the test there.
    void SetUp() override { ASSERT_TRUE(writeFileText(path, GetParam().text)); }

    // Builds the exact error-stream text the tool should give. For {3, 39, warning, m} it adds
    // '<path>:3:39: warning: m' and a newline. For a line of 0 the location part is skipped, which
    // gives '<path>: note: m'.
    std::string expectedLines() const {
        std::string lines;
        for (const Report& report : GetParam().reports) {
            lines += path + ":";
            if (report.line > 0) {
                lines += std::to_string(report.line) + ":" + std::to_string(report.column) + ":";
            }
            lines += std::string(" ") + report.severity + ": " + report.message + "\n";
        }
        return lines;
    }

    // Sends the summary to a file so the standard output holds nothing the test needs, then adds
    // the case's own arguments, with --strict last when asked.
    OfxdefRun run(bool strict) const {
        std::vector<std::string> arguments = {"check", path, "--output", summary};
        arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
        if (strict) {
            arguments.push_back("--strict");
        }
        return runOfxdef(arguments);
    }

    TempDir directory;
    const std::string path = directory / "effect.xml";
    const std::string summary = directory / "summary.json";
};

// Every case runs twice on the same file. Without --strict the error stream must match exactly.
// With --strict only its start is compared, since the tool may add a closing line after the
// reports.
TEST_P(OfxdefMistakesTest, ReportedWhereTheMistakeIs) {
    const OfxdefRun lenient = run(false);
    EXPECT_EQ(lenient.status, GetParam().status);
    EXPECT_EQ(lenient.err, expectedLines());

    const OfxdefRun strict = run(true);
    EXPECT_EQ(strict.status, GetParam().strictStatus);
    // When the prefix differs, the whole strict error stream is printed.
    EXPECT_EQ(strict.err.substr(0, expectedLines().size()), expectedLines()) << strict.err;
}

// Declares a launcher for the kernel stem k, so a process using k.cu passes the launcher check
// while blur.cu does not. Cases given no arguments that name a cuda kernel get the whole-file note
// that the launchers could not be checked.
const std::vector<std::string> kLaunchers = {"--launchers=k"};

// Warnings give 0, and 1 with --strict; errors give 1 either way; the launcher note leaves both at
// 0. The last argument names each test after its case, so case names must be unique and usable in
// a test name.
INSTANTIATE_TEST_SUITE_P(
    Definitions, OfxdefMistakesTest,
    testing::Values(
        MistakeCase{"misspelt_attribute",
                    R"(<effect name="T" category="C">
  <parameters>
    <parameter name="size" type="int" defualt="8" min="0" max="16"/>
  </parameters>
  <pipeline/>
</effect>)",
                    {},
                    {{3, 39, "warning", "unknown attribute 'defualt'; did you mean 'default'?"}},
                    0,
                    1},
        MistakeCase{
            "attribute_no_element_knows",
            R"(<effect name="T" category="C">
  <inputs><source name="Source" colour="red"/></inputs>
  <pipeline/>
</effect>)",
            {},
            {{2, 33, "warning", "unknown attribute 'colour' on <source>; the plug-in ignores it"}},
            0,
            1},
        MistakeCase{"misspelt_section",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="gain" type="float"/></parameters>
  <pipeline/>
  <identity_condition>
    <condition><parameter name="gain" operator="equal" value="0"/></condition>
  </identity_condition>
</effect>)",
                    {},
                    {{4, 4, "warning",
                      "unknown element 'identity_condition'; did you mean 'identity_conditions'?"}},
                    0,
                    1},
        MistakeCase{"misspelt_platform_leaves_a_process_without_kernel",
                    R"(<effect name="T" category="C">
  <pipeline>
    <process name="main"><cdua file="k.cu"/></process>
  </pipeline>
</effect>)",
                    kLaunchers,
                    {{3, 6, "error",
                      "process 'main' has no cuda kernel (the kernels both back-ends run); every "
                      "frame would come out transparent black"},
                     {3, 27, "warning", "unknown element 'cdua'; did you mean 'cuda'?"}},
                    1,
                    1},
        MistakeCase{"misspelt_parameter_element",
                    R"(<effect name="T" category="C">
  <parameters>
    <parmeter name="gain" type="float"/>
  </parameters>
  <ui><group name="Look"><parameter>gain</parameter></group></ui>
  <pipeline/>
</effect>)",
                    {},
                    {{3, 6, "warning", "unknown element 'parmeter'; did you mean 'parameter'?"},
                     {5, 27, "error", "Referenced parameter does not exist: gain"}},
                    1,
                    1},
        MistakeCase{"misspelt_coordinates",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="at" type="vec2" default="0,0"/></parameters>
  <pipeline/>
  <overlays coordinates="centred_aspect"><point param="at"/></overlays>
</effect>)",
                    {},
                    {{4, 13, "warning",
                      "unknown coordinates 'centred_aspect'; did you mean 'centered_aspect'?"}},
                    0,
                    1},
        MistakeCase{"unknown_debug_level",
                    R"(<effect name="T" category="C" debug_level="verbose">
  <pipeline/>
</effect>)",
                    {},
                    {{1, 31, "warning",
                      "unknown debug_level 'verbose' (known: debug, info, error, none); the "
                      "plug-in leaves the log level as it is"}},
                    0,
                    1},
        MistakeCase{"misspelt_point_style",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="at" type="vec2" default="0,0"/></parameters>
  <pipeline/>
  <overlays><point param="at" style="diamnod"/></overlays>
</effect>)",
                    {},
                    {{4, 31, "warning", "unknown style 'diamnod'; did you mean 'diamond'?"}},
                    0,
                    1},
        MistakeCase{"integer_default_with_a_fraction",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="size" type="int" default="8.5" min="0" max="16"/></parameters>
  <pipeline/>
</effect>)",
                    {},
                    {{2, 49, "warning",
                      "parameter 'size': default '8.5' is not a whole number; the plug-in "
                      "truncates it to 8"}},
                    0,
                    1},
        MistakeCase{"colour_default_of_two_numbers",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="tint" type="color" default="1,0.5"/></parameters>
  <pipeline/>
</effect>)",
                    {},
                    {{2, 51, "warning", "parameter 'tint': default has 2 values; a color takes 3"}},
                    0,
                    1},
        MistakeCase{"default_above_max",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="gain" type="float" default="12" min="0" max="10"/></parameters>
  <pipeline/>
</effect>)",
                    {},
                    {{2, 51, "warning",
                      "parameter 'gain': default 12 is outside [0, 10]; the host clamps it"}},
                    0,
                    1},
        MistakeCase{"default_outside_the_range_left_out",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="angle" type="float" default="45"/></parameters>
  <pipeline/>
</effect>)",
                    {},
                    {{2, 52, "warning",
                      "parameter 'angle': default 45 is outside [0, 1] (min 0 and max 1 when "
                      "not given); the host clamps it"}},
                    0,
                    1},
        MistakeCase{"min_above_max",
                    R"(<effect name="T" category="C">
  <parameters><parameter name="gain" type="float" default="1" min="2" max="1"/></parameters>
  <pipeline/>
</effect>)",
                    {},
                    {{2, 63, "warning",
                      "parameter 'gain': min 2 is above max 1; the host gets an empty range"}},
                    0,
                    1},
        MistakeCase{
            "version_that_is_no_major_minor",
            R"(<effect name="T" category="C" version="1.2.3">
  <pipeline/>
</effect>)",
            {},
            {{1, 31, "warning", "version '1.2.3' is not MAJOR.MINOR; the plug-in reports 1.0"}},
            0,
            1},
        MistakeCase{"launchers_not_given",
                    R"(<effect name="T" category="C">
  <pipeline><process name="main"><cuda file="k.cu"/></process></pipeline>
</effect>)",
                    {},
                    {{0, 0, "note",
                      "could not check that the cuda kernels have launchers; give "
                      "--launchers=STEM,... or --kernel-dir=DIR"}},
                    0,
                    0},
        MistakeCase{"kernel_without_launcher",
                    R"(<effect name="T" category="C">
  <pipeline><process name="main"><cuda file="blur.cu"/></process></pipeline>
</effect>)",
                    kLaunchers,
                    {{2, 40, "warning",
                      "cuda kernel 'blur.cu' has no launcher in this build (launchers: k); its "
                      "passes render nothing"}},
                    0,
                    1}),
    [](const testing::TestParamInfo<MistakeCase>& info) { return std::string(info.param.name); });

}  // namespace
