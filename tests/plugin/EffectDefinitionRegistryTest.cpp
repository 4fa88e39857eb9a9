/*
 * Tests the process-wide, name-keyed registry of definition pointers: registration and overwrite,
 * case-sensitive lookup, refusal of a null definition with a logged error, unregistering that
 * checks the owner, clearing, and concurrent use from several threads. The registry is static
 * state shared by every test, so the fixture clears it before and after each one. The two
 * definitions are never parsed; only their distinct addresses are compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plugin/EffectDefinitionRegistry.h"
#include "util/Logger.h"

namespace {

// Name of the logger's file for these tests; both the current and the old log under this name are
// deleted once the test has read them.
const char kLogName[] = "ofxfw_test_definition_registry";

class EffectDefinitionRegistryTest : public ::testing::Test {
  protected:
    // Clearing on both sides keeps entries from one test, or from other suites in the same
    // process, out of the next.
    void SetUp() override { EffectDefinitionRegistry::clear(); }
    void TearDown() override { EffectDefinitionRegistry::clear(); }

    // Used only as two different addresses to register and compare.
    XMLEffectDefinition first;
    XMLEffectDefinition second;
};

// An unknown name gives nullptr, "blur" misses an entry stored as "Blur" so lookup is
// case-sensitive, and registering "Blur" again replaces its pointer.
TEST_F(EffectDefinitionRegistryTest, RegisterLookUpAndOverwrite) {
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("Blur"), nullptr);

    EffectDefinitionRegistry::registerDefinition("Blur", &first);
    EffectDefinitionRegistry::registerDefinition("Glow", &second);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("Blur"), &first);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("Glow"), &second);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("blur"), nullptr);

    EffectDefinitionRegistry::registerDefinition("Blur", &second);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("Blur"), &second);
}

// setEffectName points the logger at kLogName's file; the null registration leaves the earlier
// entry in place, and the error text is searched anywhere in that file.
TEST_F(EffectDefinitionRegistryTest, NullDefinitionIsRefusedAndLogged) {
    Logger::getInstance()->setEffectName(kLogName);
    EffectDefinitionRegistry::registerDefinition("Blur", &first);
    EffectDefinitionRegistry::registerDefinition("Blur", nullptr);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("Blur"), &first);

    std::ifstream file(Logger::logPath(kLogName));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("[ERROR] EffectDefinitionRegistry::registerDefinition called with "
                              "null definition for Blur"),
              std::string::npos);
    // Both the current and the old log file are removed so a later run starts without these lines.
    std::remove(Logger::logPath(kLogName).c_str());
    std::remove(Logger::oldLogPath(kLogName).c_str());
}

// Unregistering removes the entry only when the stored pointer matches the one given, and an
// absent name such as "Missing" is simply ignored.
TEST_F(EffectDefinitionRegistryTest, UnregisteringRemovesOnlyTheOwnersEntry) {
    EffectDefinitionRegistry::registerDefinition("Blur", &first);
    // A later registration of the name is someone else's and stays.
    EffectDefinitionRegistry::unregisterDefinition("Blur", &second);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("Blur"), &first);
    EffectDefinitionRegistry::unregisterDefinition("Blur", &first);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("Blur"), nullptr);
    EffectDefinitionRegistry::unregisterDefinition("Missing", &first);
}

TEST_F(EffectDefinitionRegistryTest, ClearForgetsEverything) {
    EffectDefinitionRegistry::registerDefinition("Blur", &first);
    EffectDefinitionRegistry::registerDefinition("Glow", &second);
    EffectDefinitionRegistry::clear();
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("Blur"), nullptr);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("Glow"), nullptr);
}

// Four threads each register 300 names of their own (1200 in all, e.g. "effect_2_17") and also
// keep overwriting "shared"; even threads use first, odd threads second. A miss is a lookup of
// one's own name returning another pointer, or "shared" returning neither definition. Each thread
// writes only its own misses slot, so the counters need no lock.
TEST_F(EffectDefinitionRegistryTest, ConcurrentRegistrationsAndLookupsAllLand) {
    constexpr int kThreads = 4;
    constexpr int kNamesPerThread = 300;
    std::vector<std::thread> threads;
    std::vector<int> misses(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const XMLEffectDefinition* mine = (t % 2 == 0) ? &first : &second;
            for (int i = 0; i < kNamesPerThread; ++i) {
                const std::string name = "effect_" + std::to_string(t) + "_" + std::to_string(i);
                EffectDefinitionRegistry::registerDefinition(name, mine);
                if (EffectDefinitionRegistry::getDefinition(name) != mine) {
                    ++misses[t];
                }
                // Everyone also reads a name that others keep overwriting.
                EffectDefinitionRegistry::registerDefinition("shared", mine);
                const XMLEffectDefinition* shared =
                    EffectDefinitionRegistry::getDefinition("shared");
                if (shared != &first && shared != &second) {
                    ++misses[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(misses, std::vector<int>(kThreads, 0));
    // After the joins, every one of the 1200 names must still map to the definition of the thread
    // that registered it.
    for (int t = 0; t < kThreads; ++t) {
        const XMLEffectDefinition* mine = (t % 2 == 0) ? &first : &second;
        for (int i = 0; i < kNamesPerThread; ++i) {
            const std::string name = "effect_" + std::to_string(t) + "_" + std::to_string(i);
            ASSERT_EQ(EffectDefinitionRegistry::getDefinition(name), mine) << name;
        }
    }
}

}  // namespace
