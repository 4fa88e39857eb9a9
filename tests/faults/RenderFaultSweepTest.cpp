// Allocation failures anywhere in a render: each creation of a GPU-layer
// object that a render makes is failed in turn (once, and from there on, as
// when memory runs out). The render must end in a clean status with the
// failure in the plug-in's log, render the right picture when it says it
// succeeded, render the next frame right without the fault, and leak
// nothing once the instance is gone.

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ClipPlayer.h"
#include "LinkedEffect.h"
#include "LinkedSession.h"
#include "image/TestPattern.h"
#include "library/StatusNames.h"
#include "support/CpuDeviceChecks.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::RgbaImage;

constexpr double kTolerance = 1e-5;

struct Size {
    int width;
    int height;
};

RgbaImage pictureOf(Size size) {
    return ofxhost::makePattern(size.width, size.height, ofxhost::Pattern::Gradient);
}

// The frames an instance renders before the faulted one, and the faulted
// frame: every picture is a clip of its own, and each clip renders one
// frame before the next starts. The host behaves as the options say.
struct Scenario {
    const char* name;
    std::vector<Size> before;
    Size faulted;
    ofxhost::HostOptions options;
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

// Inputs that do not cover the output are copied onto its pixels.
ofxhost::HostOptions smallerInputs() {
    ofxhost::HostOptions options;
    options.inputBounds = OfxRectI{0, 0, 12, 16};
    return options;
}

const Scenario kFirstFrame{"FirstFrame", {}, {24, 16}, {}};
const Scenario kSizeChange{"SizeChange", {{24, 16}}, {40, 20}, {}};
const Scenario kSmallerInputs{"SmallerInputs", {}, {24, 16}, smallerInputs()};

// A fresh instance that has rendered what comes before the faulted frame.
class ScenarioRun {
  public:
    ScenarioRun(LinkedSession& session, const Scenario& scenario, const EffectSetup& setup)
        : _player(session, {scenario.faulted.width, scenario.faulted.height}, setup) {
        for (const Size& size : scenario.before) {
            _player.play(pictureOf(size));
            const ofxhost::FrameRenderer::Frame frame = _player.render();
            EXPECT_EQ(frame.status, kOfxStatOK) << "a frame before the faulted one";
        }
        _player.play(pictureOf(scenario.faulted));
    }

    ClipPlayer& player() { return _player; }

  private:
    ClipPlayer _player;
};

using SweepCase = std::tuple<Scenario, EffectSetup>;

std::string sweepCaseName(const testing::TestParamInfo<SweepCase>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

class RenderFaultSweepTest : public testing::TestWithParam<SweepCase> {
  protected:
    void SetUp() override { liveBefore = cpuBackEnd().liveObjects().total(); }

    const Scenario& scenario() const { return std::get<0>(GetParam()); }
    const EffectSetup& setup() const { return std::get<1>(GetParam()); }

    // What an unfaulted run renders, and how many objects its faulted frame
    // makes.
    void renderUnfaulted() {
        {
            ScenarioRun run(session, scenario(), setup());
            const long before = cpuBackEnd().creations();
            ASSERT_EQ(run.player().render().status, kOfxStatOK);
            creations = cpuBackEnd().creations() - before;
            expected = run.player().output();
            ASSERT_EQ(run.player().render().status, kOfxStatOK);
            expectedNext = run.player().output();
        }
        ASSERT_EQ(cpuBackEnd().liveObjects().total(), liveBefore);
    }

    // The scenario with `count` creations failing from the n-th of its
    // faulted frame on.
    void sweep(long n, long count) {
        SCOPED_TRACE("creation " + std::to_string(n) + " of " + std::to_string(creations) +
                     (count == 1 ? " failing" : " and all after it failing"));
        {
            ScenarioRun run(session, scenario(), setup());
            ofxhost::FrameRenderer::Frame faulted;
            {
                ScopedCreationFault fault(n, count);
                faulted = run.player().render();
            }
            EXPECT_TRUE(faulted.status == kOfxStatOK || faulted.status == kOfxStatFailed)
                << ofxhost::statusName(faulted.status);
            EXPECT_NE(session.log().find("out of memory"), std::string::npos)
                << "the log does not name the failure";
            if (faulted.status == kOfxStatOK && !setup().showsAbsorbedFailures) {
                EXPECT_TRUE(imagesNear(expected, run.player().output(), kTolerance))
                    << "a render that says it succeeded";
            }
            const ofxhost::FrameRenderer::Frame next = run.player().render();
            EXPECT_EQ(next.status, kOfxStatOK) << "the frame after the fault";
            EXPECT_TRUE(imagesNear(expectedNext, run.player().output(), kTolerance))
                << "the frame after the fault";
            EXPECT_EQ(run.player().warnings(), std::vector<std::string>{});
        }
        EXPECT_EQ(cpuBackEnd().liveObjects().total(), liveBefore) << "objects leaked";
    }

    LinkedSession session{scenario().options};
    int liveBefore = 0;
    long creations = 0;
    RgbaImage expected;
    RgbaImage expectedNext;
};

TEST_P(RenderFaultSweepTest, EveryFailingCreationEndsCleanly) {
    ASSERT_NO_FATAL_FAILURE(renderUnfaulted());
    ASSERT_GT(creations, 0);
    for (long n = 1; n <= creations; ++n) {
        sweep(n, 1);
        sweep(n, LONG_MAX);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RenderFaultSweepTest,
                         testing::Combine(testing::Values(kFirstFrame, kSizeChange, kSmallerInputs),
                                          testing::ValuesIn(linkedEffect().setups)),
                         sweepCaseName);

class RenderSteadyStateTest : public RenderFaultSweepTest {};

// Once the first frame of a clip has made what the instance needs, its later
// frames make nothing: no creation there can fail.
TEST_P(RenderSteadyStateTest, LaterFramesMakeNoObjects) {
    ScenarioRun run(session, scenario(), setup());
    ASSERT_EQ(run.player().render().status, kOfxStatOK);
    const long before = cpuBackEnd().creations();
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(run.player().render().status, kOfxStatOK);
    }
    EXPECT_EQ(cpuBackEnd().creations(), before);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RenderSteadyStateTest,
                         testing::Combine(testing::Values(kFirstFrame, kSmallerInputs),
                                          testing::ValuesIn(linkedEffect().setups)),
                         sweepCaseName);

// Loading, describing and making and destroying an instance touch no GPU
// object: a failure armed for the next creation is still waiting afterwards.
TEST(DescribeFaultTest, DescribeAndInstancesMakeNoObjects) {
    const long before = cpuBackEnd().creations();
    ScopedCreationFault fault(1);
    {
        LinkedSession session;
        ClipPlayer player(session, {24, 16}, linkedEffect().setups.front());
    }
    EXPECT_EQ(cpuBackEnd().creations(), before);
    void* buffer = nullptr;
    EXPECT_EQ(cpuBackEnd().malloc(&buffer, 16), gpu::kErrorMemoryAllocation);
    static_cast<void>(cpuBackEnd().getLastError());
}

}  // namespace
