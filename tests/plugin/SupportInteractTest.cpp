// Overlay interacts through the support layer: their entry point, the
// arguments each action hands over, and what the host is answered.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "library/Interact.h"
#include "library/PropertySet.h"
#include "ofx/api/ofx_api.h"
#include "ofx/support/OverlayDescriptor.h"

namespace {

// What the probe interacts saw.
struct InteractLog {
    // Action names in call order, the last draw and pen arguments, the effect handed to the
    // constructor, how many interacts are alive, and whether penDown throws.
    std::vector<std::string> actions;
    OFX::DrawArgs draw;
    OFX::PenArgs pen;
    const OFX::ImageEffect* effect = nullptr;
    int alive = 0;
    bool throwOnPen = false;
};

// A static because the support layer constructs ProbeInteract itself and the test holds no object
// to inspect; SetUp resets it by assigning a new log.
InteractLog& interactLog() {
    static InteractLog log;
    return log;
}

class ProbeInteract : public OFX::OverlayInteract {
  public:
    // alive rises here and falls in the destructor, so it follows the create and destroy actions.
    ProbeInteract(OfxInteractHandle handle, OFX::ImageEffect* effect) : OverlayInteract(handle) {
        ++interactLog().alive;
        interactLog().effect = effect;
    }
    ~ProbeInteract() override { --interactLog().alive; }

    bool draw(const OFX::DrawArgs& args) override {
        interactLog().actions.push_back("draw");
        interactLog().draw = args;
        return true;
    }
    // Consumed on the right of x = 0.
    bool penDown(const OFX::PenArgs& args) override {
        interactLog().actions.push_back("penDown");
        interactLog().pen = args;
        if (interactLog().throwOnPen) {
            throw std::runtime_error("pen failure");
        }
        // Consumed becomes kOfxStatOK at the host and not consumed kOfxStatReplyDefault; at x = -5
        // the pen is still logged but the answer is reply-default.
        return args.penPosition.x > 0.0;
    }
    bool loseFocus(const OFX::FocusArgs&) override {
        interactLog().actions.push_back("loseFocus");
        return true;
    }
};

class ProbeOverlayDescriptor
    : public OFX::DefaultEffectOverlayDescriptor<ProbeOverlayDescriptor, ProbeInteract> {
  public:
    ProbeOverlayDescriptor() : DefaultEffectOverlayDescriptor("probe") {}
};

class SupportInteractTest : public PluginFixture {
  protected:
    // The log is cleared before the fixture sets up, and load and describe-interact run before
    // create-instance on the instance built from the descriptor.
    void SetUp() override {
        interactLog() = InteractLog();
        PluginFixture::SetUp();
        ASSERT_EQ(call(kOfxActionLoad), kOfxStatOK);
        ASSERT_EQ(send(kOfxActionDescribeInteract, descriptor.handle()), kOfxStatOK);
        ASSERT_EQ(send(kOfxActionCreateInstanceInteract, instance.handle()), kOfxStatOK);
    }
    void TearDown() override {
        send(kOfxActionDestroyInstanceInteract, instance.handle());
        PluginFixture::TearDown();
    }

    // Goes straight to the interact entry point rather than the fixture's call; no argument set is
    // sent as a null handle.
    OfxStatus send(const char* action, OfxInteractHandle handle,
                   const ofxhost::PropertySet* inArgs = nullptr) {
        return entry(action, handle, inArgs != nullptr ? inArgs->handle() : nullptr, nullptr);
    }

    OfxPluginEntryPoint* const entry =
        &OFX::InteractMainEntry<ProbeOverlayDescriptor>::overlayInteractMainEntry;
    ofxhost::Interact descriptor{entry};
    // Over an effect instance this plug-in never made.
    ofxhost::Interact instance{descriptor, nullptr, OfxPointI{100, 100}};
};

TEST_F(SupportInteractTest, DescribeLabelsTheInteractAndCreateMakesOne) {
    EXPECT_EQ(descriptor.properties().getString(kOfxPropLabel), "probe");
    EXPECT_EQ(interactLog().alive, 1);
    EXPECT_EQ(interactLog().effect, nullptr);
    EXPECT_EQ(send(kOfxActionDestroyInstanceInteract, instance.handle()), kOfxStatOK);
    EXPECT_EQ(interactLog().alive, 0);
    // After destroy the handle has no interact behind it, so draw answers reply-default; create
    // with a null handle and a null action name are refused.
    EXPECT_EQ(send(kOfxInteractActionDraw, instance.handle()), kOfxStatReplyDefault);
    EXPECT_EQ(send(kOfxActionCreateInstanceInteract, nullptr), kOfxStatErrBadHandle);
    EXPECT_EQ(send(nullptr, instance.handle()), kOfxStatErrValue);
}

TEST_F(SupportInteractTest, DrawGetsTimePixelScaleAndContext) {
    int contextStandIn = 0;
    ofxhost::PropertySet inArgs;
    inArgs.addDouble(kOfxPropTime, {3.0})
        .addDouble(kOfxInteractPropPixelScale, {2.0, 0.5})
        .addPointer(kOfxInteractPropDrawContext, {&contextStandIn});
    EXPECT_EQ(send(kOfxInteractActionDraw, instance.handle(), &inArgs), kOfxStatOK);
    EXPECT_EQ(interactLog().draw.time, 3.0);
    EXPECT_EQ(interactLog().draw.pixelScale.x, 2.0);
    EXPECT_EQ(interactLog().draw.pixelScale.y, 0.5);
    // The draw context pointer is passed through untouched; only its address is compared.
    EXPECT_EQ(static_cast<void*>(interactLog().draw.context), &contextStandIn);

    // Missing or unusable values fall back to time 0, scale 1 and no context.
    ofxhost::PropertySet odd;
    // A zero x scale is unusable and becomes 1; time is absent and becomes 0.
    odd.addDouble(kOfxInteractPropPixelScale, {0.0, 1.0});
    EXPECT_EQ(send(kOfxInteractActionDraw, instance.handle(), &odd), kOfxStatOK);
    EXPECT_EQ(interactLog().draw.time, 0.0);
    EXPECT_EQ(interactLog().draw.pixelScale.x, 1.0);
    EXPECT_EQ(interactLog().draw.context, nullptr);
}

TEST_F(SupportInteractTest, PenActionsNeedAUsablePosition) {
    struct Case {
        std::vector<double> position;  // empty: none given
        OfxStatus expected;
        bool reachesInteract;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN or an absent position is rejected before the interact runs; a negative x reaches it but
    // is not consumed.
    const Case cases[] = {
        {{5.0, 6.0}, kOfxStatOK, true},
        {{-5.0, 6.0}, kOfxStatReplyDefault, true},
        {{nan, 6.0}, kOfxStatReplyDefault, false},
        {{}, kOfxStatReplyDefault, false},
    };
    for (const Case& c : cases) {
        interactLog().actions.clear();
        ofxhost::PropertySet inArgs;
        inArgs.addDouble(kOfxPropTime, {1.0});
        if (!c.position.empty()) {
            inArgs.addDouble(kOfxInteractPropPenPosition, c.position);
        }
        EXPECT_EQ(send(kOfxInteractActionPenDown, instance.handle(), &inArgs), c.expected);
        EXPECT_EQ(interactLog().actions.size(), c.reachesInteract ? 1u : 0u);
    }
    // The last case to reach the interact was x = -5, so its arguments are the ones left in the
    // log.
    EXPECT_EQ(interactLog().pen.penPosition.x, -5.0);
    EXPECT_EQ(interactLog().pen.time, 1.0);
}

TEST_F(SupportInteractTest, UnhandledActionsAnswerReplyDefaultAndFailuresAStatus) {
    ofxhost::PropertySet pen;
    pen.addDouble(kOfxInteractPropPenPosition, {1.0, 1.0});
    // Pen motion, key down and gain focus have no override in the probe and answer reply-default;
    // lose focus is overridden and returns true, hence OK.
    EXPECT_EQ(send(kOfxInteractActionPenMotion, instance.handle(), &pen), kOfxStatReplyDefault);
    EXPECT_EQ(send(kOfxInteractActionKeyDown, instance.handle()), kOfxStatReplyDefault);
    EXPECT_EQ(send(kOfxInteractActionGainFocus, instance.handle()), kOfxStatReplyDefault);
    EXPECT_EQ(send(kOfxInteractActionLoseFocus, instance.handle()), kOfxStatOK);
    ofxhost::Interact stranger{descriptor, nullptr, OfxPointI{1, 1}};
    // An interact the entry point never created answers reply-default rather than failing.
    EXPECT_EQ(send(kOfxInteractActionDraw, stranger.handle()), kOfxStatReplyDefault);

    interactLog().throwOnPen = true;
    // The runtime_error from penDown is caught at the entry point and reported as kOfxStatFailed.
    EXPECT_EQ(send(kOfxInteractActionPenDown, instance.handle(), &pen), kOfxStatFailed);
}

}  // namespace
