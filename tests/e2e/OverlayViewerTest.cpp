// The host library's viewer driving the Overlay Test's interact in process:
// what a viewer passes that the command line does not script.

#include <gtest/gtest.h>

#include <vector>

#include "E2ePaths.h"
#include "OverlayPaths.h"
#include "library/EffectInstance.h"
#include "library/HostError.h"
#include "library/HostSession.h"
#include "overlay/ViewerOverlay.h"

namespace {

using ofxhost::ViewerOverlay;

class OverlayViewerTest : public testing::Test {
  protected:
    void SetUp() override {
        session.load(kOverlayTestBundle);
        session.describe();
    }

    ofxhost::HostSession session;
};

TEST_F(OverlayViewerTest, KeysAreNotConsumedAndTheViewerStateReachesTheDrawing) {
    const ofxhost::PluginDescription& plugin = session.plugins().front();
    ofxhost::EffectInstance instance(plugin, plugin.contexts.front());
    ofxhost::ViewerState viewer;
    viewer.pixelScale = {2.0, 2.0};
    viewer.time = 5.0;
    ViewerOverlay overlay(instance, viewer);
    EXPECT_EQ(overlay.label(), "generic");

    const int space = 0x20;
    EXPECT_FALSE(overlay.keyDown(space, " ").handled());
    EXPECT_FALSE(overlay.keyRepeat(space, " ").handled());
    EXPECT_FALSE(overlay.keyUp(space, " ").handled());
    EXPECT_TRUE(overlay.gainFocus().status == kOfxStatReplyDefault);

    std::vector<ofxhost::DrawCall> calls;
    EXPECT_TRUE(overlay.draw(calls).handled());
    // The centre's target: its outer circle 15 screen pixels, 30 units, wide.
    ASSERT_GT(calls.size(), 6u);
    ASSERT_EQ(calls[6].primitive, kOfxDrawPrimitiveEllipse);
    EXPECT_EQ(calls[6].points[0].x, 930.0);
    EXPECT_EQ(calls[6].points[1].y, 570.0);
    // Nothing the plug-in set during the actions failed its report back.
    EXPECT_TRUE(overlay.penDown({960.0, 540.0}).handled());
    EXPECT_TRUE(overlay.penMotion({480.0, 270.0}).handled());
    EXPECT_TRUE(overlay.penUp({480.0, 270.0}).handled());
    EXPECT_TRUE(instance.warnings().empty());
}

TEST(OverlayViewerNoOverlayTest, APlugInWithoutOverlayHasNoViewerOverlay) {
    ofxhost::HostSession session;
    session.load(kDescribeBareBundle);
    session.describe();
    const ofxhost::PluginDescription& plugin = session.plugins().front();
    ASSERT_EQ(plugin.overlay, nullptr);
    ofxhost::EffectInstance instance(plugin, plugin.contexts.front());
    EXPECT_THROW(ViewerOverlay(instance, ofxhost::ViewerState()), ofxhost::HostError);
}

}  // namespace
