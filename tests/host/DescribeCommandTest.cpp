/*
 * Runs the describe command against the fake plug-in bundle and against a binary without entry
 * points, capturing its exit status and both output streams. Each test that loads the bundle holds
 * a FakePlugin for its whole length, so the test can make a chosen action fail before the command
 * loads the binary. A success gives status 0 and one JSON document on standard output. A failure
 * gives status 1, an empty standard output, and an error text that starts with 'error: '.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>

#include "FakePlugin.h"
#include "TestPaths.h"
#include "commands/DescribeCommand.h"

namespace {

using ofxhost::DescribeRequest;
using ofxhost::runDescribe;

// What one run of the command leaves behind: its exit status and everything it wrote to each
// stream. The text is kept as strings so that a failed assertion can print it.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the command with string streams in place of the console, so nothing reaches the terminal
// and both streams can be inspected after it returns.
CommandRun describe(DescribeRequest request) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runDescribe(request, out, err);
    return {status, out.str(), err.str()};
}

TEST(DescribeCommandTest, PrintsEveryContextInDefinitionOrder) {
    FakePlugin fake;
    // The bundle path, no context filter and the last member left empty; with no context named,
    // every context the plug-in defines is printed.
    const CommandRun run = describe({kFakePluginBundle, std::nullopt, {}});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    // The bundle holds a single plug-in, so the array must have exactly one entry.
    ASSERT_EQ(json["plugins"].size(), 1u);
    const nlohmann::json& plugin = json["plugins"][0];
    EXPECT_EQ(plugin["identifier"], "org.test.fake");
    // The version prints as an array of major and minor numbers, so 2.3 reads [2, 3].
    EXPECT_EQ(plugin["version"], nlohmann::json({2, 3}));
    EXPECT_EQ(plugin["properties"]["OfxPropLabel"], nlohmann::json({"Fake Effect"}));
    // Every property prints as an array, even when it has a single value, so a flag of 0 reads
    // [0].
    EXPECT_EQ(plugin["properties"]["OfxImageEffectPropSupportsTiles"], nlohmann::json({0}));
    // The overlay entry point is a pointer, so the test checks only that it prints as a string,
    // not what the string holds.
    EXPECT_TRUE(plugin["properties"]["OfxImageEffectPluginPropOverlayInteractV1"][0].is_string());
    ASSERT_TRUE(plugin["contexts"].contains("filter"));
    ASSERT_TRUE(plugin["contexts"].contains("general"));
    const nlohmann::json& filter = plugin["contexts"]["filter"];
    // Clips appear in the order the plug-in defines them: Source first, Output second.
    EXPECT_EQ(filter["clips"][0]["name"], "Source");
    EXPECT_EQ(filter["clips"][1]["name"], "Output");
    EXPECT_EQ(filter["clips"][0]["properties"]["OfxImageEffectPropSupportedComponents"],
              nlohmann::json({"OfxImageComponentRGBA"}));
    // Index 2 depends on the order in which the plug-in defines its parameters; adding one before
    // gain moves it.
    const nlohmann::json& gain = filter["params"][2];
    EXPECT_EQ(gain["name"], "gain");
    EXPECT_EQ(gain["type"], "OfxParamTypeDouble");
    EXPECT_EQ(gain["properties"]["OfxParamPropDefault"], nlohmann::json({0.5}));
    EXPECT_EQ(gain["properties"]["OfxParamPropParent"], nlohmann::json({"grp"}));
    const nlohmann::json& curve = filter["params"].back();
    // An array of curves, each an array of [x, y] points; here one curve of three points.
    EXPECT_EQ(curve["curves"], nlohmann::json::parse("[[[0.0,0.0],[0.5,0.25],[1.0,1.0]]]"));
}

TEST(DescribeCommandTest, OneContextOnRequest) {
    FakePlugin fake;
    // Naming 'general' limits the contexts object to that one key.
    const CommandRun run = describe({kFakePluginBundle, std::string("general"), {}});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["plugins"][0]["contexts"].size(), 1u);
    EXPECT_TRUE(json["plugins"][0]["contexts"].contains("general"));
}

// One way for the command to fail: the path it is given, the action the fake plug-in is told to
// fail (null for none), and text the error output must contain.
struct FailureCase {
    const char* label;
    const char* path;
    const char* failingAction;
    const char* expectedInError;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.label;
}

class DescribeFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(DescribeFailureTest, ExitsNonZeroNamingTheCause) {
    FakePlugin fake;
    // The failure is set before the command runs, because the command loads the binary and
    // dispatches its actions inside runDescribe.
    if (GetParam().failingAction != nullptr) {
        fake.failAction(GetParam().failingAction, kOfxStatFailed);
    }
    const CommandRun run = describe({GetParam().path, std::nullopt, {}});
    EXPECT_EQ(run.status, 1);
    // Standard output must stay empty on failure, even when earlier actions such as load
    // succeeded.
    EXPECT_TRUE(run.out.empty()) << "no partial JSON";
    EXPECT_NE(run.err.find(GetParam().expectedInError), std::string::npos) << run.err;
    // rfind starting at position 0 can match only at the start, so this checks that the error text
    // begins with 'error: '.
    EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
}

// The four causes: a path that does not exist, a binary without the OFX entry points, and the fake
// bundle with either its describe action or its load action failing.
INSTANTIATE_TEST_SUITE_P(
    Causes, DescribeFailureTest,
    testing::Values(
        FailureCase{"missing", "/no/such.ofx.bundle", nullptr, "no such bundle"},
        FailureCase{"no entry points", kNotAPluginBinary, nullptr, "OfxGetNumberOfPlugins"},
        FailureCase{"describe fails", kFakePluginBundle, "OfxActionDescribe",
                    "OfxActionDescribe of org.test.fake failed: kOfxStatFailed"},
        FailureCase{"load fails", kFakePluginBundle, "OfxActionLoad", "kOfxStatFailed"}));

// This test holds no FakePlugin. 'retimer' is not a context the host supports, so the command must
// fail and name it.
TEST(DescribeCommandTest, UnknownContextIsRefused) {
    const CommandRun run = describe({kFakePluginBundle, std::string("retimer"), {}});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("unsupported context 'retimer'"), std::string::npos) << run.err;
}

}  // namespace
