// Identity answers through `ofxhost identity`, for the Overlay Test effect
// (no conditions) and for a small definition with two conditions.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "E2ePaths.h"
#include "InstancePaths.h"
#include "ToolRun.h"

namespace {

// Runs the tool as "identity <bundle> <arguments...>" in /tmp. It checks the exit status without
// stopping the test and returns the parsed output even when the run failed.
nlohmann::json identity(const std::string& bundle, const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"identity", bundle};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ToolRun run = runTool(all, "/tmp");
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
}

TEST(InstanceIdentityTest, OverlayTestIsNeverAnIdentity) {
    const nlohmann::json answer = identity(kOverlayTestBundle, {"--time", "12"});
    // A non-identity answer gives a null clip and echoes the requested time as the double 12.0.
    EXPECT_EQ(answer, (nlohmann::json{{"identity", false}, {"clip", nullptr}, {"time", 12.0}}));
}

TEST(InstanceIdentityTest, ALaterConditionPassesTheFirstInputThrough) {
    // At default values neither condition holds. Setting bypass makes the first input, Background,
    // pass through at the requested time 3.5. Setting amount to 11 alone also triggers an
    // identity.
    EXPECT_EQ(identity(kIdentityProbeBundle, {"--time", "3"})["identity"], false);
    const nlohmann::json answer =
        identity(kIdentityProbeBundle, {"--time", "3.5", "--set", "bypass=true"});
    EXPECT_EQ(answer, (nlohmann::json{{"identity", true}, {"clip", "Background"}, {"time", 3.5}}));
    EXPECT_EQ(identity(kIdentityProbeBundle, {"--set", "amount=11"})["clip"], "Background");
}

TEST(InstanceIdentityTest, BadValuesAreRefusedByTheHost) {
    // Each case is malformed in its own way: a non-boolean, two components for one value, an
    // unknown name, a press of "amount", and a --set with no '='.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--set", "bypass=maybe"},
          {"--set", "amount=1,2"},
          {"--set", "nothing=1"},
          {"--press", "amount"},
          {"--set", "novalue"}}) {
        std::vector<std::string> all = {"identity", kIdentityProbeBundle};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const ToolRun run = runTool(all, "/tmp");
        // arguments[1] names the failing case.
        EXPECT_NE(run.status, 0) << arguments[1];
        EXPECT_FALSE(run.errors.empty()) << arguments[1];
    }
}

TEST(InstanceIdentityTest, NumbersThatCannotBeValuesOrTimesAreRefusedWithTheReason) {
    // NaN is refused as not finite. 1e300 is finite but outside 0 to 100, and the message prints
    // it as 1e+300. Times must be finite, yet 1e300 is refused with the same message as NaN.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--set", "amount=nan"}, "cannot set amount to 'nan': 'nan' is not a finite number"},
        {{"--set", "amount=1e300"}, "1e+300 is outside the range 0 to 100"},
        {{"--time", "nan"}, "--time takes a finite frame time"},
        {{"--time", "1e300"}, "--time takes a finite frame time"},
    };
    for (const auto& [arguments, message] : cases) {
        std::vector<std::string> all = {"identity", kIdentityProbeBundle};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const ToolRun run = runTool(all, "/tmp");
        EXPECT_NE(run.status, 0) << arguments[1];
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
    }
}

}  // namespace
