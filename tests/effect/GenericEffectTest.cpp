// The effect instance's construction, parameter access and identity
// decisions, on an instance of the probe definition served in process by the
// headless host.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "EffectInstanceHarness.h"
#include "EffectTestSupport.h"
#include "effect/GenericEffect.h"
#include "ofx/support/SuiteError.h"
#include "presets/TempDir.h"

namespace {

// Path the fixture's effect is built from; the probe definition it names supplies the clips,
// parameters and identity conditions every test below relies on.
constexpr char kDefinitionPath[] =
    "/usr/OFX/Plugins/effect_probe.ofx.bundle/Contents/effects/effect_probe.xml";
// Name under which logText finds this effect's log, the same name as the session banner checked in
// the first test.
constexpr char kEffectName[] = "ofxfw effect probe";

// Members are initialised in declaration order: the temporary home and its ScopedHome come first,
// then the host, then the effect, which needs host.handle() at construction; reordering them would
// build the effect against a host that does not exist yet.
class GenericEffectTest : public testing::Test {
  protected:
    std::string log() const { return logText(kEffectName); }

    TempDir home;
    ScopedHome scopedHome{home.path()};
    EffectInstanceHarness host;
    GenericEffect effect{host.handle(), kDefinitionPath};
};

// Lines before the log is renamed go to the log the plug-in entry opened.
TEST_F(GenericEffectTest, ConstructionParsesTheDefinitionAndNamesTheLog) {
    // Read right after the fixture is built, so the text holds only the construction lines,
    // including the clip count.
    const std::string text = log();
    EXPECT_NE(text.find("=== ofxfw effect probe Plugin Session Started ==="), std::string::npos);
    EXPECT_NE(text.find("[DEBUG] XML debug level: debug"), std::string::npos);
    EXPECT_NE(text.find("[DEBUG] GenericEffect constructor completed: 3 clips fetched"),
              std::string::npos);
    // The logger's level follows the definition's debug setting, the same value the "XML debug
    // level" line reports.
    EXPECT_EQ(Logger::getInstance()->debugLevel(), LogLevel::Debug);
}

// Not a fixture test: the host here serves only Source and Output, so fetching Background fails,
// is logged, and the count drops from 3 to 2.
TEST(GenericEffectClipsTest, MissingInputClipIsLoggedAndLeftOut) {
    TempDir home;
    ScopedHome scopedHome(home.path());
    EffectInstanceHarness host({"Source", "Output"});
    GenericEffect effect(host.handle(), kDefinitionPath);
    const std::string text = logText(kEffectName);
    EXPECT_NE(text.find("[ERROR] Failed to fetch clip Background: "), std::string::npos);
    EXPECT_NE(text.find("[DEBUG] GenericEffect constructor completed: 2 clips fetched"),
              std::string::npos);

    // An identity then has no clip to name.
    host.setNumbers("level", {0.5});
    // level at 0.5 makes an identity condition hold, but the identity target is Background, which
    // was never fetched, so the call returns true with the clip still null.
    OFX::Clip* clip = nullptr;
    double time = 0.0;
    EXPECT_TRUE(effect.isIdentity(OFX::IsIdentityArguments{}, clip, time));
    EXPECT_EQ(clip, nullptr);
}

// A non-null text selects the string path and leaves numbers unused; otherwise numbers go to the
// host and expected holds one scalar or four vector components.
struct ValueCase {
    const char* name;
    std::vector<double> numbers;
    const char* text;
    const char* kind;
    std::vector<double> expected;  // scalars: one value; vectors: x, y, z, w
};

// Lets gtest print a case by its parameter name instead of its raw bytes.
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

class ParameterValueReadTest : public GenericEffectTest,
                               public testing::WithParamInterface<ValueCase> {};

TEST_P(ParameterValueReadTest, ReadsTheHostValueAtTheTimeAsTheDefinitionTypeSays) {
    const ValueCase& c = GetParam();
    if (c.text != nullptr) {
        host.setText(c.name, c.text);
    } else {
        host.setNumbers(c.name, c.numbers);
    }
    // Fetched explicitly, since a lookup before fetching reports the parameter as not found.
    effect.fetchParametersLazily();
    const ParameterValue value = effect.getParameterValue(c.name, 3.0);
    EXPECT_EQ(value.getType(), c.kind);
    if (c.text != nullptr) {
        EXPECT_EQ(value.asString(), c.text);
    } else if (c.expected.size() == 1) {
        EXPECT_DOUBLE_EQ(value.asDouble(), c.expected[0]);
    } else {
        // The components start at zero; the vec2 and vec3 cases expect 0 in the places their
        // values do not fill, for example center gives (0.5, -0.25, 0, 0).
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
        value.asVec4(x, y, z, w);
        const std::vector<float> got = {x, y, z, w};
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i], static_cast<float>(c.expected[i])) << "component " << i;
        }
    }
}

// Each case is named after its parameter, which is why every name here must be unique and a valid
// test-name identifier.
INSTANTIATE_TEST_SUITE_P(
    Types, ParameterValueReadTest,
    testing::Values(ValueCase{"amount", {0.75}, nullptr, "double", {0.75}},
                    ValueCase{"level", {0.5}, nullptr, "double", {0.5}},
                    ValueCase{"count", {7}, nullptr, "int", {7}},
                    ValueCase{"flag", {1}, nullptr, "bool", {1}},
                    ValueCase{"mode", {2}, nullptr, "int", {2}},
                    ValueCase{"tint", {0.1, 0.2, 0.3}, nullptr, "vec3", {0.1, 0.2, 0.3, 0}},
                    ValueCase{"glow", {0.1, 0.2, 0.3, 0.4}, nullptr, "vec4", {0.1, 0.2, 0.3, 0.4}},
                    ValueCase{"center", {0.5, -0.25}, nullptr, "vec2", {0.5, -0.25, 0, 0}},
                    ValueCase{"offset", {4, 5, 6}, nullptr, "vec3", {4, 5, 6, 0}},
                    ValueCase{"title", {}, "a text", "string", {}}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// Types with no host counterpart, curve and vec4, are logged and skipped, and load_preset fails on
// the host, leaving 17 fetched in all.
TEST_F(GenericEffectTest, FetchSkipsTypesWithoutAHostParameterAndLogsTheMissingButton) {
    effect.fetchParametersLazily();
    const std::string text = log();
    EXPECT_NE(text.find("[ERROR] Unsupported parameter type: curve"), std::string::npos);
    EXPECT_NE(text.find("[ERROR] Unsupported parameter type: vec4"), std::string::npos);
    EXPECT_NE(text.find("[ERROR] Failed to fetch load_preset: "), std::string::npos);
    // 12 of the definition's 14 parameters and 5 of the 6 framework names.
    EXPECT_NE(text.find("[DEBUG] Fetched 17 parameters (including framework params)"),
              std::string::npos);
}

// Whichever way a value is missing, not found (falloff, quad) or of an unsupported type (filepath,
// pushbutton), the read gives a double of 0.0.
TEST_F(GenericEffectTest, ParametersWithoutAValueReadAsZero) {
    effect.fetchParametersLazily();
    for (const char* name : {"falloff", "quad", "texture", "refresh_presets"}) {
        const ParameterValue value = effect.getParameterValue(name, 0.0);
        EXPECT_EQ(value.getType(), "double") << name;
        EXPECT_EQ(value.asDouble(), 0.0) << name;
    }
    const std::string text = log();
    EXPECT_NE(text.find("[ERROR] Parameter falloff not found"), std::string::npos);
    EXPECT_NE(text.find("[ERROR] Parameter quad not found"), std::string::npos);
    EXPECT_NE(text.find("[ERROR] Unsupported parameter type: filepath"), std::string::npos);
    EXPECT_NE(text.find("[ERROR] Unsupported parameter type: pushbutton"), std::string::npos);
}

// No fetch is made first, so even a defined parameter is not found yet; the read still comes back
// typed as double.
TEST_F(GenericEffectTest, ParametersAreNotFetchedBeforeTheyAreNeeded) {
    EXPECT_EQ(effect.getParameterValue("amount", 0.0).getType(), "double");
    EXPECT_NE(log().find("[ERROR] Parameter amount not found"), std::string::npos);
}

struct CountCase {
    const char* name;
    double hostValue;
    int expected;
    const char* logLine;  // null: nothing to look for
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.name << " = " << c.hostValue;
}

class IntParameterTest : public GenericEffectTest, public testing::WithParamInterface<CountCase> {};

// The value is truncated toward zero and then raised to at least 1: 2.9 becomes 2, 0.4 becomes 0
// and then 1, and -3.5 becomes -3 (not -4) and then 1.
TEST_P(IntParameterTest, GivesACountOfAtLeastOne) {
    const CountCase& c = GetParam();
    // Skipped for the "missing" case, which has no host parameter to set.
    if (host.hasParam(c.name)) {
        host.setNumbers(c.name, {c.hostValue});
    }
    effect.fetchParametersLazily();
    EXPECT_EQ(effect.getIntParameter(c.name, 1.0), c.expected);
    if (c.logLine != nullptr) {
        EXPECT_NE(log().find(c.logLine), std::string::npos) << c.logLine;
    }
}

// mode, though it reads as an int kind through getParameterValue, is refused here and defaults to
// 1, as is an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Counts, IntParameterTest,
    testing::Values(
        CountCase{"amount", 2.9, 2,
                  "Parameter amount is double/float (2.90), converting to int (2)"},
        CountCase{"amount", 0.4, 1, "Parameter amount has value 0 < 1, clamping to 1"},
        CountCase{"amount", -3.5, 1, "Parameter amount has value -3 < 1, clamping to 1"},
        CountCase{"count", 7, 7, nullptr},
        CountCase{"count", 0, 1, "Parameter count has value 0 < 1, clamping to 1"},
        CountCase{"missing", 0, 1,
                  "Dynamic execution parameter not found: missing, defaulting to 1"},
        CountCase{"mode", 2, 1, "Parameter mode is not int/float/double type, defaulting to 1"}));

// An empty hostValue leaves the host parameter unset, as the missing_reads_zero case needs.
struct ConditionCase {
    const char* label;
    const char* parameter;
    const char* op;
    double value;
    std::vector<double> hostValue;
    bool holds;
};

void PrintTo(const ConditionCase& c, std::ostream* out) {
    *out << c.label;
}

class IdentityConditionTest : public GenericEffectTest,
                              public testing::WithParamInterface<ConditionCase> {};

TEST_P(IdentityConditionTest, ComparesTheValueAsADouble) {
    const ConditionCase& c = GetParam();
    if (!c.hostValue.empty()) {
        host.setNumbers(c.parameter, c.hostValue);
    }
    effect.fetchParametersLazily();
    // The condition is built directly rather than read from the definition, so any parameter,
    // operator and value can be tried.
    const XMLEffectDefinition::IdentityConditionDef condition{c.parameter, c.op, c.value};
    EXPECT_EQ(effect.evaluateIdentityCondition(condition, 2.0), c.holds);
}

// NaN compares false under every ordered and equality test and true only under notEqual, as the
// nan cases expect.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Operators are matched as exact lowercase words, so "Equal" and "==" never hold; equality is
// exact (0.2500001 fails against 0.25); a vec3 colour and a missing parameter both compare as 0.
INSTANTIATE_TEST_SUITE_P(
    Operators, IdentityConditionTest,
    testing::Values(ConditionCase{"lessEqual_equal", "amount", "lessEqual", 0.0, {0.0}, true},
                    ConditionCase{"lessEqual_above", "amount", "lessEqual", 0.0, {0.1}, false},
                    ConditionCase{"equal_exact", "amount", "equal", 0.25, {0.25}, true},
                    ConditionCase{"equal_near", "amount", "equal", 0.25, {0.2500001}, false},
                    ConditionCase{"lessThan_below", "amount", "lessThan", 1.0, {0.5}, true},
                    ConditionCase{"lessThan_equal", "amount", "lessThan", 1.0, {1.0}, false},
                    ConditionCase{"greaterThan_above", "amount", "greaterThan", 1.0, {2.0}, true},
                    ConditionCase{"greaterThan_equal", "amount", "greaterThan", 1.0, {1.0}, false},
                    ConditionCase{"greaterEqual_equal", "amount", "greaterEqual", 1.0, {1.0}, true},
                    ConditionCase{
                        "greaterEqual_below", "amount", "greaterEqual", 1.0, {0.99}, false},
                    ConditionCase{"notEqual_other", "amount", "notEqual", 1.0, {2.0}, true},
                    ConditionCase{"notEqual_same", "amount", "notEqual", 1.0, {1.0}, false},
                    ConditionCase{"nan_lessEqual", "amount", "lessEqual", 0.0, {kNaN}, false},
                    ConditionCase{"nan_equal", "amount", "equal", 0.0, {kNaN}, false},
                    ConditionCase{"nan_lessThan", "amount", "lessThan", 0.0, {kNaN}, false},
                    ConditionCase{"nan_greaterThan", "amount", "greaterThan", 0.0, {kNaN}, false},
                    ConditionCase{"nan_greaterEqual", "amount", "greaterEqual", 0.0, {kNaN}, false},
                    ConditionCase{"nan_notEqual", "amount", "notEqual", 0.0, {kNaN}, true},
                    ConditionCase{"capitalised_name", "amount", "Equal", 0.25, {0.25}, false},
                    ConditionCase{"symbol", "amount", "==", 0.25, {0.25}, false},
                    ConditionCase{"boolean_on", "flag", "equal", 1.0, {1}, true},
                    ConditionCase{"choice_index", "mode", "equal", 2.0, {2}, true},
                    ConditionCase{"colour_reads_zero", "tint", "equal", 0.0, {1, 1, 1}, true},
                    ConditionCase{"missing_reads_zero", "falloff", "lessEqual", 0.0, {}, true}),
    [](const testing::TestParamInfo<ConditionCase>& info) {
        return std::string(info.param.label);
    });

// Each evaluation logs the unknown operator again rather than only once.
TEST_F(GenericEffectTest, UnknownOperatorIsLoggedAtEveryEvaluation) {
    effect.fetchParametersLazily();
    const XMLEffectDefinition::IdentityConditionDef condition{"amount", "Equal", 0.0};
    effect.evaluateIdentityCondition(condition, 0.0);
    effect.evaluateIdentityCondition(condition, 1.0);
    const std::string text = log();
    const std::string line = "[DEBUG] WARNING: Unknown identity operator: Equal";
    const std::size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos);
    // Searching again from just past the first hit proves a second copy of the line exists.
    EXPECT_NE(text.find(line, first + 1), std::string::npos);
}

// With amount 0 and level 0 no condition holds, so the effect returns false without writing either
// out-argument.
TEST_F(GenericEffectTest, NotAnIdentityLeavesTheOutArgumentsAlone) {
    host.setNumbers("amount", {0.0});
    host.setNumbers("level", {0.0});
    // An arbitrary non-null sentinel, only ever compared and never dereferenced, to show the
    // pointer is not overwritten.
    OFX::Clip* clip = reinterpret_cast<OFX::Clip*>(&host);
    double time = 99.0;
    OFX::IsIdentityArguments args;
    args.time = 4.0;
    EXPECT_FALSE(effect.isIdentity(args, clip, time));
    EXPECT_EQ(clip, reinterpret_cast<OFX::Clip*>(&host));
    EXPECT_EQ(time, 99.0);
}

TEST_F(GenericEffectTest, ALaterConditionMakesAnIdentityOfTheFirstInput) {
    // The first condition (amount > 100) fails, the second (level == 0.5)
    // holds, read before any render: the handles are fetched first.
    host.setNumbers("amount", {5.0});
    host.setNumbers("level", {0.5});
    OFX::Clip* clip = nullptr;
    double time = 0.0;
    OFX::IsIdentityArguments args;
    args.time = 7.5;
    // The identity time is copied from args.time, 7.5 here, and the clip is the first input,
    // Background.
    ASSERT_TRUE(effect.isIdentity(args, clip, time));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getName(), "Background");
    EXPECT_EQ(time, 7.5);
    EXPECT_NE(log().find("[DEBUG] Identity condition met"), std::string::npos);
}

// The name is what follows the last '/' or '\', with one trailing ".xml" removed unless nothing
// would be left: ".xml" stays whole, "two.dots.xml" loses only its last extension, and a trailing
// separator gives an empty name.
TEST(GenericEffectBundleNameTest, IsTheDefinitionFileNameWithoutXml) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/OFX/Plugins/overlay_test.ofx.bundle/Contents/effects/overlay_test.xml",
         "overlay_test"},
        {"C:\\effects\\glow.xml", "glow"},
        {"mixed/dir\\name.xml", "name"},
        {"a.xml", "a"},
        {".xml", ".xml"},
        {"plain", "plain"},
        {"two.dots.xml", "two.dots"},
        {"folder/", ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(GenericEffect::deriveBundleName(path), name) << path;
    }
}

}  // namespace
