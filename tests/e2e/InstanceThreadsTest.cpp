// One instance used from several threads at once, as real hosts use them: one
// thread edits (values, preset saves and loads), two ask for identity, one
// reads the whole panel, one creates and destroys other instances of the same
// plug-in. Every call completes, every answer is one the values could give,
// and the last edits stand. Under the tsan preset it also shows that no data
// race is left in the host library or the plug-in.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "InstancePaths.h"
#include "commands/InstanceJson.h"
#include "effect/EffectTestSupport.h"
#include "library/EffectInstance.h"
#include "library/HostSession.h"
#include "presets/TempDir.h"

namespace {

using nlohmann::json;

constexpr int kEdits = 60;
constexpr int kIdentityRequests = 200;
constexpr int kPanelReads = 100;
constexpr int kInstances = 10;

class InstanceThreadsTest : public testing::Test {
  protected:
    InstanceThreadsTest() {
        session.load(kIdentityProbeBundle);
        session.describe();
    }

    const ofxhost::PluginDescription& plugin() const { return session.plugins().front(); }
    const ofxhost::ContextDescription& context() const { return plugin().contexts.front(); }

    // Runs every body on a thread of its own and waits for all; what any of
    // them throws fails the test.
    void runTogether(const std::vector<std::function<void()>>& bodies) {
        std::mutex failuresMutex;
        std::vector<std::string> failures;
        std::vector<std::thread> threads;
        for (const std::function<void()>& body : bodies) {
            threads.emplace_back([&, body] {
                try {
                    body();
                } catch (const std::exception& error) {
                    std::lock_guard<std::mutex> lock(failuresMutex);
                    failures.push_back(error.what());
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(failures, std::vector<std::string>{});
    }

    TempDir home;
    ScopedHome scopedHome{home.path()};
    ofxhost::HostSession session;
};

TEST_F(InstanceThreadsTest, EditsIdentityRequestsAndInstancesFromSeveralThreads) {
    ofxhost::EffectInstance instance(plugin(), context());

    const auto edit = [&] {
        for (int i = 0; i < kEdits; ++i) {
            instance.setValue("amount", std::to_string(i % 20), 0.0);
            instance.setValue("bypass", i % 7 == 0 ? "true" : "false", 0.0);
            if (i % 10 == 0) {
                instance.setValue("preset_name", "look" + std::to_string(i % 3), 0.0);
                instance.press("save_preset", 0.0);
            } else if (i % 10 == 5) {
                instance.setValue("preset_list", "2", 0.0);
            }
        }
        instance.setValue("amount", "3", 0.0);
        instance.setValue("bypass", "false", 0.0);
    };
    const auto askIdentity = [&] {
        for (int i = 0; i < kIdentityRequests; ++i) {
            const ofxhost::IdentityAnswer answer = instance.isIdentity(i);
            // Whatever the values at that moment, only these answers exist.
            if (answer.identity) {
                EXPECT_EQ(answer.clip, "Background");
                EXPECT_EQ(answer.time, i);
            }
        }
    };
    const auto readPanel = [&] {
        for (int i = 0; i < kPanelReads; ++i) {
            const json params = ofxhost::paramsJson(instance.effect())["params"];
            EXPECT_TRUE(params.contains("amount"));
            // Every text reaches the host whole: the dump throws on a torn one.
            params.dump();
        }
    };
    const auto comeAndGo = [&] {
        for (int i = 0; i < kInstances; ++i) {
            ofxhost::EffectInstance other(plugin(), context());
            other.setValue("amount", "50", 0.0);
            EXPECT_TRUE(other.isIdentity(0.0).identity);
        }
    };
    runTogether({edit, askIdentity, askIdentity, readPanel, comeAndGo});

    const json params = ofxhost::paramsJson(instance.effect())["params"];
    EXPECT_EQ(params["amount"]["value"], 3.0);
    EXPECT_EQ(params["bypass"]["value"], false);
    EXPECT_FALSE(instance.isIdentity(0.0).identity);
    EXPECT_EQ(instance.warnings(), std::vector<std::string>{});
}

}  // namespace
