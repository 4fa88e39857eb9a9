// The render command line of `ofxhost`: options reach the host, bad ones are
// refused. Run with the host tests' fake plug-in, which renders; the Overlay
// Test effect's pictures are checked where its render is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstancePaths.h"
#include "ToolRun.h"
#include "presets/FileText.h"
#include "presets/TempDir.h"

namespace {

// Fixed part first, then the case's options: {"--size", "0x5"} becomes render <fake bundle>
// --output <path> --size 0x5, so every test varies only what follows the output.
std::vector<std::string> renderArguments(const std::string& output,
                                         const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {"render", kFakeEffectBundle, "--output", output};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Each option is given once in a single run; --gpu none keeps the run on the CPU, so it passes on
// machines without a device.
TEST(RenderToolTest, EveryOptionReachesTheHost) {
    const TempDir folder;
    const ToolRun run = runTool(renderArguments(folder / "out.png", {"--size",
                                                                     "40x20",
                                                                     "--pattern",
                                                                     "gradient",
                                                                     "--time",
                                                                     "2",
                                                                     "--frames",
                                                                     "2",
                                                                     "--set",
                                                                     "gain=1",
                                                                     "--render-window",
                                                                     "0,0,20,10",
                                                                     "--row-bytes",
                                                                     "negative",
                                                                     "--depth",
                                                                     "byte",
                                                                     "--normalised-defaults",
                                                                     "convert",
                                                                     "--gpu",
                                                                     "none"}),
                                folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    // Two frames, the width taken from --size 40x20, and the CPU backend must come back in the
    // tool's output.
    EXPECT_EQ(run.output["frames"], 2);
    EXPECT_EQ(run.output["width"], 40);
    EXPECT_EQ(run.output["backend"], "cpu");
    // A PNG file's signature has "PNG" in bytes 1 to 3, so this shows a real PNG picture was
    // written.
    EXPECT_EQ(readFileText(folder / "out.png").substr(1, 3), "PNG");
}

TEST(RenderToolTest, BadOptionsAreRefused) {
    const TempDir folder;
    // Each case pairs a valid size with one bad value, so a refusal can only come from that value;
    // the empty last case gives neither size nor input, so there is no source at all.
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "0x5"},
        {"--size", "40x20", "--render-window", "1,2,3"},
        {"--size", "40x20", "--render-window", "0,0,50,10"},
        {"--size", "40x20", "--row-bytes", "sideways"},
        {"--size", "40x20", "--depth", "short"},
        {"--size", "40x20", "--gpu", "opencl"},
        {"--size", "40x20", "--pattern", "stripes"},
        {"--size", "40x20", "--frames", "0"},
        {"--size", "40x20", "--input", folder / "in.png"},
        {"--size", "40x20", "--normalised-defaults", "keep"},
        {},
    };
    for (const std::vector<std::string>& options : cases) {
        const ToolRun run = runTool(renderArguments(folder / "out.png", options), folder.path());
        // The case's last word is the bad value (for example "1,2,3" or "opencl"), which names the
        // failing case in the report.
        const std::string label = options.empty() ? "no source" : options.back();
        EXPECT_NE(run.status, 0) << label;
        EXPECT_FALSE(run.errors.empty()) << label;
        // All cases share one output path, so a refused run that still wrote a picture would show
        // up here and in every later case.
        EXPECT_TRUE(readFileText(folder / "out.png").empty()) << label;
    }
}

// Without a usable CUDA device (as in CI) the host says so; with one, the
// fake plug-in renders on device images.
TEST(RenderToolTest, CudaIsUsedOrItsAbsenceExplained) {
    const TempDir folder;
    const ToolRun run = runTool(
        renderArguments(folder / "out.exr", {"--size", "16x8", "--gpu", "cuda"}), folder.path());
    // Status 0 means the run succeeded and must then report the CUDA backend; any failure must
    // explain itself with a message containing "error: CUDA".
    if (run.status == 0) {
        EXPECT_EQ(run.output["backend"], "cuda");
    } else {
        EXPECT_NE(run.errors.find("error: CUDA"), std::string::npos) << run.errors;
    }
}

}  // namespace
