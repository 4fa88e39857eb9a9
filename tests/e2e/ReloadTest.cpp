// A host that loads, describes, instantiates, renders and unloads the plug-in
// again and again in one process, as hosts scanning and rescanning their plug-ins do,
// loses no memory, and every later load works as the first did.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "E2ePaths.h"
#include "library/EffectInstance.h"
#include "library/HostSession.h"
#include "library/RenderFrames.h"
#include "support/HeapBytes.h"

namespace {

using ofxhost::HostSession;

constexpr int kWarmUpCycles = 20;
constexpr int kCycles = 1000;
// What may come and stay once in a process (hash tables that grew, the
// loader's own records): far below what keeping one cycle's factory and
// definition for good would cost over the cycles.
constexpr std::size_t kAllowedGrowth = 64 * 1024;

// A small frame of the first context's instance, its pool and caches
// included; they must go with the instance and the binary.
void renderSmallFrame(HostSession& session) {
    const ofxhost::PluginDescription& plugin = session.plugins().front();
    ofxhost::RgbaImage source(64, 36);
    std::vector<std::string> warnings;
    ofxhost::EffectInstance instance(plugin, plugin.contexts.front(),
                                     ofxhost::ProjectSize{source.width(), source.height()});
    const ofxhost::RenderResult result =
        ofxhost::renderFrames(instance, source, ofxhost::RenderSettings(), warnings);
    EXPECT_EQ(result.status, kOfxStatOK) << result.reason;
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// One step of a cycle, with what it is called in a failure.
struct CycleStep {
    const char* name;
    std::function<void(HostSession&)> run;
};

// Everything a host does with the plug-in between loading and unloading it,
// in order.
const std::vector<CycleStep>& cycle() {
    static const std::vector<CycleStep> steps = {
        {"load", [](HostSession& session) { session.load(kOverlayTestBundle); }},
        {"describe", [](HostSession& session) { session.describe(); }},
        {"create and destroy instances",
         [](HostSession& session) { session.createAndDestroyInstances(); }},
        {"render", renderSmallFrame},
        {"unload", [](HostSession& session) { session.unload(); }},
    };
    return steps;
}

// One whole cycle in a session of its own; the names of the parameters it
// described in its first context.
std::vector<std::string> runCycle() {
    HostSession session;
    for (const CycleStep& step : cycle()) {
        SCOPED_TRACE(step.name);
        step.run(session);
    }
    EXPECT_EQ(session.warnings(), std::vector<std::string>{});
    std::vector<std::string> names;
    for (const auto& param :
         session.plugins().front().contexts.front().descriptor->params().params()) {
        names.push_back(param->name());
    }
    return names;
}

TEST(ReloadTest, ManyLoadCyclesLoseNoMemoryAndEveryLoadWorks) {
    const std::vector<std::string> first = runCycle();
    ASSERT_FALSE(first.empty());
    for (int i = 1; i < kWarmUpCycles; ++i) {
        runCycle();
    }
    const std::size_t before = liveHeapBytes();
    for (int i = 0; i < kCycles; ++i) {
        const std::vector<std::string> described = runCycle();
        if (described != first) {
            FAIL() << "cycle " << i << " described other parameters";
        }
    }
    const std::size_t after = liveHeapBytes();
    EXPECT_LE(after, before + kAllowedGrowth)
        << "the heap grew by " << (after - before) << " bytes over " << kCycles << " cycles";
}

}  // namespace
