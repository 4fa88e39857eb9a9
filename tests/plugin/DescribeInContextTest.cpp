// Describe in context through the headless host's library in process, with
// the refusals of less complete hosts (a clip setting, one clip, curves as a
// parameter type), and the parameter manager's paths one at a time.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "PluginFixture.h"
#include "definition/XMLEffectDefinition.h"
#include "ofx/api/ofx_api.h"
#include "ofx/support/ImageEffectDescriptor.h"
#include "ofx/support/OfxEntryPoints.h"
#include "plugin/XMLParameterManager.h"

namespace {

using json = nlohmann::json;

// Adds a filter-context shortcut to PluginFixture; every action still goes through the fixture's
// call.
class DescribeInContextTest : public PluginFixture {
  protected:
    // Builds the context argument set through describeInContext and returns the plug-in's status
    // as it comes.
    OfxStatus describeInFilter(ofxhost::ImageEffect& effect) {
        return describeInContext(effect, kOfxImageEffectContextFilter);
    }
};

// The expected result: the describe succeeds with exactly the clips Source, Output and mask, in
// that order, each RGBA-only and untiled, with mask optional and a mask, while the parameters are
// unaffected.
TEST_F(DescribeInContextTest, RefusedInputClipFallsBackToTheFixedClips) {
    // Only the definition's input clips set temporal access.
    options.refusedProperties[kOfxImageEffectPropTemporalClipAccess] = kOfxStatErrUnsupported;
    // Load runs first because it is where the plug-in fetches the host suites that the describe
    // uses.
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    // The fixture first makes and keeps a plain descriptor, then a context descriptor from it, so
    // this reference stays valid for the whole test.
    ofxhost::ImageEffect& effect = newContextDescriptor();
    ASSERT_EQ(describeInFilter(effect), kOfxStatOK);

    // Compared as vectors, so the order in which the clips were defined matters as well as their
    // names.
    EXPECT_EQ(clipNames(effect), (std::vector<std::string>{"Source", "Output", "mask"}));
    // Each clip is streamed into its failure message so a mismatch names the clip.
    for (const char* name : {"Source", "Output", "mask"}) {
        const ofxhost::PropertySet& clipProperties = clip(effect, name).properties();
        EXPECT_EQ(property(clipProperties, kOfxImageEffectPropSupportedComponents),
                  json({kOfxImageComponentRGBA}))
            << name;
        EXPECT_EQ(property(clipProperties, kOfxImageEffectPropSupportsTiles), json({0})) << name;
    }
    // Only the mask clip is expected to carry the optional and mask flags, both set to 1.
    const ofxhost::PropertySet& mask = clip(effect, "mask").properties();
    EXPECT_EQ(property(mask, kOfxImageClipPropOptional), json({1}));
    EXPECT_EQ(property(mask, kOfxImageClipPropIsMask), json({1}));
    // The parameters are declared as usual.
    EXPECT_EQ(param(effect, "Blend").type().type, std::string(kOfxParamTypeDouble));
}

// With the mask clip itself refused as well, the fallback cannot be built and the host's status,
// kOfxStatErrUnsupported, must come back as the action's result.
TEST_F(DescribeInContextTest, RefusedFallbackClipFailsTheAction) {
    options.refusedProperties[kOfxImageEffectPropTemporalClipAccess] = kOfxStatErrUnsupported;
    options.refusedClips["mask"] = kOfxStatErrUnsupported;
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    EXPECT_EQ(describeInFilter(newContextDescriptor()), kOfxStatErrUnsupported);
}

// The parameter manager on a context descriptor of the host, with the suites
// the load action fetched.
class ParameterManagerTest : public DescribeInContextTest {
  protected:
    // Order matters: the base SetUp fetches the plug-in, the load creates the host from options
    // and fetches the suites, and only then is a descriptor made; desc wraps that descriptor's
    // handle so the manager writes into the very effect the assertions read.
    void SetUp() override {
        DescribeInContextTest::SetUp();
        ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
        effect = &newContextDescriptor();
        desc = std::make_unique<OFX::ImageEffectDescriptor>(effect->handle());
    }

    // Points into the fixture's list of effects, which owns it.
    ofxhost::ImageEffect* effect = nullptr;
    std::unique_ptr<OFX::ImageEffectDescriptor> desc;
    // Declared const, so every manager method these tests call is a const member.
    const XMLParameterManager manager{};
};

// A colour whose default is given as text (which only code, not the
// definition format, can supply) and components.
struct ColourCase {
    // Printed by PrintTo in place of the whole case when gtest shows the parameter.
    const char* label;
    // Comma-separated default; per the cases, a piece that does not parse counts as zero, fewer
    // than three pieces are ignored and a fourth piece is alpha.
    std::string text;
    // Applied after the text by channel name; a name matching no channel, like "x", changes
    // nothing.
    std::vector<XMLEffectDefinition::ParameterComponentDef> components;
    json rgb;
    // Alpha is 1.0 whenever neither the text nor a component gives it.
    json rgba;
};

// Found by gtest through argument-dependent lookup because it sits in the same namespace as
// ColourCase.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.label;
}

class ColourDefaultTest : public ParameterManagerTest,
                          public testing::WithParamInterface<ColourCase> {};

// One def is reused for both parameters with only its name changed, so both read the same text and
// components.
TEST_P(ColourDefaultTest, ComesFromTheTextThenTheComponents) {
    XMLEffectDefinition::ParameterDef def;
    def.type = "color";
    def.defaultString = GetParam().text;
    def.components = GetParam().components;
    def.name = "rgb";
    manager.createColorParam(def, *desc);
    def.name = "rgba";
    manager.createColorRGBAParam(def, *desc);
    // The default is read back as a JSON array, e.g. "0.2,bad,0.6" gives [0.2, 0.0, 0.6] here and
    // [0.2, 0.0, 0.6, 1.0] for rgba.
    EXPECT_EQ(property(param(*effect, "rgb").properties(), kOfxParamPropDefault), GetParam().rgb);
    EXPECT_EQ(property(param(*effect, "rgba").properties(), kOfxParamPropDefault), GetParam().rgba);
}

// Builds a component with only a name and a default; its other fields keep their defaults.
XMLEffectDefinition::ParameterComponentDef component(const char* name, double value) {
    XMLEffectDefinition::ParameterComponentDef def;
    def.name = name;
    def.defaultValue = value;
    return def;
}

// Trace of the last case: the text gives 0.1, 0.2, 0.3; g=0.9 replaces green, a=0.5 sets the rgba
// alpha and x=7.0 matches nothing, giving [0.1, 0.9, 0.3] and [0.1, 0.9, 0.3, 0.5].
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourDefaultTest,
    testing::Values(
        ColourCase{"nothing", "", {}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 1.0}},
        ColourCase{
            "bad_piece_counts_as_zero", "0.2,bad,0.6", {}, {0.2, 0.0, 0.6}, {0.2, 0.0, 0.6, 1.0}},
        ColourCase{
            "fourth_piece_is_alpha", "0.1,0.2,0.3,0.4", {}, {0.1, 0.2, 0.3}, {0.1, 0.2, 0.3, 0.4}},
        ColourCase{"fewer_than_three_pieces_ignored",
                   "0.5,0.5",
                   {},
                   {0.0, 0.0, 0.0},
                   {0.0, 0.0, 0.0, 1.0}},
        ColourCase{"components_override_the_text",
                   "0.1,0.2,0.3",
                   {component("g", 0.9), component("a", 0.5), component("x", 7.0)},
                   {0.1, 0.9, 0.3},
                   {0.1, 0.9, 0.3, 0.5}}));

// A host answering the definition of a curve parameter with `status`.
struct CurveRefusalCase {
    const char* label;
    // What the host returns when the plug-in defines a parametric parameter.
    OfxStatus status;
    // Whether createParameters is expected to return true and go on to define "after".
    bool describes;
};

void PrintTo(const CurveRefusalCase& c, std::ostream* os) {
    *os << c.label;
}

class CurveRefusalTest : public ParameterManagerTest,
                         public testing::WithParamInterface<CurveRefusalCase> {
  protected:
    // The refusal must be in options before the base SetUp, because the host is built from options
    // during that SetUp's load.
    void SetUp() override {
        options.refusedParamTypes[kOfxParamTypeParametric] = GetParam().status;
        ParameterManagerTest::SetUp();
    }
};

// The curve sits between two floats: an unsupported or unknown-type answer skips only the curve
// and "after" is still defined, while a memory error makes createParameters return false before
// reaching "after". "Main" comes first because an empty page map gets that page.
TEST_P(CurveRefusalTest, SkipsTheCurveOnlyWhenTheHostCannotDoCurves) {
    XMLEffectDefinition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        R"(<effect name="Curves" category="Test">
             <parameters>
               <parameter name="before" type="float"/>
               <parameter name="response" type="curve" default_shape="ease_in"/>
               <parameter name="after" type="float"/>
             </parameters>
             <pipeline><process name="main"/></pipeline>
           </effect>)"));
    XMLParameterManager::PageMap pages;
    EXPECT_EQ(manager.createParameters(definition, *desc, pages), GetParam().describes);
    const std::vector<std::string> defined =
        GetParam().describes ? std::vector<std::string>{"Main", "before", "after"}
                             : std::vector<std::string>{"Main", "before"};
    EXPECT_EQ(paramNames(*effect), defined);
}

INSTANTIATE_TEST_SUITE_P(
    HostAnswers, CurveRefusalTest,
    testing::Values(CurveRefusalCase{"unsupported", kOfxStatErrUnsupported, true},
                    CurveRefusalCase{"unknown_type", kOfxStatErrUnknown, true},
                    // Not a statement about curves: the describe must fail.
                    CurveRefusalCase{"out_of_memory", kOfxStatErrMemory, false}));

// A curve's default shape and the control points it must start with.
struct CurveShapeCase {
    const char* shape;
    std::vector<std::pair<double, double>> points;
};

// The shape is quoted in gtest's output so its exact text shows.
void PrintTo(const CurveShapeCase& c, std::ostream* os) {
    *os << '"' << c.shape << '"';
}

class CurveShapeTest : public ParameterManagerTest,
                       public testing::WithParamInterface<CurveShapeCase> {};

// Each control point is collected per curve index into a map, so the comparison checks both that
// index 0 is the only curve with points and the points' order.
TEST_P(CurveShapeTest, StartsWithTheShapesControlPoints) {
    XMLEffectDefinition::ParameterDef def;
    def.name = "response";
    def.type = "curve";
    def.defaultShape = GetParam().shape;
    ASSERT_NE(manager.createCurveParam(def, *desc), nullptr);
    std::map<int, std::vector<std::pair<double, double>>> curves;
    for (const auto& [index, points] : param(*effect, "response").curves()) {
        for (const ofxhost::ControlPoint& point : points) {
            curves[index].emplace_back(point.key, point.value);
        }
    }
    EXPECT_EQ(curves,
              (std::map<int, std::vector<std::pair<double, double>>>{{0, GetParam().points}}));
}

// ease_in puts the midpoint below the diagonal at (0.5, 0.25), ease_out above it at (0.5, 0.75),
// and "s_curve" is expected to start with the same two points as "linear".
INSTANTIATE_TEST_SUITE_P(
    Shapes, CurveShapeTest,
    testing::Values(CurveShapeCase{"linear", {{0.0, 0.0}, {1.0, 1.0}}},
                    CurveShapeCase{"ease_in", {{0.0, 0.0}, {0.5, 0.25}, {1.0, 1.0}}},
                    CurveShapeCase{"ease_out", {{0.0, 0.0}, {0.5, 0.75}, {1.0, 1.0}}},
                    CurveShapeCase{"ease_in_out",
                                   {{0.0, 0.0}, {0.25, 0.1}, {0.5, 0.5}, {0.75, 0.9}, {1.0, 1.0}}},
                    CurveShapeCase{"s_curve", {{0.0, 0.0}, {1.0, 1.0}}}));

// createParameters on an empty map adds exactly one page, "Main"; organizeUI then makes the group
// "Look", lists it as Main's child and makes it gain's parent, so parameters appear as page,
// parameter, then group.
TEST_F(ParameterManagerTest, EmptyPageMapGetsAMainPage) {
    XMLEffectDefinition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        R"(<effect name="Pages" category="Test">
             <parameters><parameter name="gain" type="float"/></parameters>
             <ui><group name="Look"><parameter>gain</parameter></group></ui>
             <pipeline><process name="main"/></pipeline>
           </effect>)"));
    XMLParameterManager::PageMap pages;
    ASSERT_TRUE(manager.createParameters(definition, *desc, pages));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.begin()->first, "Main");
    ASSERT_TRUE(manager.organizeUI(definition, *desc, pages));

    EXPECT_EQ(paramNames(*effect), (std::vector<std::string>{"Main", "gain", "Look"}));
    const ofxhost::PropertySet& page = param(*effect, "Main").properties();
    EXPECT_EQ(param(*effect, "Main").type().type, std::string(kOfxParamTypePage));
    EXPECT_EQ(property(page, kOfxPropLabel), json({"Main"}));
    EXPECT_EQ(property(page, kOfxParamPropPageChild), json({"Look"}));
    EXPECT_EQ(property(param(*effect, "gain").properties(), kOfxParamPropParent), json({"Look"}));
}

// Without createParameters, organizeUI still adds the Main page to the empty map.
TEST_F(ParameterManagerTest, OrganizeUiAloneAlsoMakesTheMainPage) {
    XMLEffectDefinition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        R"(<effect name="Pages" category="Test">
             <parameters><parameter name="gain" type="float"/></parameters>
             <ui><group name="Look"><parameter>gain</parameter></group></ui>
             <pipeline><process name="main"/></pipeline>
           </effect>)"));
    XMLParameterManager::PageMap pages;
    ASSERT_TRUE(manager.organizeUI(definition, *desc, pages));
    EXPECT_EQ(pages.count("Main"), 1u);
    // "gain" was never defined: the group is made, the reference skipped.
    EXPECT_EQ(paramNames(*effect), (std::vector<std::string>{"Main", "Look"}));
}

// Two groups with the same name give one "Look" under Main, and the parameters of both groups take
// it as parent.
TEST_F(ParameterManagerTest, GroupNamedTwiceIsOnThePageOnce) {
    XMLEffectDefinition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        R"(<effect name="Pages" category="Test">
             <parameters>
               <parameter name="gain" type="float"/>
               <parameter name="lift" type="float"/>
             </parameters>
             <ui>
               <group name="Look"><parameter>gain</parameter></group>
               <group name="Look"><parameter>lift</parameter></group>
             </ui>
             <pipeline><process name="main"/></pipeline>
           </effect>)"));
    XMLParameterManager::PageMap pages;
    ASSERT_TRUE(manager.createParameters(definition, *desc, pages));
    ASSERT_TRUE(manager.organizeUI(definition, *desc, pages));
    EXPECT_EQ(property(param(*effect, "Main").properties(), kOfxParamPropPageChild),
              json({"Look"}));
    for (const char* name : {"gain", "lift"}) {
        EXPECT_EQ(property(param(*effect, name).properties(), kOfxParamPropParent), json({"Look"}))
            << name;
    }
}

}  // namespace
