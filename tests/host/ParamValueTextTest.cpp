// A user's value texts (`ofxhost --set`, `--time`): what fits the parameter is
// set, anything else is refused with a message saying why, before any number
// is converted in a way that could overflow.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/InstanceCommands.h"
#include "library/Host.h"
#include "library/HostError.h"
#include "library/ImageEffect.h"
#include "library/ParamValueText.h"
#include "ofx/api/ofx_api.h"

namespace {

using ofxhost::ImageEffect;

// An instance with one parameter of each kind a user sets by number.
class ParamValueTextFixture {
  public:
    // Every parameter is defined on the descriptor before the instance is made last, so the
    // instance holds them all. "wide" has no range, so only the int limits bound it.
    ParamValueTextFixture() {
        ofxhost::PropertySet& count = define(kOfxParamTypeInteger, "count");
        count.setInts(kOfxParamPropMin, {-5});
        count.setInts(kOfxParamPropMax, {10});
        define(kOfxParamTypeInteger, "wide");
        ofxhost::PropertySet& gain = define(kOfxParamTypeDouble, "gain");
        gain.setDoubles(kOfxParamPropMin, {0.0});
        gain.setDoubles(kOfxParamPropMax, {1.0});
        ofxhost::PropertySet& spot = define(kOfxParamTypeDouble2D, "spot");
        spot.setDoubles(kOfxParamPropMin, {-1.0, -0.5});
        spot.setDoubles(kOfxParamPropMax, {1.0, 0.5});
        define(kOfxParamTypeRGB, "tint");
        define(kOfxParamTypeChoice, "mode").setStrings(kOfxParamPropChoiceOption, {"a", "b"});
        instance = ImageEffect::instance(*descriptor, kOfxImageEffectContextFilter);
    }

    // Dereferences find's result, so the name must be one defined in the constructor.
    ofxhost::Param& param(const std::string& name) { return *instance->params().find(name); }

  private:
    // paramDefine hands the new parameter back through its last argument. The test continues on
    // its properties to set ranges or options.
    ofxhost::PropertySet& define(const char* type, const char* name) {
        ofxhost::Param* param = nullptr;
        descriptor->params().define(type, name, param);
        return param->properties();
    }

    // These members are initialised in declaration order, and each uses the one before it: the
    // host, then the described effect, then its context descriptor.
    ofxhost::Host host;
    std::unique_ptr<ImageEffect> described = ImageEffect::describeDescriptor(host, "/bundle");
    std::unique_ptr<ImageEffect> descriptor = ImageEffect::contextDescriptor(*described);

  public:
    // Declared after the descriptor, the instance is destroyed before it.
    std::unique_ptr<ImageEffect> instance;
};

// A case with numbers must succeed. A case without them must throw a HostError whose message
// contains error.
struct TextCase {
    const char* what;
    const char* param;
    std::string text;
    // Set: the numbers the parameter holds afterwards.
    std::optional<std::vector<double>> numbers;
    // Refused: a part of the message.
    std::string error;
};

// Prints only the case name in gtest output instead of dumping the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

class ParamValueTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ParamValueTextTest, SetsWhatFitsAndRefusesTheRest) {
    ParamValueTextFixture fixture;
    const TextCase& c = GetParam();
    ofxhost::Param& param = fixture.param(c.param);
    // A snapshot taken before the call, so the refused branch can check the value was left as it
    // was.
    const std::vector<double> before = param.numbers();
    if (c.numbers) {
        ofxhost::assignValueText(param, c.text);
        EXPECT_EQ(param.numbers(), *c.numbers);
        return;
    }
    try {
        ofxhost::assignValueText(param, c.text);
        // This is reached only if assignValueText returned without throwing.
        ADD_FAILURE() << "'" << c.text << "' was taken";
    } catch (const ofxhost::HostError& error) {
        EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
    // A refused text leaves every component unchanged, even when only one axis of spot was out of
    // range.
    EXPECT_EQ(param.numbers(), before);
}

// Among the cases, "3e9" and "1e300" exceed int even for wide, which has no range. "-2147483648"
// is exactly the smallest int and is taken. Range messages print the parsed double, so "1e300"
// shows as 1e+300. mode has options 0 and 1, so index 2 is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParamValueTextTest,
    testing::Values(
        TextCase{"integer", "count", "7", std::vector<double>{7}, ""},
        TextCase{"integer_at_the_limit", "count", "-5", std::vector<double>{-5}, ""},
        TextCase{"integer_past_its_range", "count", "11", std::nullopt,
                 "cannot set count to '11': 11 is outside the range -5 to 10"},
        TextCase{"integer_beyond_int", "wide", "3e9", std::nullopt,
                 "expected whole numbers from -2147483648 to 2147483647"},
        TextCase{"integer_far_beyond_int", "wide", "1e300", std::nullopt, "expected whole numbers"},
        TextCase{"integer_at_the_int_limit", "wide", "-2147483648",
                 std::vector<double>{-2147483648.0}, ""},
        TextCase{"fraction_for_an_integer", "count", "2.5", std::nullopt, "expected whole numbers"},
        TextCase{"nan_for_an_integer", "count", "nan", std::nullopt,
                 "'nan' is not a finite number"},
        TextCase{"number", "gain", " 0.25 ", std::vector<double>{0.25}, ""},
        TextCase{"number_past_its_range", "gain", "1e300", std::nullopt,
                 "1e+300 is outside the range 0 to 1"},
        TextCase{"nan", "gain", "nan", std::nullopt, "'nan' is not a finite number"},
        TextCase{"infinity", "gain", "-inf", std::nullopt, "'-inf' is not a finite number"},
        TextCase{"beyond_a_double", "gain", "1e999", std::nullopt,
                 "'1e999' is not a finite number"},
        TextCase{"one_axis_past_its_range", "spot", "0.5,0.75", std::nullopt,
                 "0.75 is outside the range -0.5 to 0.5"},
        TextCase{"colour_without_a_range", "tint", "2,0.5,-1", std::vector<double>{2, 0.5, -1}, ""},
        TextCase{"colour_with_infinity", "tint", "1,inf,0", std::nullopt,
                 "'inf' is not a finite number"},
        TextCase{"choice_past_its_options", "mode", "2", std::nullopt, "the choice has 2 options"},
        TextCase{"choice_beyond_int", "mode", "1e300", std::nullopt, "expected whole numbers"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.what); });

// Times must be finite and fit in an int. 2147483647 is accepted while 2147483648 and −2147483649
// are not, and trailing text or an empty string is refused.
TEST(ParseTimeTest, TakesFiniteFrameTimesOnly) {
    EXPECT_EQ(ofxhost::parseTime("12"), 12.0);
    EXPECT_EQ(ofxhost::parseTime("-3.5"), -3.5);
    EXPECT_EQ(ofxhost::parseTime("2147483647"), 2147483647.0);
    for (const char* text :
         {"nan", "inf", "-inf", "1e300", "2147483648", "-2147483649", "12x", "", "1e999"}) {
        EXPECT_THROW(ofxhost::parseTime(text), ofxhost::HostError) << text;
    }
}

}  // namespace
