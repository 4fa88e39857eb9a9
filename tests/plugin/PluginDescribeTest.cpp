// The plug-in spine seen from a host: the entry points, the factory built from
// the embedded definition, and the describe actions with their log lines.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "definition/EmbeddedXml.h"
#include "definition/XMLEffectDefinition.h"
#include "ofx/api/ofx_gpu_render.h"
#include "ofx/support/OfxEntryPoints.h"
#include "plugin/EffectDefinitionRegistry.h"
#include "util/Logger.h"

namespace {

// Matches the effect name of the test's build info once its surrounding quotes are dropped, so the
// log read below is the file the plug-in writes.
const char kLogName[] = "ofxfw_test_plugin_describe";

using json = nlohmann::json;

// The definition parsed on its own, as the reference for what describe sets.
const XMLEffectDefinition& referenceDefinition() {
    // A function-local static: parsed once, on first use, and shared by every test; a parse
    // failure is reported in whichever test calls first.
    static const std::unique_ptr<XMLEffectDefinition> definition = [] {
        auto parsed = std::make_unique<XMLEffectDefinition>();
        EXPECT_TRUE(parsed->parseFromEmbeddedXML(EMBEDDED_XML));
        return parsed;
    }();
    return *definition;
}

class PluginDescribeTest : public PluginFixture {
  protected:
    // Runs once after the whole suite, so log lines from earlier tests stay in the file while the
    // suite runs.
    static void TearDownTestSuite() {
        std::remove(Logger::logPath(kLogName).c_str());
        std::remove(Logger::oldLogPath(kLogName).c_str());
    }

    // Loads and describes on `effect`; returns the describe status.
    OfxStatus loadAndDescribe(ofxhost::ImageEffect& effect) {
        // A failed load is recorded but the describe is still sent, so its status is still
        // returned.
        EXPECT_EQ(call(kOfxActionLoad), kOfxStatOK);
        return call(kOfxActionDescribe, effect.handle());
    }
};

// The identifier is the prefix "org.ofxfw." plus the definition file's name without ".xml":
// "probe.v2.xml" gives "org.ofxfw.probe.v2".
TEST_F(PluginDescribeTest, OffersOneEffectNamedAfterTheDefinitionFile) {
    EXPECT_EQ(OfxGetNumberOfPlugins(), 1);
    EXPECT_STREQ(plugin->pluginIdentifier, "org.ofxfw.probe.v2");
    EXPECT_EQ(plugin->pluginVersionMajor, 1u);
    EXPECT_EQ(plugin->pluginVersionMinor, 0u);
    // Registered while loaded: an earlier test's unload released it.
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    EXPECT_NE(EffectDefinitionRegistry::getDefinition(referenceDefinition().getName()), nullptr);
}

// Hosts unload and load a plug-in again within one process: the unload
// releases the parsed definition, the next load parses it again and the
// plug-in describes as before.
TEST_F(PluginDescribeTest, UnloadReleasesTheDefinitionAndALaterLoadWorksAgain) {
    const std::string name = referenceDefinition().getName();
    ASSERT_EQ(loadAndDescribe(newDescriptor()), kOfxStatOK);
    ASSERT_EQ(call(kOfxActionUnload), kOfxStatOK);
    // After unload the registry no longer has the definition's entry.
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition(name), nullptr);
    // A host that describes an unloaded plug-in gets a failure, not a crash.
    EXPECT_EQ(call(kOfxActionDescribe, newDescriptor().handle()), kOfxStatFailed);

    // Three load, describe and unload cycles, each on a new descriptor, must each set the label
    // and register the definition again.
    for (int cycle = 0; cycle < 3; ++cycle) {
        ofxhost::ImageEffect& descriptor = newDescriptor();
        ASSERT_EQ(loadAndDescribe(descriptor), kOfxStatOK) << cycle;
        EXPECT_EQ(property(descriptor.properties(), kOfxPropLabel), json({name})) << cycle;
        EXPECT_NE(EffectDefinitionRegistry::getDefinition(name), nullptr) << cycle;
        ASSERT_EQ(call(kOfxActionUnload), kOfxStatOK) << cycle;
    }
}

TEST_F(PluginDescribeTest, DescribeDeclaresTheEffect) {
    ofxhost::ImageEffect& effect = newDescriptor();
    ASSERT_EQ(loadAndDescribe(effect), kOfxStatOK);
    const ofxhost::PropertySet& props = effect.properties();
    const XMLEffectDefinition& definition = referenceDefinition();
    // CUDA is offered exactly when the build configured the CUDA back-end.
    const char* cuda = OFXFW_TEST_WITH_CUDA ? "true" : "false";

    const std::vector<std::pair<const char*, json>> expected = {
        {kOfxImageEffectPropSupportedContexts,
         {"OfxImageEffectContextFilter", "OfxImageEffectContextGeneral"}},
        {kOfxImageEffectPropSupportedPixelDepths, {"OfxBitDepthFloat"}},
        {kOfxImageEffectPluginPropSingleInstance, {0}},
        {kOfxImageEffectPluginPropHostFrameThreading, {0}},
        {kOfxImageEffectPropSupportsMultiResolution, {0}},
        {kOfxImageEffectPropSupportsTiles, {0}},
        {kOfxImageEffectPropTemporalClipAccess, {0}},
        {kOfxImageEffectPluginPropFieldRenderTwiceAlways, {0}},
        {kOfxImageEffectPropSupportsMultipleClipPARs, {0}},
        {kOfxImageEffectPropNoSpatialAwareness, {"false"}},
        {kOfxPropPluginDescription, {definition.getDescription()}},
        {kOfxImageEffectPluginPropGrouping, {definition.getCategory()}},
        {kOfxPropLabel, {definition.getName()}},
        {kOfxImageEffectPropCudaRenderSupported, {cuda}},
        {kOfxImageEffectPropCudaStreamSupported, {cuda}},
        {kOfxImageEffectPropOpenCLRenderSupported, {"false"}},
        // Left at the host's default.
        {kOfxImageEffectPropMetalRenderSupported, {"false"}},
    };
    // The property name is streamed into each failure so a mismatch names it.
    for (const auto& [name, values] : expected) {
        EXPECT_EQ(property(props, name), values) << name;
    }
    // Describe may come again: the second one succeeds the same way.
    EXPECT_EQ(call(kOfxActionDescribe, newDescriptor().handle()), kOfxStatOK);
}

// The definition declares controls: describe registers their interact, on
// hosts that show overlays only.
TEST_F(PluginDescribeTest, DescribeRegistersTheOverlayInteractWhereOverlaysAreShown) {
    // The same non-null interact must be set under both overlay properties.
    ofxhost::ImageEffect& effect = newDescriptor();
    ASSERT_EQ(loadAndDescribe(effect), kOfxStatOK);
    const ofxhost::PropertySet& props = effect.properties();
    void* const classic = props.getPointer(kOfxImageEffectPluginPropOverlayInteractV1);
    EXPECT_NE(classic, nullptr);
    EXPECT_EQ(props.getPointer(kOfxImageEffectPluginPropOverlayInteractV2), classic);
}

TEST_F(PluginDescribeTest, HostsWithoutOverlaysGetNoInteract) {
    // Set before the first call, so the host is built without overlays.
    options.overlays = false;
    ofxhost::ImageEffect& effect = newDescriptor();
    ASSERT_EQ(loadAndDescribe(effect), kOfxStatOK);
    EXPECT_EQ(effect.properties().getPointer(kOfxImageEffectPluginPropOverlayInteractV1), nullptr);
    EXPECT_EQ(effect.properties().getPointer(kOfxImageEffectPluginPropOverlayInteractV2), nullptr);
}

// Four optional flags refused with kOfxStatErrUnknown must leave describe at kOfxStatOK and the
// label still set.
TEST_F(PluginDescribeTest, RefusedGpuAndNewerFlagsDoNotFailDescribe) {
    for (const char* name :
         {kOfxImageEffectPropCudaRenderSupported, kOfxImageEffectPropCudaStreamSupported,
          kOfxImageEffectPropOpenCLRenderSupported, kOfxImageEffectPropNoSpatialAwareness}) {
        options.refusedProperties[name] = kOfxStatErrUnknown;
    }
    ofxhost::ImageEffect& effect = newDescriptor();
    EXPECT_EQ(loadAndDescribe(effect), kOfxStatOK);
    EXPECT_EQ(property(effect.properties(), kOfxPropLabel),
              json({referenceDefinition().getName()}));
}

// A refused pixel depth fails describe with exactly the host's status, kOfxStatErrValue.
TEST_F(PluginDescribeTest, RefusedEssentialPropertyFailsDescribeWithTheHostsStatus) {
    options.refusedProperties[kOfxImageEffectPropSupportedPixelDepths] = kOfxStatErrValue;
    EXPECT_EQ(loadAndDescribe(newDescriptor()), kOfxStatErrValue);
}

// After one plain describe, each context gets its own context descriptor, and both must keep the
// tiles flag at 0.
TEST_F(PluginDescribeTest, DescribeInContextSucceedsWithTheSameTiles) {
    ASSERT_EQ(loadAndDescribe(newDescriptor()), kOfxStatOK);
    for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
        ofxhost::ImageEffect& effect = newContextDescriptor();
        EXPECT_EQ(describeInContext(effect, context), kOfxStatOK) << context;
        EXPECT_EQ(property(effect.properties(), kOfxImageEffectPropSupportsTiles), json({0}))
            << context;
    }
}

TEST_F(PluginDescribeTest, CreatesAndDestroysAnInstance) {
    ASSERT_EQ(loadAndDescribe(newDescriptor()), kOfxStatOK);
    ofxhost::ImageEffect& context = newContextDescriptor();
    ASSERT_EQ(describeInContext(context, kOfxImageEffectContextFilter), kOfxStatOK);
    // Owned by this test's pointer, not by the fixture, and built from the filter-context
    // descriptor.
    const std::unique_ptr<ofxhost::ImageEffect> instance =
        ofxhost::ImageEffect::instance(context, kOfxImageEffectContextFilter);
    EXPECT_EQ(call(kOfxActionCreateInstance, instance->handle()), kOfxStatOK);
    EXPECT_EQ(call(kOfxActionDestroyInstance, instance->handle()), kOfxStatOK);
}

TEST_F(PluginDescribeTest, LogRecordsFactoryAndDescribeInOrder) {
    ASSERT_EQ(loadAndDescribe(newDescriptor()), kOfxStatOK);
    // Flushed so buffered lines reach the file before it is read.
    Logger::getInstance()->flush();
    std::ifstream file(Logger::logPath(kLogName));
    std::stringstream stream;
    stream << file.rdbuf();
    const std::string log = stream.str();

    const XMLEffectDefinition& definition = referenceDefinition();
    std::vector<std::string> lines = {
        "=== ofxfw_test_plugin_describe Plugin Session Started ===",
        "Debug level: INFO",
        "[INFO] Creating factory for effect: ofxfw_test_plugin_describe",
        "[INFO] XML path: /opt/ofx/probe.ofx.bundle/Contents/effects/probe.v2.xml",
        "[INFO] Loaded XML from embedded binary (release build)",
    };
    // The debug-level line is expected only when the definition sets a level other than "none".
    const std::string level = definition.getDebugLevel();
    if (!level.empty() && level != "none") {
        lines.push_back("[INFO] Debug level set from XML: " + level);
    }
    // Logged at ERROR level with the emoji, and matched exactly as written.
    lines.push_back("[ERROR] 🔵 GenericEffectFactory::describe called for '" + definition.getName() +
                    "'");
    lines.push_back("[INFO] GenericEffectFactory::describe completed successfully");

    // Each search starts after the previous match, so the lines must appear in this order with
    // other lines allowed between; the added "\n" keeps a line from matching the start of a longer
    // one.
    std::size_t position = 0;
    for (const std::string& line : lines) {
        const std::size_t found = log.find(line + "\n", position);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line;
        position = found + line.size();
    }
}

}  // namespace
