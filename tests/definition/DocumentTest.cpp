// The document as a whole: loading, metadata, inputs, resources and lookups.
#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

#include "CommaDecimalLocale.h"
#include "DefinitionDocuments.h"
#include "LogCapture.h"

namespace {

// Every metadata attribute is read as written, and both "yes" and "1" count as true for the
// support flags. A successful load leaves lastError() empty and lastErrorOffset() at -1.
TEST(DocumentTest, ReadsMetadataAndDescription) {
    const auto loaded = loadDefinition(
        "<effect name=\"Glow\" category=\"Light\" version=\"2.1\" debug_level=\"debug\" "
        "supports_timeline=\"yes\" supports_matte=\"1\">"
        "<description>Soft glow</description>"
        "<pipeline/></effect>");
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    EXPECT_EQ(loaded->getName(), "Glow");
    EXPECT_EQ(loaded->getCategory(), "Light");
    EXPECT_EQ(loaded->getVersion(), "2.1");
    EXPECT_EQ(loaded->getDebugLevel(), "debug");
    EXPECT_TRUE(loaded->supportsTimeline());
    EXPECT_TRUE(loaded->supportsMatte());
    EXPECT_EQ(loaded->getDescription(), "Soft glow");
    EXPECT_TRUE(loaded->lastError().empty());
    EXPECT_EQ(loaded->lastErrorOffset(), -1);
}

// effectWith("") is expected to load, so every value checked here is a default: the version is
// empty, the debug level is "none", both flags are false and each collection is empty.
TEST(DocumentTest, MetadataDefaultsWhenAttributesAreAbsent) {
    const auto loaded = loadDefinition(effectWith(""));
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    EXPECT_EQ(loaded->getVersion(), "");
    EXPECT_EQ(loaded->getDebugLevel(), "none");
    EXPECT_FALSE(loaded->supportsTimeline());
    EXPECT_FALSE(loaded->supportsMatte());
    EXPECT_EQ(loaded->getDescription(), "");
    EXPECT_TRUE(loaded->getInputs().empty());
    EXPECT_TRUE(loaded->getBundledResources().empty());
    EXPECT_TRUE(loaded->getParameters().empty());
    EXPECT_TRUE(loaded->getUIGroups().empty());
    EXPECT_TRUE(loaded->getIdentityConditions().empty());
    EXPECT_FALSE(loaded->hasOverlays());
}

// One definition that must fail to load: `what` names the case, `text` is the definition and
// `error` is the exact message expected from lastError().
struct LoadFailureCase {
    const char* what;
    std::string text;
    std::string error;
    // The element the error points at; null: no place in the text.
    const char* at;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoadFailureCase& c, std::ostream* os) {
    *os << c.what;
}

class LoadFailureTest : public ::testing::TestWithParam<LoadFailureCase> {};

// The expected offset points just past the '<' of the first element named by `at`. For "effect" in
// a text that starts with "<effect", find() gives 0 and adding 1 gives 1, the first letter of the
// name. A null `at` expects -1, meaning the error has no place in the text.
TEST_P(LoadFailureTest, FailsWithItsMessage) {
    const auto loaded = loadDefinition(GetParam().text);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded->lastError(), GetParam().error);
    const std::ptrdiff_t at =
        GetParam().at == nullptr
            ? -1
            : static_cast<std::ptrdiff_t>(GetParam().text.find(std::string("<") + GetParam().at)) +
                  1;
    EXPECT_EQ(loaded->lastErrorOffset(), at);
}

// name_checked_first lacks both name and category and still reports the name, so the name is
// checked before the category. empty_name shows that an empty name counts as a missing one. Errors
// about sources and textures point at the offending child element, not at the effect.
INSTANTIATE_TEST_SUITE_P(
    Document, LoadFailureTest,
    ::testing::Values(
        LoadFailureCase{"root_not_effect", "<filter name=\"a\" category=\"b\"><pipeline/></filter>",
                        "Embedded XML does not contain an effect element", nullptr},
        LoadFailureCase{"no_pipeline", "<effect name=\"a\" category=\"b\"/>",
                        "Effect must have a <pipeline> section with <process> children", "effect"},
        LoadFailureCase{"no_category", "<effect name=\"a\"><pipeline/></effect>",
                        "Effect must have a category attribute", "effect"},
        LoadFailureCase{"name_checked_first", "<effect><pipeline/></effect>",
                        "Effect must have a name attribute", "effect"},
        LoadFailureCase{"empty_name", "<effect name=\"\" category=\"b\"><pipeline/></effect>",
                        "Effect must have a name attribute", "effect"},
        LoadFailureCase{"source_without_name",
                        effectWith("<inputs><source label=\"Front\"/></inputs>"),
                        "Input source must have a name attribute", "source"},
        LoadFailureCase{"texture_without_name",
                        effectWith("<resources><texture file=\"a.exr\"/></resources>"),
                        "Resource texture must have a name attribute", "texture"},
        LoadFailureCase{"texture_without_file",
                        effectWith("<resources><texture name=\"lut\"/></resources>"),
                        "Resource texture must have a file attribute", "texture"}),
    [](const ::testing::TestParamInfo<LoadFailureCase>& info) { return info.param.what; });

// A null pointer makes parseFromEmbeddedXML return false rather than throw. The error is stored
// and also logged at ERROR level.
TEST(DocumentTest, NullTextFailsWithoutThrowing) {
    LogCapture log;
    XMLEffectDefinition definition;
    EXPECT_FALSE(definition.parseFromEmbeddedXML(nullptr));
    EXPECT_EQ(definition.lastError(), "Embedded XML content is null");
    EXPECT_TRUE(log.hasLine("[ERROR] Embedded XML content is null"));
}

// Structural errors are logged behind the "Failed to parse embedded XML: " prefix, after the INFO
// line that starts the parse.
TEST(DocumentTest, SectionErrorIsLoggedWithItsPrefix) {
    LogCapture log;
    const auto loaded = loadDefinition("<effect name=\"a\" category=\"b\"/>");
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(log.hasLine("[INFO] Parsing XML from embedded string"));
    EXPECT_TRUE(
        log.hasLine("[ERROR] Failed to parse embedded XML: Effect must have a "
                    "<pipeline> section with <process> children"));
}

// The end tag </input> does not match <inputs>, so the parser's own message is passed on
// unchanged.
TEST(DocumentTest, SyntaxErrorGivesPugixmlTextAndOffset) {
    LogCapture log;
    const std::string text =
        "<effect name=\"a\" category=\"b\">\n  <inputs>\n  </input>\n</effect>";
    const auto loaded = loadDefinition(text);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded->lastError(), "Start-end tags mismatch");
    // The offset lies inside the mismatched end tag on the third line.
    const std::size_t badTag = text.find("</input>");
    // The offset may fall anywhere in the eight bytes of "</input>", from badTag up to badTag + 8
    // exclusive.
    EXPECT_GE(loaded->lastErrorOffset(), static_cast<std::ptrdiff_t>(badTag));
    EXPECT_LT(loaded->lastErrorOffset(), static_cast<std::ptrdiff_t>(badTag + 8));
    EXPECT_TRUE(log.hasLine("[ERROR] Failed to parse embedded XML: Start-end tags mismatch"));
}

// Empty text is not treated like a null pointer: it reaches the parser and fails there at offset
// 0.
TEST(DocumentTest, EmptyTextIsASyntaxError) {
    const auto loaded = loadDefinition("");
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded->lastError(), "No document element found");
    EXPECT_EQ(loaded->lastErrorOffset(), 0);
}

// Texts at and past each limit of util/BoundedXml.h: one step over is
// refused with a message naming the limit, located where the text breaks it.
struct LimitCase {
    // The case name is shown in test listings in place of the whole text.
    const char* what;
    std::string text;
    // Empty: the text loads.
    std::string error;
    // Where the error points; npos: nowhere.
    std::size_t at;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.what;
}

// `levels` elements nested in the description, which the parser ignores.
std::string nestedDescription(int levels) {
    // For 2 levels the loop builds "<d><d>" and "</d></d>", giving
    // "<description><d><d></d></d></description>".
    std::string open;
    std::string close;
    for (int i = 0; i < levels; ++i) {
        open += "<d>";
        close += "</d>";
    }
    return effectWith("<description>" + open + close + "</description>");
}

// Padded with blanks after the document to exactly `size` bytes.
std::string sizedDefinition(std::size_t size) {
    // `size` must be at least the size of effectWith(""), or the unsigned subtraction below wraps.
    // The limit cases build 1048576 bytes, which loads, and 1048577 bytes, which is refused with
    // no location.
    const std::string text = effectWith("");
    return text + std::string(size - text.size(), ' ');
}

// A DOCTYPE declares entities that each repeat the one before ten times. The load is refused
// because a DOCTYPE is present at all. The error offset is that of "<!DOCTYPE" plus 10, the length
// of "<!DOCTYPE ", so it points at the declared name.
const std::string kLaughs =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE effect [\n<!ENTITY lol \"lol\">\n"
    "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
    "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>\n" +
    effectWith("<description>&lol3;</description>");

// The name of the first element nested too deep.
const std::size_t kTooDeep = nestedDescription(1).find("<d>") + 126 * 3 + 1;

class LimitTest : public ::testing::TestWithParam<LimitCase> {};

// A case with an empty error must load. Any other case must fail with exactly that message, at
// that offset, and write the same message to the log behind the usual prefix.
TEST_P(LimitTest, RefusesWhatBreaksALimit) {
    LogCapture log;
    const LimitCase& c = GetParam();
    const auto loaded = loadDefinition(c.text);
    if (c.error.empty()) {
        EXPECT_TRUE(loaded.ok) << loaded->lastError();
        return;
    }
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded->lastError(), c.error);
    // npos in the case stands for -1, the offset of an error with no place in the text.
    EXPECT_EQ(loaded->lastErrorOffset(),
              c.at == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(c.at));
    EXPECT_TRUE(log.hasLine("[ERROR] Failed to parse embedded XML: " + c.error));
}

// The description sits at depth 2, so its 126th nested element is the 128th
// level and its 127th the first one too deep. Errors point at an element's
// name and at a declaration's text.
INSTANTIATE_TEST_SUITE_P(
    Document, LimitTest,
    ::testing::Values(
        LimitCase{"size_at_the_limit", sizedDefinition(1024 * 1024), "", std::string::npos},
        LimitCase{"size_over_the_limit", sizedDefinition(1024 * 1024 + 1),
                  "the document is larger than the limit of 1048576 bytes", std::string::npos},
        LimitCase{"depth_at_the_limit", nestedDescription(126), "", std::string::npos},
        LimitCase{"depth_over_the_limit", nestedDescription(127),
                  "elements nest deeper than the limit of 128 levels", kTooDeep},
        LimitCase{"depth_far_over_the_limit", nestedDescription(100000),
                  "elements nest deeper than the limit of 128 levels", kTooDeep},
        LimitCase{"entity_expansion", kLaughs,
                  "a document type declaration (DOCTYPE) is not allowed",
                  kLaughs.find("<!DOCTYPE") + 10},
        LimitCase{"empty_doctype", "<!DOCTYPE effect>" + effectWith(""),
                  "a document type declaration (DOCTYPE) is not allowed", 10}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.what; });

// The effect has no <pipeline>, so the load fails. The name, the input and the parameter read
// before that check stay in the definition.
TEST(DocumentTest, SectionsBeforeTheErrorKeepTheirRecords) {
    const auto loaded = loadDefinition(
        "<effect name=\"a\" category=\"b\"><inputs><source name=\"Source\"/></inputs>"
        "<parameters><parameter name=\"gain\" type=\"float\"/></parameters>"
        "</effect>");
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded->getName(), "a");
    EXPECT_EQ(loaded->getInputs().size(), 1u);
    EXPECT_EQ(loaded->getParameters().size(), 1u);
}

// One definition object is loaded three times, with a failed load in between.
TEST(DocumentTest, EachLoadStartsFromAnEmptyDefinition) {
    XMLEffectDefinition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        effectWith("<inputs><source name=\"A\"/><source name=\"B\"/></inputs>"
                   "<parameters><parameter name=\"gain\" type=\"float\"/></parameters>"
                   "<overlays coordinates=\"centered\"><vslider param=\"gain\"/></overlays>")
            .c_str()));
    // The unclosed tag makes a syntax error, which records a message and an offset of 0 or more.
    EXPECT_FALSE(definition.parseFromEmbeddedXML("<broken"));
    EXPECT_FALSE(definition.lastError().empty());
    EXPECT_GE(definition.lastErrorOffset(), 0);

    // After this load nothing remains from the first one. Sources A and B, the gain parameter, the
    // overlays and their centered coordinate system are all gone, and the earlier error is
    // cleared.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        effectWith("<inputs><source name=\"C\"/></inputs>").c_str()));
    ASSERT_EQ(definition.getInputs().size(), 1u);
    EXPECT_EQ(definition.getInputs()[0].name, "C");
    EXPECT_TRUE(definition.getParameters().empty());
    // The lookup fails because the parameter list was emptied, not because of any stale index.
    EXPECT_THROW(definition.getParameter("gain"), std::out_of_range);
    EXPECT_FALSE(definition.hasOverlays());
    EXPECT_EQ(definition.getOverlayCoordSystem(), XMLEffectDefinition::OverlayCoordSystem::uv);
    EXPECT_TRUE(definition.lastError().empty());
    EXPECT_EQ(definition.lastErrorOffset(), -1);
}

// One <source> element: `attributes` is added after name="Source", and the remaining fields are
// the values the input must resolve to.
struct InputCase {
    const char* what;
    std::string attributes;
    std::string label;
    bool optional;
    std::string borderMode;
    std::string noInputMode;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.what;
}

class InputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputTest, ResolvesLabelModeAndOptionalFlag) {
    const InputCase& expected = GetParam();
    const auto loaded = loadDefinition(
        effectWith("<inputs><source name=\"Source\" " + expected.attributes + "/></inputs>"));
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    ASSERT_EQ(loaded->getInputs().size(), 1u);
    const XMLEffectDefinition::InputDef& input = loaded->getInputs()[0];
    EXPECT_EQ(input.name, "Source");
    EXPECT_EQ(input.label, expected.label);
    EXPECT_EQ(input.optional, expected.optional);
    EXPECT_EQ(input.borderMode, expected.borderMode);
    EXPECT_EQ(input.noInputMode, expected.noInputMode);
}

// The noinput mode defaults to "error" when the input is not optional and to "white" when it is.
// Any noinput value, even an unknown one like "grey", makes the input optional unless optional= is
// given explicitly. An explicit optional= wins over the inference in both directions. border_mode
// defaults to "clamp" and is kept as written. An empty label falls back to the name.
INSTANTIATE_TEST_SUITE_P(
    Document, InputTest,
    ::testing::Values(
        InputCase{"name_only", "", "Source", false, "clamp", "error"},
        InputCase{"optional_without_noinput", "optional=\"true\"", "Source", true, "clamp",
                  "white"},
        InputCase{"optional_reads_pugixml_booleans", "optional=\"Yes\"", "Source", true, "clamp",
                  "white"},
        InputCase{"not_optional_without_noinput", "optional=\"false\"", "Source", false, "clamp",
                  "error"},
        InputCase{"noinput_implies_optional", "noinput=\"black\"", "Source", true, "clamp",
                  "black"},
        InputCase{"unknown_noinput_implies_optional", "noinput=\"grey\"", "Source", true, "clamp",
                  "grey"},
        InputCase{"explicit_flag_and_mode_kept", "noinput=\"error\" optional=\"true\"", "Source",
                  true, "clamp", "error"},
        InputCase{"explicit_false_with_mode", "noinput=\"transparent\" optional=\"0\"", "Source",
                  false, "clamp", "transparent"},
        InputCase{"label_and_border_mode", "label=\"Front\" border_mode=\"whatever\"", "Front",
                  false, "whatever", "error"},
        InputCase{"empty_label_means_name", "label=\"\"", "Source", false, "clamp", "error"}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return info.param.what; });

// Inputs stay in document order, and each input's resolution steps are logged before those of the
// next input.
TEST(DocumentTest, InputsKeepDocumentOrderAndLogTheirResolution) {
    LogCapture log;
    const auto loaded = loadDefinition(
        effectWith("<inputs><source name=\"Source\"/><source name=\"Matte\" optional=\"1\"/>"
                   "<source name=\"Back\" noinput=\"black\"/></inputs>"));
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    ASSERT_EQ(loaded->getInputs().size(), 3u);
    EXPECT_EQ(loaded->getInputs()[0].name, "Source");
    EXPECT_EQ(loaded->getInputs()[1].name, "Matte");
    EXPECT_EQ(loaded->getInputs()[2].name, "Back");

    // Only these lines are checked; other log lines may appear between them.
    const char* lines[] = {
        "[INFO] Parsing noinput for input: Source",
        "[INFO] No noinput attribute and not optional, using 'error'",
        "[INFO] Input 'Source': optional inferred as 0 from noinput='error'",
        "[INFO] Input parsed - name: Source, noInputMode: error",
        "[INFO] No noinput attribute, but optional=true, using 'white'",
        "[INFO] Input 'Matte': optional explicitly set to 1",
        "[INFO] Found noinput attribute: 'black'",
        "[INFO] Input 'Back': optional inferred as 1 from noinput='black'",
    };
    // Each line must be found at or after the position of the line before it, which checks their
    // order in the log.
    std::size_t previous = 0;
    for (const char* line : lines) {
        const std::size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_GE(at, previous) << line;
        previous = at;
    }
}

// A sampler other than the accepted ones becomes "linear", a wrap other than the accepted ones
// becomes "mirror", and 0 channels become 4. A texture with no sampler or wrap attribute also ends
// up with linear and mirror.
TEST(DocumentTest, ResourcesRepairInvalidSettings) {
    LogCapture log;
    const auto loaded = loadDefinition(
        effectWith("<resources>"
                   "<texture name=\"bad\" file=\"bad.exr\" channels=\"0\" sampler=\"cubic\" "
                   "wrap=\"border\"/>"
                   "<texture name=\"good\" file=\"good.exr\" channels=\"1\" sampler=\"nearest\" "
                   "wrap=\"clamp\"/>"
                   "<texture name=\"plain\" file=\"plain.exr\" channels=\"five\"/>"
                   "</resources>"));
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    const auto& resources = loaded->getBundledResources();
    ASSERT_EQ(resources.size(), 3u);

    EXPECT_EQ(resources[0].name, "bad");
    EXPECT_EQ(resources[0].file, "bad.exr");
    EXPECT_EQ(resources[0].channels, 4);
    EXPECT_EQ(resources[0].sampler, "linear");
    EXPECT_EQ(resources[0].wrap, "mirror");

    EXPECT_EQ(resources[1].channels, 1);
    EXPECT_EQ(resources[1].sampler, "nearest");
    EXPECT_EQ(resources[1].wrap, "clamp");

    // A number that does not read gives 0 channels, which is repaired too.
    EXPECT_EQ(resources[2].channels, 4);
    EXPECT_EQ(resources[2].sampler, "linear");
    EXPECT_EQ(resources[2].wrap, "mirror");

    // The repairs for one texture are logged in this order: sampler, then wrap, then channels.
    EXPECT_LT(log.find("[INFO] Resource 'bad': invalid sampler 'cubic', using 'linear'"),
              log.find("[INFO] Resource 'bad': invalid wrap 'border', using 'mirror'"));
    EXPECT_LT(log.find("[INFO] Resource 'bad': invalid wrap 'border', using 'mirror'"),
              log.find("[INFO] Resource 'bad': invalid channels 0, using 4"));
    EXPECT_NE(log.find("[INFO] Resource 'bad': invalid channels 0, using 4"), std::string::npos);
    EXPECT_TRUE(
        log.hasLine("[INFO] Resource parsed - name: good, file: good.exr, channels: 1, "
                    "sampler: nearest, wrap: clamp"));
    // Accepted values such as "nearest" are stored without an "invalid" line.
    EXPECT_FALSE(log.hasLine("[INFO] Resource 'good': invalid sampler 'nearest', using 'linear'"));
    EXPECT_TRUE(log.hasLine("[INFO] Parsed 3 bundled resources"));
}

// Duplicate parameter names are all kept in getParameters(), three entries here. getParameter
// returns the later namesake, so "gain" has the label "Second".
TEST(DocumentTest, GetParameterFindsTheLaterOfTwoNamesakes) {
    const auto loaded = loadDefinition(
        effectWith("<parameters><parameter name=\"gain\" type=\"float\" label=\"First\"/>"
                   "<parameter name=\"bias\" type=\"float\"/>"
                   "<parameter name=\"gain\" type=\"int\" label=\"Second\"/></parameters>"));
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    EXPECT_EQ(loaded->getParameters().size(), 3u);
    EXPECT_EQ(loaded->getParameter("gain").label, "Second");
    EXPECT_EQ(loaded->getParameter("bias").name, "bias");
    // try/catch is used here instead of EXPECT_THROW so that the exception text can be checked
    // too.
    try {
        loaded->getParameter("missing");
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Parameter not found: missing");
    }
}

TEST(DocumentTest, NoInputModeCodes) {
    // The match is case-sensitive: "Black" and "" both give 2, the same code as "white", so any
    // string not matched exactly gives 2.
    const std::pair<const char*, int> cases[] = {{"error", 0},       {"black", 1}, {"white", 2},
                                                 {"transparent", 3}, {"Black", 2}, {"", 2}};
    for (const auto& [mode, code] : cases) {
        EXPECT_EQ(XMLEffectDefinition::noInputModeToInt(mode), code) << mode;
    }
}

// These INFO lines frame a successful load. They give the number of processes read from the
// pipeline, the effect name and the debug_level attribute.
TEST(DocumentTest, SuccessLinesNameTheEffectAndLevel) {
    LogCapture log;
    const auto loaded = loadDefinition(
        "<effect name=\"Glow\" category=\"Light\" debug_level=\"info\"><pipeline/></effect>");
    ASSERT_TRUE(loaded.ok) << loaded->lastError();
    EXPECT_TRUE(log.hasLine("[INFO] XMLEffectDefinition default constructor (for embedded XML)"));
    EXPECT_TRUE(log.hasLine("[INFO] Parsed 0 processes from <pipeline> section"));
    EXPECT_TRUE(log.hasLine("[INFO] Embedded XML parsed successfully: effect 'Glow'"));
    EXPECT_TRUE(log.hasLine("[INFO] Debug level from embedded XML: info"));
}

// A host process may run with a decimal comma; every number of a definition
// must still read with a point.
TEST(DocumentTest, NumbersIgnoreTheProcessLocale) {
    // A locale with a decimal comma is set for this scope. If the system has no such locale, the
    // test is skipped rather than passed.
    CommaDecimalLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no locale with a decimal comma is available";
    }
    // Each number is compared with == against a literal. A value such as 0.15 therefore has to
    // read to exactly the double that the literal gives. Commas here only separate the components
    // of a list, so "1,0.5,0.25" gives three components.
    const auto loaded = loadDefinition(effectWith(
        "<parameters>"
        "<parameter name=\"gain\" type=\"float\" default=\"0.15\" min=\"-0.5\" max=\"2.5\" "
        "displayMin=\"0.25\" displayMax=\"1.75\" inc=\"0.05\"/>"
        "<parameter name=\"tint\" type=\"color\" default=\"1,0.5,0.25\" min=\"0.5,0,0\"/>"
        "<parameter name=\"offset\" type=\"vec2\">"
        "<component name=\"u\" default=\"0.75\" min=\"-1.5\" max=\"1.5\" inc=\"0.125\"/>"
        "</parameter></parameters>"
        "<identity_conditions><condition><parameter name=\"gain\" operator=\"lessEqual\" "
        "value=\"0.5\"/>"
        "</condition></identity_conditions>"
        "<overlays><vslider param=\"gain\" color=\"0.5,0.25,0.75\" fixed_x=\"0.08\"/>"
        "<vector param=\"offset\" magnitude=\"gain\" fixed_magnitude=\"0.35\"/></overlays>"));
    ASSERT_TRUE(loaded.ok) << loaded->lastError();

    const XMLEffectDefinition::ParameterDef& gain = loaded->getParameter("gain");
    EXPECT_EQ(gain.defaultValue, 0.15);
    EXPECT_EQ(gain.minValue, -0.5);
    EXPECT_EQ(gain.maxValue, 2.5);
    EXPECT_EQ(gain.displayMin, 0.25);
    EXPECT_EQ(gain.displayMax, 1.75);
    EXPECT_EQ(gain.increment, 0.05);

    // The tint's default and min lists fill its three components in order, so the min "0.5,0,0"
    // sets component 0 to 0.5.
    const auto& tint = loaded->getParameter("tint").components;
    ASSERT_EQ(tint.size(), 3u);
    EXPECT_EQ(tint[1].defaultValue, 0.5);
    EXPECT_EQ(tint[2].defaultValue, 0.25);
    EXPECT_EQ(tint[0].minValue, 0.5);

    const auto& offset = loaded->getParameter("offset").components;
    ASSERT_EQ(offset.size(), 1u);
    EXPECT_EQ(offset[0].defaultValue, 0.75);
    EXPECT_EQ(offset[0].minValue, -1.5);
    EXPECT_EQ(offset[0].increment, 0.125);

    ASSERT_EQ(loaded->getIdentityConditions().size(), 1u);
    EXPECT_EQ(loaded->getIdentityConditions()[0].value, 0.5);

    const auto& overlays = loaded->getOverlays();
    ASSERT_EQ(overlays.size(), 2u);
    // Overlay colours and positions are floats, so they are compared against float literals.
    EXPECT_EQ(overlays[0].color.r, 0.5f);
    EXPECT_EQ(overlays[0].color.g, 0.25f);
    EXPECT_EQ(overlays[0].color.b, 0.75f);
    EXPECT_EQ(overlays[0].fixedX, 0.08f);
    EXPECT_EQ(overlays[1].fixedMagnitude, 0.35f);
}

}  // namespace
