/*
 * Loads the real overlay_test bundle once into a shared HostSession, describes it and unloads it,
 * then checks the recorded description. The label, grouping and description are compared with the
 * definition XML, which is parsed separately with pugixml rather than trusted from the plug-in.
 * Other tests check the identifier, the version, the contexts, the pixel depths, a table of
 * zero-valued flags and the GPU back-ends advertised. The last test requires every action the
 * session recorded to have returned OK or a reply-default status, and requires that the session
 * raised no warnings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "E2ePaths.h"
#include "library/HostSession.h"
#include "ofx/api/ofx_api.h"

namespace {

using ofxhost::HostSession;

// The plug-in's identifier: the framework's prefix and the definition file's stem.
constexpr char kIdentifier[] = "org.ofxfw.overlay_test";

// What the definition says about the effect, read independently of the plug-in.
struct Definition {
    std::string name;
    std::string category;
    std::string description;
};

// EXPECT rather than ASSERT, because the function returns a value. If loading fails, pugixml's
// empty nodes yield empty strings, so the later comparisons fail instead of crashing.
Definition readDefinition() {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(kOverlayTestDefinition)) << kOverlayTestDefinition;
    const pugi::xml_node effect = document.child("effect");
    return {effect.attribute("name").value(), effect.attribute("category").value(),
            effect.child("description").text().get()};
}

// One describe of the real bundle, shared by the checks below.
class OverlayTestDescribeTest : public testing::Test {
  protected:
    // All tests of the suite share this one load, describe and unload sequence.
    static void SetUpTestSuite() {
        session = std::make_unique<HostSession>();
        session->load(kOverlayTestBundle);
        session->describe();
        // The tests read the plugins and actions only after this unload, so the session must keep
        // what it recorded after unloading.
        session->unload();
    }
    static void TearDownTestSuite() { session.reset(); }

    // at(0) throws when no plug-in was described; the first test asserts that there is exactly
    // one.
    static const ofxhost::PluginDescription& plugin() { return session->plugins().at(0); }
    // The effect-level property set of the plug-in's descriptor, the one read through getString,
    // getStrings and getInt below.
    static const ofxhost::PropertySet& properties() { return plugin().descriptor->properties(); }

    static std::unique_ptr<HostSession> session;
};

std::unique_ptr<HostSession> OverlayTestDescribeTest::session;

TEST_F(OverlayTestDescribeTest, IsOneEffectWithTheFrameworkIdentifierAndVersion) {
    ASSERT_EQ(session->plugins().size(), 1u);
    EXPECT_EQ(plugin().identifier, kIdentifier);
    EXPECT_EQ(plugin().versionMajor, 1u);
    EXPECT_EQ(plugin().versionMinor, 0u);
}

TEST_F(OverlayTestDescribeTest, TakesLabelGroupingAndDescriptionFromTheDefinition) {
    const Definition definition = readDefinition();
    EXPECT_EQ(properties().getString(kOfxPropLabel), definition.name);
    EXPECT_EQ(properties().getString(kOfxImageEffectPluginPropGrouping), definition.category);
    EXPECT_EQ(properties().getString(kOfxPropPluginDescription), definition.description);
}

// Order matters: Filter must come before General, both in the supported-contexts property and in
// the contexts the host described.
TEST_F(OverlayTestDescribeTest, SupportsFilterAndGeneralInFloatOnly) {
    EXPECT_EQ(
        properties().getStrings(kOfxImageEffectPropSupportedContexts),
        (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
    EXPECT_EQ(properties().getStrings(kOfxImageEffectPropSupportedPixelDepths),
              (std::vector<std::string>{kOfxBitDepthFloat}));
    ASSERT_EQ(plugin().contexts.size(), 2u);
    EXPECT_EQ(plugin().contexts[0].context, kOfxImageEffectContextFilter);
    EXPECT_EQ(plugin().contexts[1].context, kOfxImageEffectContextGeneral);
}

// A property name paired with the integer it must hold. Every case below expects 0.
struct FlagCase {
    const char* property;
    int expected;
};

void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.property;
}

class OverlayTestFlagTest : public OverlayTestDescribeTest,
                            public testing::WithParamInterface<FlagCase> {};

// getInt reads the property as an integer; failures name the property.
TEST_P(OverlayTestFlagTest, IsSetAsDescribed) {
    EXPECT_EQ(properties().getInt(GetParam().property), GetParam().expected) << GetParam().property;
}

INSTANTIATE_TEST_SUITE_P(BasicProperties, OverlayTestFlagTest,
                         testing::Values(FlagCase{kOfxImageEffectPluginPropSingleInstance, 0},
                                         FlagCase{kOfxImageEffectPluginPropHostFrameThreading, 0},
                                         FlagCase{kOfxImageEffectPropSupportsMultiResolution, 0},
                                         FlagCase{kOfxImageEffectPropSupportsTiles, 0},
                                         FlagCase{kOfxImageEffectPropTemporalClipAccess, 0},
                                         FlagCase{kOfxImageEffectPluginPropFieldRenderTwiceAlways,
                                                  0},
                                         FlagCase{kOfxImageEffectPropSupportsMultipleClipPARs, 0}));

// The property is read as a string, and "false" is the exact text expected.
TEST_F(OverlayTestDescribeTest, DeclaresNoSpatialAwarenessAsFalse) {
    EXPECT_EQ(properties().getString(kOfxImageEffectPropNoSpatialAwareness), "false");
}

// CUDA render and stream support are expected to follow the build switch kCudaBackendBuilt. OpenCL
// and Metal must always read "false".
TEST_F(OverlayTestDescribeTest, AdvertisesCudaOnlyWhenBuiltAndNeverOpenCL) {
    const std::string cuda = kCudaBackendBuilt ? "true" : "false";
    EXPECT_EQ(properties().getString(kOfxImageEffectPropCudaRenderSupported), cuda);
    EXPECT_EQ(properties().getString(kOfxImageEffectPropCudaStreamSupported), cuda);
    EXPECT_EQ(properties().getString(kOfxImageEffectPropOpenCLRenderSupported), "false");
    EXPECT_EQ(properties().getString(kOfxImageEffectPropMetalRenderSupported), "false");
}

TEST_F(OverlayTestDescribeTest, EveryActionSucceeded) {
    for (const ofxhost::ActionRecord& record : session->actions()) {
        // A reply-default status is accepted beside OK, since an action may leave the default
        // handling to the host.
        EXPECT_TRUE(record.status == kOfxStatOK || record.status == kOfxStatReplyDefault)
            << record.action << " " << record.context << " returned " << record.status;
    }
    EXPECT_TRUE(session->warnings().empty());
}

}  // namespace
