// One loaded bundle used from many threads at once, as a host application
// does: eight instances render on four threads while other threads edit
// their parameters and ask whether they are identities, save, load and
// delete presets, and create and destroy instances. Every rendered frame must
// equal the frame the same parameters give when rendered alone; the
// sanitizer build (tsan preset) adds that nothing races or deadlocks.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "E2ePaths.h"
#include "commands/InstanceCommands.h"
#include "effect/EffectTestSupport.h"
#include "image/TestPattern.h"
#include "library/EffectInstance.h"
#include "library/HostSession.h"
#include "library/RenderFrames.h"
#include "presets/TempDir.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::EffectInstance;
using ofxhost::RgbaImage;

constexpr int kInstances = 8;
constexpr int kRenderThreads = 4;
constexpr int kRounds = 6;

// What one instance renders: a small picture of its own and its own look.
struct Job {
    RgbaImage source;
    std::vector<std::string> settings;
    RgbaImage expected;
    std::unique_ptr<EffectInstance> instance;
};

void applySettings(EffectInstance& instance, const std::vector<std::string>& settings) {
    ofxhost::InstanceRequest request;
    for (const std::string& setting : settings) {
        request.actions.push_back(ofxhost::parseSetAction(setting));
    }
    ofxhost::applyActions(instance, request);
}

RgbaImage renderOnce(EffectInstance& instance, const RgbaImage& source, double time) {
    std::vector<std::string> warnings;
    ofxhost::RenderSettings settings;
    settings.time = time;
    ofxhost::FrameRenderer renderer(instance, source, settings, warnings);
    const ofxhost::FrameRenderer::Frame frame = renderer.render(time);
    if (frame.status != kOfxStatOK) {
        return RgbaImage();
    }
    return renderer.output();
}

class ThreadStressTest : public testing::Test {
  protected:
    void SetUp() override {
        _session.load(kOverlayTestBundle);
        _session.describe();
    }

    EffectInstance* make(int width, int height) {
        const ofxhost::PluginDescription& plugin = _session.plugins().front();
        return new EffectInstance(plugin, plugin.contexts.front(),
                                  ofxhost::ProjectSize{width, height});
    }

    TempDir _home;
    ScopedHome _scopedHome{_home.path()};
    ofxhost::HostSession _session;
};

TEST_F(ThreadStressTest, ConcurrentRendersEditsPresetsAndInstancesAgreeWithSingleRenders) {
    std::vector<Job> jobs(kInstances);
    for (int i = 0; i < kInstances; ++i) {
        Job& job = jobs[static_cast<std::size_t>(i)];
        const int width = 48 + 8 * i;
        const int height = 32 + 4 * i;
        job.source = ofxhost::makePattern(
            width, height, i % 2 == 0 ? ofxhost::Pattern::Gradient : ofxhost::Pattern::Checker);
        const std::string x = std::to_string(-0.3 + 0.1 * i);
        job.settings = {"center=" + x + ",0.05", "scale=0.3,0.2",
                        "opacity=" + std::to_string(0.2 + 0.1 * i),
                        "Blend=" + std::to_string(i % 3 == 0 ? 1.0 : 0.6)};
        job.instance.reset(make(width, height));
        applySettings(*job.instance, job.settings);
        job.expected = renderOnce(*job.instance, job.source, 0.0);
        ASSERT_FALSE(job.expected.empty()) << "instance " << i;
    }

    std::atomic<bool> rendering{true};
    std::atomic<int> mismatches{0};
    std::atomic<int> failures{0};

    // Each render thread plays two instances, frame after frame.
    std::vector<std::thread> renderers;
    for (int t = 0; t < kRenderThreads; ++t) {
        renderers.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 2 * t; i < 2 * t + 2; ++i) {
                    Job& job = jobs[static_cast<std::size_t>(i)];
                    const RgbaImage frame =
                        renderOnce(*job.instance, job.source, static_cast<double>(round));
                    if (frame.empty()) {
                        ++failures;
                    } else if (!imagesNear(job.expected, frame, 0.0)) {
                        ++mismatches;
                    }
                }
            }
        });
    }

    std::vector<std::thread> others;
    // Edits the rendering instances' on-screen-only parameters (the kernel
    // reads none of them) and asks whether they are identities.
    others.emplace_back([&] {
        for (int n = 0; rendering; ++n) {
            EffectInstance& instance = *jobs[static_cast<std::size_t>(n % kInstances)].instance;
            instance.setValue("direction", std::to_string(n % 360), 0.0);
            instance.setValue("radius", std::to_string(0.1 + 0.01 * (n % 50)), 0.0);
            instance.setValue("point_sun", "0.1,-0.2", 0.0);
            if (instance.isIdentity(0.0).identity) {
                ++failures;
            }
        }
    });
    // Saves, loads and deletes presets on an instance of its own.
    others.emplace_back([&] {
        std::unique_ptr<EffectInstance> instance(make(64, 48));
        for (int n = 0; rendering; ++n) {
            instance->setValue("opacity", std::to_string(0.01 * (n % 100)), 0.0);
            instance->setValue("preset_name", "stress" + std::to_string(n % 3), 0.0);
            instance->press("save_preset", 0.0);
            instance->setValue("preset_list", "2", 0.0);
            if (n % 4 == 3) {
                instance->press("delete_preset", 0.0);
            }
        }
    });
    // Creates and destroys instances, rendering some of them.
    others.emplace_back([&] {
        const RgbaImage picture = ofxhost::makePattern(40, 30, ofxhost::Pattern::Checker);
        for (int n = 0; rendering; ++n) {
            std::unique_ptr<EffectInstance> instance(make(40, 30));
            if (n % 2 == 0 && renderOnce(*instance, picture, 0.0).empty()) {
                ++failures;
            }
        }
    });

    for (std::thread& thread : renderers) {
        thread.join();
    }
    rendering = false;
    for (std::thread& thread : others) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
