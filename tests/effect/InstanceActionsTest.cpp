// The support layer's instance actions with a GenericEffect behind them:
// create, identity answers written to the host's out-arguments, destroy.

#include <gtest/gtest.h>

#include <memory>

#include "EffectInstanceHarness.h"
#include "EffectTestSupport.h"
#include "effect/GenericEffect.h"
#include "library/PropertySet.h"
#include "ofx/support/ExceptionBoundary.h"
#include "ofx/support/InstanceActions.h"
#include "ofx/support/PluginFactoryHelper.h"
#include "presets/PresetManager.h"
#include "presets/TempDir.h"

namespace {

// A factory whose describe steps do nothing; every instance it creates is a GenericEffect reading
// the probe definition at the path given here.
class ProbeFactory : public OFX::PluginFactoryHelper<ProbeFactory> {
  public:
    ProbeFactory() : PluginFactoryHelper("org.ofxfw.test.instances", 1, 0) {}
    void describe(OFX::ImageEffectDescriptor&) override {}
    void describeInContext(OFX::ImageEffectDescriptor&, OFX::ContextEnum) override {}
    std::unique_ptr<OFX::ImageEffect> createInstance(OfxImageEffectHandle handle,
                                                     OFX::ContextEnum) override {
        return std::make_unique<GenericEffect>(handle, "/opt/effect_probe.xml");
    }
};

// Absent property sets go to the dispatcher as null handles. Its result is dereferenced directly,
// so every action sent here must get an answer from the dispatcher.
OfxStatus send(ProbeFactory& factory, const char* action, OfxImageEffectHandle handle,
               ofxhost::PropertySet* inArgs = nullptr, ofxhost::PropertySet* outArgs = nullptr) {
    return *OFX::Private::dispatchInstanceAction(factory, action, handle,
                                                 inArgs ? inArgs->handle() : nullptr,
                                                 outArgs ? outArgs->handle() : nullptr);
}

// IsIdentity at time 6 with level 0.5 (the probe's second condition holds).
OfxStatus askIdentity(ProbeFactory& factory, EffectInstanceHarness& host,
                      ofxhost::PropertySet& outArgs) {
    // The level is set before the action is sent, so the instance reads 0.5 when it answers.
    host.setNumbers("level", {0.5});
    ofxhost::PropertySet inArgs;
    inArgs.addDouble(kOfxPropTime, {6.0});
    // The out-arguments are seeded with an empty name and time 6. When the instance writes
    // nothing, the name stays empty, which the failing cases check.
    outArgs.addString(kOfxPropName, {""}).addDouble(kOfxPropTime, {6.0});
    return send(factory, kOfxImageEffectActionIsIdentity, host.handle(), &inArgs, &outArgs);
}

// Each test gets a HOME of its own for the preset folder.
class InstanceActionsTest : public testing::Test {
  protected:
    // Members are built in declaration order, so the folder exists before scopedHome points HOME
    // at it. They are destroyed in reverse, so HOME is restored before the folder goes.
    TempDir home;
    ScopedHome scopedHome{home.path()};
    ProbeFactory factory;
};

TEST_F(InstanceActionsTest, IdentityNamesTheClipToPassThrough) {
    EffectInstanceHarness host;
    // ASSERT rather than EXPECT, because every later step needs a live instance.
    ASSERT_EQ(send(factory, kOfxActionCreateInstance, host.handle()), kOfxStatOK);
    ofxhost::PropertySet outArgs;
    EXPECT_EQ(askIdentity(factory, host, outArgs), kOfxStatOK);
    // The default harness offers the clip the probe's identity condition names, and the time
    // passes through unchanged.
    EXPECT_EQ(outArgs.getString(kOfxPropName), "Background");
    EXPECT_EQ(outArgs.getDouble(kOfxPropTime), 6.0);
    // After destroy, the same handle no longer finds an instance, so the dispatcher falls back to
    // the default reply.
    EXPECT_EQ(send(factory, kOfxActionDestroyInstance, host.handle()), kOfxStatOK);
    // Once destroyed, the handle is no instance of ours any more.
    EXPECT_EQ(askIdentity(factory, host, outArgs), kOfxStatReplyDefault);
}

TEST_F(InstanceActionsTest, IdentityWithoutAClipRendersInstead) {
    // Only Source and Output exist here, so the clip the identity condition names is missing and
    // the probe chooses to render.
    EffectInstanceHarness host({"Source", "Output"});
    ASSERT_EQ(send(factory, kOfxActionCreateInstance, host.handle()), kOfxStatOK);
    ofxhost::PropertySet outArgs;
    EXPECT_EQ(askIdentity(factory, host, outArgs), kOfxStatReplyDefault);
    // The name is still the empty seed, so nothing was written to the out-arguments.
    EXPECT_EQ(outArgs.getString(kOfxPropName), "");
    EXPECT_NE(logText("ofxfw effect probe")
                  .find("[ERROR] Identity without a clip to pass through - rendering instead"),
              std::string::npos);
    EXPECT_EQ(send(factory, kOfxActionDestroyInstance, host.handle()), kOfxStatOK);
}

// Rendering is not there yet: the host is told the render failed, the reason
// is in the log, and the instance keeps answering.
TEST_F(InstanceActionsTest, RenderFailsWithALoggedErrorAndTheInstanceLivesOn) {
    EffectInstanceHarness host;
    ASSERT_EQ(send(factory, kOfxActionCreateInstance, host.handle()), kOfxStatOK);

    ofxhost::PropertySet renderArgs;
    renderArgs.addDouble(kOfxPropTime, {0.0});
    // runGuarded turns the render's failure into kOfxStatFailed and the log line checked below,
    // instead of letting it reach the test.
    const OfxStatus status = OFX::Private::runGuarded(kOfxImageEffectActionRender, [&] {
        return send(factory, kOfxImageEffectActionRender, host.handle(), &renderArgs);
    });
    EXPECT_EQ(status, kOfxStatFailed);
    EXPECT_NE(logText("ofxfw effect probe")
                  .find("[ERROR] " + std::string(kOfxImageEffectActionRender) + " failed: "),
              std::string::npos);

    ofxhost::PropertySet outArgs;
    // The same identity question as the first test still answers OK, so the failed render left the
    // instance usable.
    EXPECT_EQ(askIdentity(factory, host, outArgs), kOfxStatOK);
    EXPECT_EQ(send(factory, kOfxActionDestroyInstance, host.handle()), kOfxStatOK);
}

TEST_F(InstanceActionsTest, ParameterChangesReachTheInstanceAndClipChangesDoNot) {
    EffectInstanceHarness host;
    ASSERT_EQ(send(factory, kOfxActionCreateInstance, host.handle()), kOfxStatOK);

    ofxhost::PropertySet change;
    // A user edit of the save_preset parameter makes the instance save a preset under the effect's
    // name in HOME's config folder.
    change.addString(kOfxPropType, {kOfxTypeParameter})
        .addString(kOfxPropName, {"save_preset"})
        .addString(kOfxPropChangeReason, {kOfxChangeUserEdited})
        .addDouble(kOfxPropTime, {0.0});
    // The preset name must be set before the change is sent, because it becomes the saved file's
    // name.
    host.setText("preset_name", "via_action");
    EXPECT_EQ(send(factory, kOfxActionInstanceChanged, host.handle(), &change), kOfxStatOK);
    EXPECT_TRUE(PresetManager::fileExists(
        home.path() + "/.config/corvane/presets/ofxfw effect probe/via_action.xml"));

    ofxhost::PropertySet clipChange;
    // The same change for a clip gets the default reply, so the instance leaves clip changes to
    // the host.
    clipChange.addString(kOfxPropType, {kOfxTypeClip})
        .addString(kOfxPropName, {"Source"})
        .addString(kOfxPropChangeReason, {kOfxChangeUserEdited})
        .addDouble(kOfxPropTime, {0.0});
    EXPECT_EQ(send(factory, kOfxActionInstanceChanged, host.handle(), &clipChange),
              kOfxStatReplyDefault);
    EXPECT_EQ(send(factory, kOfxActionDestroyInstance, host.handle()), kOfxStatOK);
}

}  // namespace
