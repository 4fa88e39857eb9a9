/*
 * Runs HostSession against the fake plug-in through load, describe, the creation and destruction
 * of instances, and unload. It checks both what the session records and what the plug-in reports
 * about itself. The fixture's FakePlugin loads and resets the binary, so each test starts with
 * fresh counters, and its control block can make an action fail or change what the binary returns
 * before the session loads it. Failures that stop the session throw ActionError or HostError. A
 * failed instance creation, a missing plug-in entry or a context that needs a missing host feature
 * becomes a warning instead. A parameterised test repeats the whole sequence under options that
 * leave out suites or refuse properties.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FakePlugin.h"
#include "HostVariants.h"
#include "TestPaths.h"
#include "library/HostError.h"
#include "library/HostSession.h"
#include "ofx/api/ofx_api.h"

namespace {

using ofxhost::ActionError;
using ofxhost::HostError;
using ofxhost::HostOptions;
using ofxhost::HostSession;

// Names in the descriptor's own order, so comparing the lists checks order as well as membership.
std::vector<std::string> paramNames(const ofxhost::ImageEffect& descriptor) {
    std::vector<std::string> names;
    for (const auto& param : descriptor.params().params()) {
        names.push_back(param->name());
    }
    return names;
}

// The fake plug-in is loaded before any session is made, so the session's own load reaches this
// same instance and its report.
class HostSessionTest : public testing::Test {
  protected:
    FakePlugin _fake;
};

TEST_F(HostSessionTest, DrivesTheWholeSequence) {
    {
        // The session lives in an inner scope so its destructor has run before the report is read;
        // the report then shows whether the destructor unloaded a second time.
        HostSession session;
        session.load(kFakePluginBundle);
        session.describe();
        session.createAndDestroyInstances();
        session.unload();

        ASSERT_EQ(session.plugins().size(), 1u);
        const auto& plugin = session.plugins()[0];
        EXPECT_EQ(plugin.identifier, "org.test.fake");
        EXPECT_EQ(plugin.versionMajor, 2u);
        EXPECT_EQ(plugin.versionMinor, 3u);
        EXPECT_EQ(plugin.descriptor->properties().getString(kOfxPropLabel), "Fake Effect");
        // The file path property holds the bundle path given to load, not the binary inside the
        // bundle.
        EXPECT_EQ(plugin.descriptor->properties().getString(kOfxPluginPropFilePath),
                  kFakePluginBundle);
        // Both contexts the plug-in supports are described, filter first and general second.
        ASSERT_EQ(plugin.contexts.size(), 2u);
        EXPECT_EQ(plugin.contexts[0].context, kOfxImageEffectContextFilter);
        EXPECT_EQ(plugin.contexts[1].context, kOfxImageEffectContextGeneral);
        const auto& filter = *plugin.contexts[0].descriptor;
        ASSERT_EQ(filter.clips().size(), 2u);
        EXPECT_EQ(filter.clips()[0]->name(), "Source");
        // Eleven parameters in the order they are defined, with the page and the group first.
        EXPECT_EQ(paramNames(filter),
                  (std::vector<std::string>{"Controls", "grp", "gain", "centre", "colour", "mode",
                                            "name", "cells", "enabled", "press", "curve"}));
        EXPECT_EQ(filter.params().properties().getStrings(kOfxPluginPropParamPageOrder),
                  (std::vector<std::string>{"Controls"}));
        // The curve parameter holds curves, and its first curve has three points.
        EXPECT_EQ(filter.params().find("curve")->curves().at(0).size(), 3u);
        EXPECT_NE(plugin.overlay, nullptr);

        std::vector<std::string> actions;
        // Every action the session dispatched is recorded with its status; here
        // kOfxStatReplyDefault passes as well as kOfxStatOK.
        for (const auto& record : session.actions()) {
            EXPECT_TRUE(record.status == kOfxStatOK || record.status == kOfxStatReplyDefault)
                << record.action;
            actions.push_back(record.action);
        }
        // One describe for each of the two contexts, then one instance created and destroyed for
        // each context; the overlay describe follows the plug-in's own describe.
        EXPECT_EQ(actions, (std::vector<std::string>{
                               kOfxActionLoad, kOfxActionDescribe, "overlay OfxActionDescribe",
                               kOfxImageEffectActionDescribeInContext,
                               kOfxImageEffectActionDescribeInContext, kOfxActionCreateInstance,
                               kOfxActionDestroyInstance, kOfxActionCreateInstance,
                               kOfxActionDestroyInstance, kOfxActionUnload}));
        EXPECT_TRUE(session.warnings().empty());
    }
    const FakePluginReport& report = _fake.report();
    // Counted by the plug-in itself: each suite call that failed when it should not have, along
    // with the text of the first one.
    EXPECT_EQ(report.unexpectedFailures, 0) << report.firstFailure;
    EXPECT_EQ(report.overlayV2Status, kOfxStatOK);
    EXPECT_EQ(report.curveStatus, kOfxStatOK);
    EXPECT_EQ(report.instancesCreated, 2);
    EXPECT_EQ(report.instancesDestroyed, 2);
    // The gain the instance read when it was created equals its described default, 0.5.
    EXPECT_EQ(report.gainAtCreation, 0.5);
    EXPECT_EQ(report.unloads, 1) << "unloaded once, not again by the destructor";
}

TEST_F(HostSessionTest, DescribesOnlyTheRequestedContext) {
    HostSession session;
    session.load(kFakePluginBinary);
    // Asking only for general gives one context, and its descriptor has the Output clip alone.
    session.describe({kOfxImageEffectContextGeneral});
    ASSERT_EQ(session.plugins()[0].contexts.size(), 1u);
    const auto& general = *session.plugins()[0].contexts[0].descriptor;
    ASSERT_EQ(general.clips().size(), 1u);
    EXPECT_EQ(general.clips()[0]->name(), "Output");
}

// A failing action stops the session with the action and the status named.
struct FailureCase {
    const char* action;
    OfxStatus status;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.action << " " << c.status;
}

class HostSessionFailureTest : public HostSessionTest,
                               public testing::WithParamInterface<FailureCase> {};

TEST_P(HostSessionFailureTest, NamesActionAndStatus) {
    // The failure is set before load, so the actions before the chosen one succeed and that one
    // returns the chosen status.
    _fake.failAction(GetParam().action, GetParam().status);
    HostSession session;
    try {
        session.load(kFakePluginBundle);
        session.describe();
        session.createAndDestroyInstances();
        session.unload();
        // Every case must throw somewhere in the sequence; reaching this line means the chosen
        // failure went unnoticed.
        FAIL() << "expected a failure";
    } catch (const ActionError& error) {
        EXPECT_EQ(error.status(), GetParam().status);
        // The message names the action, the plug-in identifier and the status by name;
        // describe-in-context also names the context.
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// kOfxStatReplyDefault from describe counts as a failure here, although the action log above lets
// it pass.
INSTANTIATE_TEST_SUITE_P(
    Actions, HostSessionFailureTest,
    testing::Values(
        FailureCase{kOfxActionLoad, kOfxStatFailed,
                    "OfxActionLoad of org.test.fake failed: kOfxStatFailed"},
        FailureCase{kOfxActionDescribe, kOfxStatErrMissingHostFeature,
                    "OfxActionDescribe of org.test.fake failed: kOfxStatErrMissingHostFeature"},
        FailureCase{kOfxActionDescribe, kOfxStatReplyDefault,
                    "OfxActionDescribe of org.test.fake failed: kOfxStatReplyDefault"},
        FailureCase{kOfxImageEffectActionDescribeInContext, kOfxStatErrFatal,
                    "OfxImageEffectActionDescribeInContext of org.test.fake in the filter "
                    "context failed: kOfxStatErrFatal"},
        FailureCase{kOfxActionUnload, kOfxStatErrMemory,
                    "OfxActionUnload of org.test.fake failed: kOfxStatErrMemory"}));

TEST_F(HostSessionTest, FailedInstanceCreationIsAWarningAndIsNotDestroyed) {
    _fake.failAction(kOfxActionCreateInstance, kOfxStatFailed);
    HostSession session;
    session.load(kFakePluginBundle);
    session.describe();
    session.createAndDestroyInstances();
    session.unload();
    // Two warnings, one per context, because creation fails in both filter and general.
    ASSERT_EQ(session.warnings().size(), 2u);
    EXPECT_EQ(session.warnings()[0],
              "OfxActionCreateInstance of org.test.fake in the filter context failed: "
              "kOfxStatFailed");
    // An instance whose creation failed is never sent a destroy action.
    EXPECT_EQ(_fake.report().instancesDestroyed, 0);
}

TEST_F(HostSessionTest, ContextNeedingAMissingFeatureIsSkipped) {
    // Both contexts report a missing host feature and are each skipped with a warning; with no
    // context left, describe throws.
    _fake.failAction(kOfxImageEffectActionDescribeInContext, kOfxStatErrMissingHostFeature);
    HostSession session;
    session.load(kFakePluginBundle);
    EXPECT_THROW(session.describe(), HostError) << "no context left";
    EXPECT_EQ(session.warnings().size(), 2u);
}

TEST_F(HostSessionTest, UnusableBinariesAreRefusedWithTheirCause) {
    // Each call builds its own session, so one refusal cannot affect the next; it returns the
    // error text, or 'no error' when none is thrown.
    const auto messageOf = [](const std::string& path) {
        try {
            HostSession session;
            session.load(path);
        } catch (const HostError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(messageOf("/nonexistent/thing.ofx.bundle").find("no such bundle"), std::string::npos);
    EXPECT_NE(messageOf(kNotAPluginBinary).find("does not export the OFX entry points"),
              std::string::npos);
    // The Contents directory inside the bundle exists but is not a bundle itself.
    const std::string notABundle = std::string(kFakePluginBundle) + "/Contents";
    EXPECT_NE(messageOf(notABundle).find("not an OFX bundle"), std::string::npos);

    // The binary claims no plug-ins. The count is set back to 1 before the next case, so only
    // OfxSetHost fails there.
    _fake.control().pluginCount = 0;
    EXPECT_NE(messageOf(kFakePluginBundle).find("holds no plug-ins"), std::string::npos);
    _fake.control().pluginCount = 1;
    _fake.control().setHostStatus = kOfxStatFailed;
    EXPECT_NE(messageOf(kFakePluginBundle).find("OfxSetHost returned kOfxStatFailed"),
              std::string::npos);
}

TEST_F(HostSessionTest, MissingPluginEntriesAreWarnings) {
    // The binary claims two plug-ins while only one entry exists: the missing index becomes a
    // warning, and the plug-in that was found is still loaded.
    _fake.control().pluginCount = 2;
    HostSession session;
    session.load(kFakePluginBundle);
    ASSERT_EQ(session.warnings().size(), 1u);
    EXPECT_EQ(session.warnings()[0], "OfxGetPlugin(1) returned nothing");
    EXPECT_EQ(session.plugins().size(), 1u);
}

// The switches of real hosts: the plug-in must still describe completely.
struct SwitchCase {
    // What the plug-in must see under the options: whether it got each suite, the statuses it got
    // when setting curves and the V2 overlay property, and how many points the host keeps.
    const char* label;
    HostOptions options;
    bool drawSuite;
    bool parametricSuite;
    OfxStatus curveStatus;
    OfxStatus overlayV2Status;
    size_t curvePoints;  // points on the described curve (none without the suite)
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.label;
}

class HostSwitchTest : public HostSessionTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(HostSwitchTest, DescribeStillSucceeds) {
    const SwitchCase& c = GetParam();
    HostSession session(c.options);
    session.load(kFakePluginBundle);
    session.describe();
    session.createAndDestroyInstances();
    session.unload();
    // The report holds what the plug-in saw while describing, so it shows whether it got through
    // with no unexpected failure.
    const FakePluginReport& report = _fake.report();
    EXPECT_EQ(report.unexpectedFailures, 0) << report.firstFailure;
    EXPECT_EQ(report.drawSuiteFetched != 0, c.drawSuite);
    EXPECT_EQ(report.parametricSuiteFetched != 0, c.parametricSuite);
    EXPECT_EQ(report.curveStatus, c.curveStatus);
    EXPECT_EQ(report.overlayV2Status, c.overlayV2Status);
    const auto& filter = *session.plugins()[0].contexts[0].descriptor;
    const ofxhost::Param* curve = filter.params().find("curve");
    // Zero when the parameter or its curves are missing, otherwise the point count of the first
    // curve.
    EXPECT_EQ(curve == nullptr          ? 0u
              : curve->curves().empty() ? 0u
                                        : curve->curves().at(0).size(),
              c.curvePoints);
    EXPECT_EQ(report.overlayDescribes, 1) << "the V1 overlay still registers";
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostSwitchTest,
    testing::Values(SwitchCase{"complete", {}, true, true, kOfxStatOK, kOfxStatOK, 3},
                    SwitchCase{"no draw suite", withoutDrawSuite(), false, true, kOfxStatOK,
                               kOfxStatOK, 3},
                    SwitchCase{"no parametric suite", withoutParametricSuite(), true, false,
                               kOfxStatOK, kOfxStatOK, 0},
                    SwitchCase{"curves unsupported", refusingCurves(kOfxStatErrUnsupported), true,
                               true, kOfxStatErrUnsupported, kOfxStatOK, 0},
                    SwitchCase{"curves unknown", refusingCurves(kOfxStatErrUnknown), true, true,
                               kOfxStatErrUnknown, kOfxStatOK, 0},
                    SwitchCase{"overlay V2 refused", refusingOverlayV2(), true, true, kOfxStatOK,
                               kOfxStatErrUnknown, 3}),
    [](const auto& info) {
        // Spaces become underscores, because a test name may hold only letters, digits and
        // underscores.
        std::string name = info.param.label;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

}  // namespace
