// The parameters and ui sections.
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "DefinitionDocuments.h"
#include "LogCapture.h"

namespace {

using ParameterDef = XMLEffectDefinition::ParameterDef;

// Wraps the given parameter elements in a parameters element and appends rest after it. It then
// passes the combined text through effectWith to loadDefinition. The error cases use rest to carry
// a ui section.
LoadedDefinition loadParameters(const std::string& parameters, const std::string& rest = "") {
    return loadDefinition(effectWith("<parameters>" + parameters + "</parameters>" + rest));
}

// The one parameter of a definition that must load.
ParameterDef onlyParameter(const std::string& element) {
    const auto loaded = loadParameters(element);
    EXPECT_TRUE(loaded.ok) << loaded->lastError();
    EXPECT_EQ(loaded->getParameters().size(), 1u);
    // The checks are EXPECT rather than ASSERT because ASSERT macros only work in void functions,
    // and this one must return a value. When the load fails or the list is empty, a default
    // ParameterDef comes back instead of indexing element 0 of an empty vector, and the caller's
    // field checks then fail visibly.
    return loaded->getParameters().empty() ? ParameterDef{} : loaded->getParameters()[0];
}

// One row of the numeric table. what names the case, element is a single parameter element, and
// the six numbers are the exact fields expected after loading.
struct NumericCase {
    const char* what;
    std::string element;
    double defaultValue, minValue, maxValue, displayMin, displayMax, increment;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NumericCase& c, std::ostream* os) {
    *os << c.what;
}

class NumericParameterTest : public ::testing::TestWithParam<NumericCase> {};

// Every numeric field is checked on every row, so a case also pins down the defaults of the
// attributes it leaves out.
TEST_P(NumericParameterTest, ReadsRangeAndDefaults) {
    const NumericCase& expected = GetParam();
    const ParameterDef parameter = onlyParameter(expected.element);
    EXPECT_DOUBLE_EQ(parameter.defaultValue, expected.defaultValue);
    EXPECT_DOUBLE_EQ(parameter.minValue, expected.minValue);
    EXPECT_DOUBLE_EQ(parameter.maxValue, expected.maxValue);
    EXPECT_DOUBLE_EQ(parameter.displayMin, expected.displayMin);
    EXPECT_DOUBLE_EQ(parameter.displayMax, expected.displayMax);
    EXPECT_DOUBLE_EQ(parameter.increment, expected.increment);
}

// only_min shows the defaults: default 0, max 1, increment 0.1, and display bounds that copy min
// and max (-5 and 1). int_reads_reals shows that an int type keeps fractions such as 3.9 and -2.7.
// In junk_reads_as_number_prefix, "2.5px" reads as 2.5 and "abc" as 0, so max and displayMax both
// end at 0. The capitalised type leaves every field, increment included, at 0. The name generator
// passes what through, so every what must be a valid gtest name.
INSTANTIATE_TEST_SUITE_P(
    Parameters, NumericParameterTest,
    ::testing::Values(
        NumericCase{"only_min", "<parameter name=\"p\" type=\"double\" min=\"-5\"/>", 0, -5, 1, -5,
                    1, 0.1},
        NumericCase{"every_attribute",
                    "<parameter name=\"p\" type=\"float\" default=\"0.5\" min=\"-2\" max=\"8\" "
                    "displayMin=\"0\" displayMax=\"4\" inc=\"0.25\"/>",
                    0.5, -2, 8, 0, 4, 0.25},
        NumericCase{"int_reads_reals",
                    "<parameter name=\"p\" type=\"int\" default=\"3.9\" min=\"-2.7\" max=\"10\"/>",
                    3.9, -2.7, 10, -2.7, 10, 0.1},
        NumericCase{"junk_reads_as_number_prefix",
                    "<parameter name=\"p\" type=\"double\" default=\"2.5px\" max=\"abc\"/>", 2.5, 0,
                    0, 0, 0, 0.1},
        // Types are compared exactly: "Double" keeps only the common attributes.
        NumericCase{"capitalised_type_is_not_numeric",
                    "<parameter name=\"p\" type=\"Double\" default=\"3\" min=\"1\" max=\"9\"/>", 0,
                    0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<NumericCase>& info) { return info.param.what; });

// Parameter b has label="" and still gets "b", so an empty label falls back to the name just like
// a missing one. The hint default is empty, resDependent defaults to "none", and a given
// resDependent such as "xy" is kept unchanged.
TEST(ParameterSectionTest, CommonAttributes) {
    const auto loaded = loadParameters(
        "<parameter name=\"a\" type=\"float\"/>"
        "<parameter name=\"b\" type=\"float\" label=\"\" hint=\"Help\" "
        "res_dependent=\"xy\"/>"
        "<parameter name=\"c\" type=\"float\" label=\"Gain\"/>");
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    const auto& parameters = loaded->getParameters();
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0].label, "a");
    EXPECT_EQ(parameters[0].hint, "");
    EXPECT_EQ(parameters[0].resDependent, "none");
    EXPECT_EQ(parameters[1].label, "b");
    EXPECT_EQ(parameters[1].hint, "Help");
    EXPECT_EQ(parameters[1].resDependent, "xy");
    EXPECT_EQ(parameters[2].label, "Gain");
    EXPECT_EQ(parameters[2].type, "float");
}

// Each type reads only its own attributes. For bool, default "true" gives true and no default
// gives false. The pushbutton's default="1" is not read, so it stays 0. A curve without attributes
// gets shape "linear" and background 0. The text type's default="x" is not read, so it stays "".
TEST(ParameterSectionTest, TypeSpecificAttributes) {
    const auto loaded = loadParameters(
        "<parameter name=\"on\" type=\"bool\" default=\"true\"/>"
        "<parameter name=\"off\" type=\"bool\"/>"
        "<parameter name=\"title\" type=\"string\" default=\"Hello\"/>"
        "<parameter name=\"lut\" type=\"filepath\" default=\"/tmp/a.cube\"/>"
        "<parameter name=\"lut2\" type=\"filepath\" mustexist=\"true\"/>"
        "<parameter name=\"go\" type=\"pushbutton\" default=\"1\"/>"
        "<parameter name=\"ramp\" type=\"curve\"/>"
        "<parameter name=\"ease\" type=\"curve\" default_shape=\"ease_in\" curve_background=\"2\"/>"
        "<parameter name=\"note\" type=\"text\" default=\"x\"/>");
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    EXPECT_TRUE(loaded->getParameter("on").defaultBool);
    EXPECT_FALSE(loaded->getParameter("off").defaultBool);
    EXPECT_EQ(loaded->getParameter("title").defaultString, "Hello");
    // Only file paths read mustexist; other records keep the record default.
    EXPECT_TRUE(loaded->getParameter("title").mustExist);
    EXPECT_EQ(loaded->getParameter("lut").defaultString, "/tmp/a.cube");
    // A file path without mustexist reads as false, unlike the true left on the string record
    // above.
    EXPECT_FALSE(loaded->getParameter("lut").mustExist);
    EXPECT_TRUE(loaded->getParameter("lut2").mustExist);
    EXPECT_DOUBLE_EQ(loaded->getParameter("go").defaultValue, 0.0);
    EXPECT_EQ(loaded->getParameter("ramp").defaultShape, "linear");
    EXPECT_EQ(loaded->getParameter("ramp").curveBackground, 0);
    EXPECT_EQ(loaded->getParameter("ease").defaultShape, "ease_in");
    EXPECT_EQ(loaded->getParameter("ease").curveBackground, 2);
    EXPECT_EQ(loaded->getParameter("note").defaultString, "");
}

// The choice default 1.9 is kept as a real number, not rounded. An option without a label takes
// its value as the label ("multiply").
TEST(ParameterSectionTest, ChoiceOptions) {
    const ParameterDef choice = onlyParameter(
        "<parameter name=\"mode\" type=\"choice\" default=\"1.9\">"
        "<option value=\"add\" label=\"Add\"/><option value=\"multiply\"/>"
        "</parameter>");
    EXPECT_DOUBLE_EQ(choice.defaultValue, 1.9);
    ASSERT_EQ(choice.options.size(), 2u);
    EXPECT_EQ(choice.options[0].value, "add");
    EXPECT_EQ(choice.options[0].label, "Add");
    EXPECT_EQ(choice.options[1].value, "multiply");
    EXPECT_EQ(choice.options[1].label, "multiply");
}

// One row of the component table. components lists the expected parts in order, each given as
// name, default, min, max and increment.
struct ComponentCase {
    const char* what;
    std::string element;
    std::vector<XMLEffectDefinition::ParameterComponentDef> components;
};

void PrintTo(const ComponentCase& c, std::ostream* os) {
    *os << c.what;
}

class ComponentTest : public ::testing::TestWithParam<ComponentCase> {};

// Component counts are asserted first so that indexing parameter.components cannot run past its
// end. Each failure message carries the index i, so a mismatch points at the component involved.
TEST_P(ComponentTest, BuildsComponents) {
    const ComponentCase& expected = GetParam();
    const ParameterDef parameter = onlyParameter(expected.element);
    ASSERT_EQ(parameter.components.size(), expected.components.size());
    for (std::size_t i = 0; i < expected.components.size(); ++i) {
        const auto& got = parameter.components[i];
        const auto& want = expected.components[i];
        EXPECT_EQ(got.name, want.name) << i;
        EXPECT_DOUBLE_EQ(got.defaultValue, want.defaultValue) << i;
        EXPECT_DOUBLE_EQ(got.minValue, want.minValue) << i;
        EXPECT_DOUBLE_EQ(got.maxValue, want.maxValue) << i;
        EXPECT_DOUBLE_EQ(got.increment, want.increment) << i;
    }
}

// Without component children, the pieces of the default list set how many components there are.
// vec2_one_default yields a single x, and a trailing comma adds nothing. vec4 uses r,g,b,a and
// drops a fifth piece. min and max lists fill components by position, and the rest fall back to 0
// and 1: in short_range_lists, y gets min 0, and max="" leaves both at 1. Component children
// replace the list and may use any name. With neither children nor a default, no components are
// built, and min="x" raises no error. string ignores component children.
INSTANTIATE_TEST_SUITE_P(
    Parameters, ComponentTest,
    ::testing::Values(
        ComponentCase{"vec2_lists",
                      "<parameter name=\"p\" type=\"vec2\" default=\"0.0,0.0\" min=\"-1.0,-0.5\" "
                      "max=\"1.0,0.5\"/>",
                      {{"x", 0, -1, 1, 0.01}, {"y", 0, -0.5, 0.5, 0.01}}},
        ComponentCase{"vec2_one_default",
                      "<parameter name=\"p\" type=\"vec2\" default=\"0.25\"/>",
                      {{"x", 0.25, 0, 1, 0.01}}},
        ComponentCase{"vec3_defaults",
                      "<parameter name=\"p\" type=\"vec3\" default=\"1,2,3\"/>",
                      {{"x", 1, 0, 1, 0.01}, {"y", 2, 0, 1, 0.01}, {"z", 3, 0, 1, 0.01}}},
        ComponentCase{"color_defaults",
                      "<parameter name=\"p\" type=\"color\" default=\"1.0,0.5,0.0\"/>",
                      {{"r", 1, 0, 1, 0.01}, {"g", 0.5, 0, 1, 0.01}, {"b", 0, 0, 1, 0.01}}},
        ComponentCase{"vec4_drops_surplus",
                      "<parameter name=\"p\" type=\"vec4\" default=\"1,2,3,4,5\"/>",
                      {{"r", 1, 0, 1, 0.01},
                       {"g", 2, 0, 1, 0.01},
                       {"b", 3, 0, 1, 0.01},
                       {"a", 4, 0, 1, 0.01}}},
        ComponentCase{"short_range_lists",
                      "<parameter name=\"p\" type=\"vec2\" default=\" 1, 2\" min=\"-1\" "
                      "max=\"\"/>",
                      {{"x", 1, -1, 1, 0.01}, {"y", 2, 0, 1, 0.01}}},
        ComponentCase{"trailing_comma_adds_nothing",
                      "<parameter name=\"p\" type=\"vec3\" default=\"4,5,\"/>",
                      {{"x", 4, 0, 1, 0.01}, {"y", 5, 0, 1, 0.01}}},
        ComponentCase{"children_win_over_list",
                      "<parameter name=\"p\" type=\"color\" default=\"9,9,9\">"
                      "<component name=\"r\" default=\"0.2\" min=\"-1\" max=\"2\" inc=\"0.5\"/>"
                      "<component name=\"alpha\"/></parameter>",
                      {{"r", 0.2, -1, 2, 0.5}, {"alpha", 0, 0, 1, 0.01}}},
        ComponentCase{
            "neither_children_nor_default", "<parameter name=\"p\" type=\"vec2\" min=\"x\"/>", {}},
        ComponentCase{"color_rgba_defaults",
                      "<parameter name=\"p\" type=\"color_rgba\" default=\"0.1,0.2,0.3,0.4\"/>",
                      {{"r", 0.1, 0, 1, 0.01},
                       {"g", 0.2, 0, 1, 0.01},
                       {"b", 0.3, 0, 1, 0.01},
                       {"a", 0.4, 0, 1, 0.01}}},
        ComponentCase{"color_rgba_without_alpha",
                      "<parameter name=\"p\" type=\"color_rgba\" default=\"1,0.5,0\"/>",
                      {{"r", 1, 0, 1, 0.01}, {"g", 0.5, 0, 1, 0.01}, {"b", 0, 0, 1, 0.01}}},
        ComponentCase{"other_types_ignore_components",
                      "<parameter name=\"p\" type=\"string\" default=\"1,1,1,1\">"
                      "<component name=\"r\"/></parameter>",
                      {}}),
    [](const ::testing::TestParamInfo<ComponentCase>& info) { return info.param.what; });

// parameters goes inside the parameters element, ui is appended after it, and error is the exact
// lastError text expected.
struct SectionErrorCase {
    const char* what;
    std::string parameters;
    std::string ui;
    std::string error;
};

void PrintTo(const SectionErrorCase& c, std::ostream* os) {
    *os << c.what;
}

class ParameterErrorTest : public ::testing::TestWithParam<SectionErrorCase> {};

// The whole lastError text is compared, so changing any message wording breaks these rows.
TEST_P(ParameterErrorTest, FailsTheDefinition) {
    const auto loaded = loadParameters(GetParam().parameters, GetParam().ui);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded->lastError(), GetParam().error);
}

// A valid parameter, so the ui rows can only fail on the ui section itself.
const std::string GAIN = "<parameter name=\"gain\" type=\"float\"/>";

// The list rows show that a list piece with no number fails the whole load with the text "stod".
// This is unlike single numeric attributes, where "abc" reads as 0. The failing pieces are an
// empty piece between commas, a word, a number beyond double range, and even a third min piece on
// a vec2, which is parsed although no component uses it. The ui messages differ in capitalisation
// ("group" against "Column"), and an undeclared reference names the missing parameter.
INSTANTIATE_TEST_SUITE_P(
    Parameters, ParameterErrorTest,
    ::testing::Values(
        SectionErrorCase{"parameter_without_name", "<parameter type=\"float\"/>", "",
                         "Parameter must have a name attribute"},
        SectionErrorCase{"parameter_without_type", "<parameter name=\"p\"/>", "",
                         "Parameter must have a type attribute"},
        SectionErrorCase{"option_without_value",
                         "<parameter name=\"p\" type=\"choice\"><option label=\"A\"/></parameter>",
                         "", "Option must have a value attribute"},
        SectionErrorCase{"component_without_name",
                         "<parameter name=\"p\" type=\"vec2\"><component default=\"1\"/>"
                         "</parameter>",
                         "", "Component must have a name attribute"},
        SectionErrorCase{"empty_piece_in_default",
                         "<parameter name=\"p\" type=\"vec3\" "
                         "default=\"1,,2\"/>",
                         "", "stod"},
        SectionErrorCase{"word_in_default",
                         "<parameter name=\"p\" type=\"color\" "
                         "default=\"red,0,0\"/>",
                         "", "stod"},
        SectionErrorCase{"number_too_large",
                         "<parameter name=\"p\" type=\"vec2\" "
                         "default=\"1e999,0\"/>",
                         "", "stod"},
        SectionErrorCase{"surplus_min_piece_still_read",
                         "<parameter name=\"p\" type=\"vec2\" default=\"0,0\" min=\"0,0,x\"/>", "",
                         "stod"},
        SectionErrorCase{"group_without_name", GAIN,
                         "<ui><group><parameter>gain</parameter>"
                         "</group></ui>",
                         "group must have a name attribute"},
        SectionErrorCase{"empty_group", GAIN, "<ui><group name=\"g\" label=\"G\"/></ui>",
                         "group must contain either columns or direct parameter references"},
        SectionErrorCase{"column_without_name", GAIN,
                         "<ui><group name=\"g\"><column><parameter>gain</parameter></column>"
                         "</group></ui>",
                         "Column must have a name attribute"},
        SectionErrorCase{"empty_reference", GAIN,
                         "<ui><group name=\"g\"><parameter></parameter></group></ui>",
                         "Parameter reference cannot be empty"},
        SectionErrorCase{"undeclared_reference", GAIN,
                         "<ui><group name=\"g\"><column name=\"c\"><parameter>gian</parameter>"
                         "</column></group></ui>",
                         "Referenced parameter does not exist: gian"}),
    [](const ::testing::TestParamInfo<SectionErrorCase>& info) { return info.param.what; });

// The ui section precedes the parameters section, so references must be checked after both are
// read. The test also shows further rules. A group may hold direct references and columns
// together, and they are kept apart. gain may appear both directly and in a column, and mix in two
// groups. open="false" gives false, while a missing open gives true. A column without a tooltip
// gets "".
TEST(ParameterSectionTest, UIGroupsColumnsAndReferences) {
    LogCapture log;
    // The ui section comes first in the document and still resolves.
    const auto loaded = loadDefinition(
        "<effect name=\"Test\" category=\"Tests\">"
        "<ui>"
        "<group name=\"Look\" label=\"ignored\" tooltip=\"Tone\" open=\"false\">"
        "<parameter>gain</parameter>"
        "<column name=\"Left\" tooltip=\"L\"><parameter>bias</parameter>"
        "<parameter>gain</parameter></column>"
        "<column name=\"Right\"><parameter>mix</parameter></column>"
        "</group>"
        "<group name=\"More\"><parameter>mix</parameter></group>"
        "</ui>"
        "<parameters><parameter name=\"gain\" type=\"float\"/><parameter name=\"bias\" "
        "type=\"float\"/><parameter name=\"mix\" type=\"float\"/></parameters>"
        "<pipeline/></effect>");
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    const auto& groups = loaded->getUIGroups();
    ASSERT_EQ(groups.size(), 2u);

    const auto& look = groups[0];
    EXPECT_EQ(look.name, "Look");
    EXPECT_EQ(look.tooltip, "Tone");
    EXPECT_FALSE(look.open);
    ASSERT_EQ(look.columns.size(), 2u);
    EXPECT_EQ(look.columns[0].name, "Left");
    EXPECT_EQ(look.columns[0].tooltip, "L");
    ASSERT_EQ(look.columns[0].parameters.size(), 2u);
    EXPECT_EQ(look.columns[0].parameters[0].name, "bias");
    EXPECT_EQ(look.columns[0].parameters[1].name, "gain");
    EXPECT_EQ(look.columns[1].tooltip, "");
    ASSERT_EQ(look.columns[1].parameters.size(), 1u);
    EXPECT_EQ(look.columns[1].parameters[0].name, "mix");
    ASSERT_EQ(look.parameters.size(), 1u);
    EXPECT_EQ(look.parameters[0].name, "gain");

    EXPECT_EQ(groups[1].name, "More");
    EXPECT_TRUE(groups[1].open);
    EXPECT_TRUE(groups[1].columns.empty());

    // The parse-start line must be found before the completion line. The completion line's count
    // of 2 matches the two groups read.
    EXPECT_LT(log.find("[INFO] XMLEffectDefinition::parseUI called"),
              log.find("[INFO] XMLEffectDefinition::parseUI completed, parsed 2 groups"));
    EXPECT_TRUE(log.hasLine("[INFO] XMLEffectDefinition::parseUI completed, parsed 2 groups"));
}

}  // namespace
