// The support layer between the host and a factory: entry points, suite
// loading, action dispatch and the conversion of exceptions to statuses.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "ofx/api/ofx_gpu_render.h"
#include "ofx/support/ExceptionBoundary.h"
#include "ofx/support/ImageEffectHostDescription.h"
#include "ofx/support/OfxEntryPoints.h"
#include "ofx/support/Plugin.h"
#include "ofx/support/PluginFactoryHelper.h"
#include "ofx/support/SuiteError.h"
#include "ofx/support/Suites.h"

namespace {

// A factory whose describe actions run what the test puts in.
class ProbeFactory : public OFX::PluginFactoryHelper<ProbeFactory> {
  public:
    // The identifier and the 2.3 version are what EntryPointsOfferOneRecordPerDistinctFactory
    // reads back from the plug-in record.
    ProbeFactory() : PluginFactoryHelper("org.ofxfw.test.probe", 2, 3) {}

    void describe(OFX::ImageEffectDescriptor& desc) override {
        if (onDescribe) {
            onDescribe(desc);
        }
    }
    // The context is recorded before the hook runs, so the list holds every call that reached the
    // factory; DescribeInContextPassesTheHostsContext counts it to show that a bad context or a
    // missing argument set never gets this far.
    void describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum context) override {
        contexts.push_back(context);
        if (onDescribeInContext) {
            onDescribeInContext(desc);
        }
    }

    // These outlive a test because the factory is a static; SupportDispatchTest::SetUp clears all
    // three, and with no hook describe leaves the descriptor as the host made it.
    std::function<void(OFX::ImageEffectDescriptor&)> onDescribe;
    std::function<void(OFX::ImageEffectDescriptor&)> onDescribeInContext;
    std::vector<OFX::ContextEnum> contexts;
};

// One function-local static, so getPluginIDs and every test share the same object and a hook set
// in a test is the one the dispatched action runs.
ProbeFactory& probe() {
    static ProbeFactory factory;
    return factory;
}

}  // namespace

// A repeated factory and a null entry are not offered twice or at all.
void OFX::Plugin::getPluginIDs(OFX::PluginFactoryArray& ids) {
    // The same factory goes in twice and a null after it; the entry points are expected to fold
    // these into a single record.
    ids.push_back(&probe());
    ids.push_back(&probe());
    ids.push_back(nullptr);
}

namespace {

class SupportDispatchTest : public PluginFixture {
  protected:
    // Clears what the shared factory kept from an earlier test before the fixture sets up.
    void SetUp() override {
        probe().onDescribe = nullptr;
        probe().onDescribeInContext = nullptr;
        probe().contexts.clear();
        PluginFixture::SetUp();
    }
};

TEST_F(SupportDispatchTest, EntryPointsOfferOneRecordPerDistinctFactory) {
    EXPECT_EQ(OfxGetNumberOfPlugins(), 1);
    EXPECT_STREQ(plugin->pluginApi, "OfxImageEffectPluginAPI");
    EXPECT_EQ(plugin->apiVersion, 1);
    EXPECT_STREQ(plugin->pluginIdentifier, "org.ofxfw.test.probe");
    EXPECT_EQ(plugin->pluginVersionMajor, 2u);
    EXPECT_EQ(plugin->pluginVersionMinor, 3u);
    EXPECT_NE(plugin->mainEntry, nullptr);
    // Index 1 is one past the single record and -1 is below zero; both must give null.
    EXPECT_EQ(OfxGetPlugin(1), nullptr);
    EXPECT_EQ(OfxGetPlugin(-1), nullptr);
    // The records are built once: the same record comes back.
    EXPECT_EQ(OfxGetPlugin(0), plugin);
}

TEST_F(SupportDispatchTest, LoadFetchesSuitesAndReadsTheHost) {
    // Load fills the OFX::Private suite pointers and the host description read below, so it must
    // come first; unload then returns the property suite pointer to null.
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    EXPECT_NE(OFX::Private::gPropSuite, nullptr);
    EXPECT_NE(OFX::Private::gMessageSuite, nullptr);
    EXPECT_NE(OFX::Private::gDrawSuite, nullptr);
    const OFX::ImageEffectHostDescription& description = OFX::getImageEffectHostDescription();
    // Read from the host during load; the test expects its label and API version 1.5.
    EXPECT_EQ(description.hostLabel, "ofxhost");
    EXPECT_EQ(description.apiVersionMajor, 1);
    EXPECT_EQ(description.apiVersionMinor, 5);

    ASSERT_EQ(call(kOfxActionUnload), kOfxStatOK);
    EXPECT_EQ(OFX::Private::gPropSuite, nullptr);
}

// A suite name and version, the key the host's withheldSuites set uses to refuse a fetch.
struct SuiteCase {
    const char* name;
    int version;
};

// Lets gtest print a case as, for example, "name v1" in failure output.
void PrintTo(const SuiteCase& suite, std::ostream* out) {
    *out << suite.name << " v" << suite.version;
}

class RequiredSuiteTest : public SupportDispatchTest,
                          public ::testing::WithParamInterface<SuiteCase> {};

// Whichever required suite is withheld, load fails with kOfxStatErrMissingHostFeature and both the
// property and effect suite pointers end up null, so a failed load keeps nothing.
TEST_P(RequiredSuiteTest, MissingRequiredSuiteFailsLoadAndKeepsNothing) {
    options.withheldSuites.insert({GetParam().name, GetParam().version});
    EXPECT_EQ(call(kOfxActionLoad), kOfxStatErrMissingHostFeature);
    EXPECT_EQ(OFX::Private::gPropSuite, nullptr);
    EXPECT_EQ(OFX::Private::gEffectSuite, nullptr);
    // Without suites a describe fails cleanly instead of crashing.
    EXPECT_EQ(call(kOfxActionDescribe, newDescriptor().handle()), kOfxStatFailed);
}

INSTANTIATE_TEST_SUITE_P(
    Suites, RequiredSuiteTest,
    ::testing::Values(SuiteCase{kOfxPropertySuite, 1}, SuiteCase{kOfxImageEffectSuite, 1},
                      SuiteCase{kOfxParameterSuite, 1}, SuiteCase{kOfxMemorySuite, 1},
                      SuiteCase{kOfxMultiThreadSuite, 1}, SuiteCase{kOfxMessageSuite, 1}));

class OptionalSuiteTest : public SupportDispatchTest,
                          public ::testing::WithParamInterface<SuiteCase> {};

// Each run withholds one of four optional suites; the loop counts nulls among the four optional
// pointers, and exactly one means only the withheld suite was missed while load and describe still
// succeed.
TEST_P(OptionalSuiteTest, MissingOptionalSuiteIsNullAndLoadSucceeds) {
    options.withheldSuites.insert({GetParam().name, GetParam().version});
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    const std::vector<const void*> optional = {
        OFX::Private::gMessageSuiteV2, OFX::Private::gInteractSuite, OFX::Private::gDrawSuite,
        OFX::Private::gParametricParameterSuite};
    int missing = 0;
    for (const void* suite : optional) {
        missing += suite == nullptr ? 1 : 0;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(call(kOfxActionDescribe, newDescriptor().handle()), kOfxStatOK);
}

// The message suite is optional as version 2 but required as version 1, so the version alone
// decides which list it belongs in.
INSTANTIATE_TEST_SUITE_P(Suites, OptionalSuiteTest,
                         ::testing::Values(SuiteCase{kOfxMessageSuite, 2},
                                           SuiteCase{kOfxInteractSuite, 1},
                                           SuiteCase{kOfxDrawSuite, 1},
                                           SuiteCase{kOfxParametricParameterSuite, 1}));

// Calling mainEntry directly after setHost(nullptr) skips the fixture's call, which would hand the
// host over first.
TEST_F(SupportDispatchTest, LoadWithoutHostFails) {
    plugin->setHost(nullptr);
    EXPECT_EQ(plugin->mainEntry(kOfxActionLoad, nullptr, nullptr, nullptr),
              kOfxStatErrMissingHostFeature);
}

struct ThrowCase {
    const char* label;
    std::function<void()> raise;
    OfxStatus expected;
};

// A static shared by the direct runGuarded test and the describe test, so both hold the boundary
// to one mapping: a SuiteError keeps a standard error status such as kOfxStatErrValue or
// kOfxStatGPUOutOfMemory, while 4242, kOfxStatUnlicensed, kOfxStatOK and every other throw become
// kOfxStatFailed.
const std::vector<ThrowCase>& throwCases() {
    static const std::vector<ThrowCase> cases = {
        {"nothing", [] {}, kOfxStatOK},
        {"suite error keeps its status",
         [] { throw OFX::SuiteError(kOfxStatErrValue, "bad value"); }, kOfxStatErrValue},
        {"GPU status is standard",
         [] { throw OFX::SuiteError(kOfxStatGPUOutOfMemory, "no memory"); },
         kOfxStatGPUOutOfMemory},
        {"non-standard status", [] { throw OFX::SuiteError(4242, "odd"); }, kOfxStatFailed},
        {"newer status unknown to hosts",
         [] { throw OFX::SuiteError(kOfxStatUnlicensed, "unlicensed"); }, kOfxStatFailed},
        {"error claiming success", [] { throw OFX::SuiteError(kOfxStatOK, "odd"); },
         kOfxStatFailed},
        {"standard exception", [] { throw std::runtime_error("boom"); }, kOfxStatFailed},
        {"allocation failure", [] { throw std::bad_alloc(); }, kOfxStatFailed},
        {"not an exception class", [] { throw 7; }, kOfxStatFailed},
    };
    return cases;
}

TEST(ExceptionBoundaryTest, EveryExceptionBecomesAStandardStatus) {
    for (const ThrowCase& c : throwCases()) {
        const OfxStatus status = OFX::Private::runGuarded("test", [&] {
            c.raise();
            return kOfxStatOK;
        });
        EXPECT_EQ(status, c.expected) << c.label;
    }
}

TEST(ExceptionBoundaryTest, NonStandardReturnedStatusBecomesFailed) {
    // Returned statuses pass the same filter as thrown ones: 77 is not standard and becomes
    // kOfxStatFailed, while kOfxStatReplyDefault passes unchanged.
    EXPECT_EQ(OFX::Private::runGuarded("test", [] { return 77; }), kOfxStatFailed);
    EXPECT_EQ(OFX::Private::runGuarded("test", [] { return kOfxStatReplyDefault; }),
              kOfxStatReplyDefault);
}

TEST_F(SupportDispatchTest, ExceptionsFromDescribeReachTheHostAsStatuses) {
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    for (const ThrowCase& c : throwCases()) {
        // Captures the loop's case by reference; the hook is replaced on each pass before the
        // describe that runs it.
        probe().onDescribe = [&](OFX::ImageEffectDescriptor&) { c.raise(); };
        EXPECT_EQ(call(kOfxActionDescribe, newDescriptor().handle()), c.expected) << c.label;
    }
}

TEST_F(SupportDispatchTest, ActionsWithoutHandlersAnswerPlainly) {
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    // Render and an unknown action name answer kOfxStatReplyDefault, create-instance fails,
    // destroy-instance is OK, a null action name is kOfxStatErrValue and describe on a null handle
    // is kOfxStatErrBadHandle.
    EXPECT_EQ(call(kOfxImageEffectActionRender, newDescriptor().handle()), kOfxStatReplyDefault);
    EXPECT_EQ(call("SomeFutureAction"), kOfxStatReplyDefault);
    EXPECT_EQ(call(kOfxActionCreateInstance, newDescriptor().handle()), kOfxStatFailed);
    EXPECT_EQ(call(kOfxActionDestroyInstance, newDescriptor().handle()), kOfxStatOK);
    EXPECT_EQ(call(nullptr), kOfxStatErrValue);
    EXPECT_EQ(call(kOfxActionDescribe, nullptr), kOfxStatErrBadHandle);
}

TEST_F(SupportDispatchTest, DescribeInContextPassesTheHostsContext) {
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    // Each context string becomes the matching OFX::ContextEnum, recorded in call order: Filter,
    // then General.
    EXPECT_EQ(describeInContext(newContextDescriptor(), kOfxImageEffectContextFilter), kOfxStatOK);
    EXPECT_EQ(describeInContext(newContextDescriptor(), kOfxImageEffectContextGeneral), kOfxStatOK);
    EXPECT_EQ(probe().contexts,
              (std::vector<OFX::ContextEnum>{OFX::ContextEnum::Filter, OFX::ContextEnum::General}));

    // An unknown context name gives kOfxStatErrMissingHostFeature and a missing argument set
    // kOfxStatErrBadHandle; neither reaches the factory, so the count stays 2.
    EXPECT_EQ(describeInContext(newContextDescriptor(), "OfxImageEffectContextFuture"),
              kOfxStatErrMissingHostFeature);
    EXPECT_EQ(
        call(kOfxImageEffectActionDescribeInContext, newContextDescriptor().handle(), nullptr),
        kOfxStatErrBadHandle);
    EXPECT_EQ(probe().contexts.size(), 2u);
}

TEST_F(SupportDispatchTest, TilesFromDescribeAreRepeatedInEveryContext) {
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    // setSupportsTiles(false) during describe must carry into each context descriptor made later,
    // which otherwise starts with tiles on.
    probe().onDescribe = [](OFX::ImageEffectDescriptor& desc) { desc.setSupportsTiles(false); };
    ASSERT_EQ(call(kOfxActionDescribe, newDescriptor().handle()), kOfxStatOK);

    // Each context descriptor starts from the host's own, which supports tiles.
    ofxhost::ImageEffect& contextEffect = newContextDescriptor();
    ASSERT_EQ(describeInContext(contextEffect, kOfxImageEffectContextFilter), kOfxStatOK);
    EXPECT_EQ(property(contextEffect.properties(), kOfxImageEffectPropSupportsTiles),
              nlohmann::json({0}));

    // A describe that leaves tiles alone leaves the context descriptor alone too.
    probe().onDescribe = nullptr;
    // After a describe that sets nothing, the next context descriptor keeps the host's 1, so the
    // earlier false is not carried over.
    ASSERT_EQ(call(kOfxActionDescribe, newDescriptor().handle()), kOfxStatOK);
    ofxhost::ImageEffect& untouched = newContextDescriptor();
    ASSERT_EQ(describeInContext(untouched, kOfxImageEffectContextFilter), kOfxStatOK);
    EXPECT_EQ(property(untouched.properties(), kOfxImageEffectPropSupportsTiles),
              nlohmann::json({1}));
}

TEST_F(SupportDispatchTest, EssentialPropertyRefusalFailsDescribe) {
    // The host answers any set of supported contexts with kOfxStatErrUnknown; this property cannot
    // be dropped, so describe returns that same status.
    options.refusedProperties[kOfxImageEffectPropSupportedContexts] = kOfxStatErrUnknown;
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    probe().onDescribe = [](OFX::ImageEffectDescriptor& desc) {
        desc.setSupportedContexts({OFX::ContextEnum::Filter});
    };
    EXPECT_EQ(call(kOfxActionDescribe, newDescriptor().handle()), kOfxStatErrUnknown);
}

TEST_F(SupportDispatchTest, OptionalPropertyRefusalIsReportedNotFatal) {
    // Five properties a plug-in can do without; each refusal must show as a false return from its
    // setter, not as a thrown error.
    for (const char* name :
         {kOfxImageEffectPropCudaRenderSupported, kOfxImageEffectPropCudaStreamSupported,
          kOfxImageEffectPropOpenCLRenderSupported, kOfxImageEffectPropNoSpatialAwareness,
          kOfxPropPluginDescription}) {
        options.refusedProperties[name] = kOfxStatErrUnknown;
    }
    ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
    std::vector<bool> accepted;
    probe().onDescribe = [&](OFX::ImageEffectDescriptor& desc) {
        // Even setting false is refused, so all five come back false; the label being set
        // afterwards and the OK status show describe carried on.
        accepted = {desc.setCudaRenderSupported(true), desc.setCudaStreamSupported(true),
                    desc.setOpenCLRenderSupported(false), desc.setNoSpatialAwareness(false),
                    desc.setPluginDescription("text")};
        desc.setLabel("still described");
    };
    ofxhost::ImageEffect& effect = newDescriptor();
    EXPECT_EQ(call(kOfxActionDescribe, effect.handle()), kOfxStatOK);
    EXPECT_EQ(accepted, std::vector<bool>(5, false));
    EXPECT_EQ(property(effect.properties(), kOfxPropLabel), nlohmann::json({"still described"}));
}

}  // namespace
