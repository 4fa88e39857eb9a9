// Preset values checked as a user's edit: non-finite numbers are refused,
// numbers outside the declared range are clamped, and each case is logged.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "LogCapture.h"
#include "definition/XMLEffectDefinition.h"
#include "presets/PresetValueCheck.h"

namespace {

// NaN and infinity for the refusal cases; they appear in the log as "nan" and "-inf".
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Function-local statics parse the definition once, on first use by any test, and every later call
// returns the same object.
const XMLEffectDefinition& definition() {
    static XMLEffectDefinition ranges;
    // Ranges used below: gain 0 to 1, count -5 to 10, mode with three options, spot limited per
    // axis, and tint with no range at all.
    static const bool parsed = ranges.parseFromEmbeddedXML(
        "<effect name=\"Ranges\" category=\"Test\"><parameters>"
        "<parameter name=\"gain\" type=\"float\" min=\"0\" max=\"1\"/>"
        "<parameter name=\"count\" type=\"int\" min=\"-5\" max=\"10\"/>"
        "<parameter name=\"mode\" type=\"choice\">"
        "<option value=\"a\"/><option value=\"b\"/><option value=\"c\"/></parameter>"
        "<parameter name=\"spot\" type=\"vec2\" default=\"0,0\" min=\"-1,-0.5\" max=\"1,0.5\"/>"
        "<parameter name=\"tint\" type=\"color\" default=\"1,0,0\"/>"
        "<parameter name=\"on\" type=\"bool\"/>"
        "<parameter name=\"title\" type=\"string\"/>"
        "</parameters><pipeline/></effect>");
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(parsed) << ranges.lastError();
    return ranges;
}

// One row of the table: a label, the parameter name, the value from the preset, the expected
// result and the expected log line.
struct CheckCase {
    const char* what;
    const char* parameter;
    ParameterValue value;
    // Empty: refused.
    std::optional<ParameterValue> expected;
    // A line the check logs; empty: none.
    std::string logLine;
};

// gtest uses this to describe a parameter in failure output; only the label is printed.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.what;
}

// Each CheckCase below runs as its own test, named after its label.
class PresetValueCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(PresetValueCheckTest, RefusesClampsOrKeeps) {
    // Created per test so that only this check's lines are searched.
    LogCapture log;
    const CheckCase& c = GetParam();
    const std::optional<ParameterValue> checked =
        checkPresetValue(definition().getParameter(c.parameter), c.value);
    // Presence must agree first; comparing the values of a refused result would read an empty
    // optional.
    ASSERT_EQ(checked.has_value(), c.expected.has_value());
    if (checked) {
        EXPECT_EQ(checked->getType(), c.expected->getType());
        // All four components are compared, so clamping one axis while keeping the other is
        // checked, and so is anything past the type's size.
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(checked->component(i), c.expected->component(i)) << "component " << i;
        }
        EXPECT_EQ(checked->asString(), c.expected->asString());
    }
    // With no expected line, no "Preset value of" message may appear at all, so values that are in
    // range or converted must log nothing.
    if (c.logLine.empty()) {
        EXPECT_EQ(log.text().find("Preset value of"), std::string::npos) << log.text();
    } else {
        EXPECT_TRUE(log.hasLine(c.logLine)) << log.text();
    }
}

// count's max is 10, so 2000000000 becomes 10 and is logged in %g form as 2e+09. Three options
// give mode the range 0 to 2, so 7 becomes 2. For spot, x 5 clamps to 1 and y -3 to -0.5, but only
// the y line is checked. Tint has no range, so 2 and -1 pass, yet 1e300 does not fit in single
// precision and is refused, where spot, which has a range, clamps it. Text "7" becomes the integer
// 7, and "nan" stays text for a string.
INSTANTIATE_TEST_SUITE_P(
    Values, PresetValueCheckTest,
    testing::Values(
        CheckCase{"number_in_range", "gain", ParameterValue(0.25), ParameterValue(0.25), ""},
        CheckCase{"number_far_above", "gain", ParameterValue(1e300), ParameterValue(1.0),
                  "[INFO] Preset value of 'gain' clamped from 1e+300 to 1, its range being 0 to 1"},
        CheckCase{"number_below", "gain", ParameterValue(-2.0), ParameterValue(0.0),
                  "[INFO] Preset value of 'gain' clamped from -2 to 0, its range being 0 to 1"},
        CheckCase{"nan", "gain", ParameterValue(kNan), std::nullopt,
                  "[ERROR] Preset value of 'gain' is not a finite number (nan) - not applied"},
        CheckCase{"infinity", "gain", ParameterValue(-kInf), std::nullopt,
                  "[ERROR] Preset value of 'gain' is not a finite number (-inf) - not applied"},
        CheckCase{"integer_for_a_number", "gain", ParameterValue(1), ParameterValue(1.0), ""},
        CheckCase{"integer_far_above", "count", ParameterValue(2000000000), ParameterValue(10),
                  "[INFO] Preset value of 'count' clamped from 2e+09 to 10, its range being -5 "
                  "to 10"},
        CheckCase{"huge_number_for_an_integer", "count", ParameterValue(-1e300), ParameterValue(-5),
                  "[INFO] Preset value of 'count' clamped from -1e+300 to -5, "
                  "its range being -5 to 10"},
        CheckCase{"nan_for_an_integer", "count", ParameterValue(kNan), std::nullopt,
                  "[ERROR] Preset value of 'count' is not a finite number (nan) - not applied"},
        CheckCase{"text_for_an_integer", "count", ParameterValue("7"), ParameterValue(7), ""},
        CheckCase{"choice_past_its_options", "mode", ParameterValue(7), ParameterValue(2),
                  "[INFO] Preset value of 'mode' clamped from 7 to 2, its range being 0 to 2"},
        CheckCase{"vector_outside_both_axes", "spot", ParameterValue(5.0, -3.0),
                  ParameterValue(1.0, -0.5),
                  "[INFO] Preset value of 'spot' clamped from -3 to -0.5, its range being -0.5 "
                  "to 0.5"},
        CheckCase{"vector_beyond_single_precision", "spot", ParameterValue(1e300, 0.0),
                  ParameterValue(1.0, 0.0),
                  "[INFO] Preset value of 'spot' clamped from 1e+300 to 1, its range being -1 "
                  "to 1"},
        CheckCase{"colour_out_of_the_usual_range", "tint", ParameterValue(2.0, 0.5, -1.0),
                  ParameterValue(2.0, 0.5, -1.0), ""},
        CheckCase{"colour_beyond_single_precision", "tint", ParameterValue(1e300, 0.0, 0.0),
                  std::nullopt,
                  "[ERROR] Preset value of 'tint' is too large for the parameter (1e+300) - not "
                  "applied"},
        CheckCase{"colour_with_nan", "tint", ParameterValue(0.0, kNan, 0.0), std::nullopt,
                  "[ERROR] Preset value of 'tint' is not a finite number (nan) - not applied"},
        CheckCase{"bool", "on", ParameterValue(true), ParameterValue(true), ""},
        CheckCase{"text", "title", ParameterValue("nan"), ParameterValue("nan"), ""}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.what); });

}  // namespace
