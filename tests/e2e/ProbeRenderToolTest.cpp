// `ofxhost render` of the Pipeline Probe effect, as a user runs it: each
// run is one process, so the plug-in's instance log is whole when read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DescribeRun.h"
#include "ProbePaths.h"
#include "ProbePictures.h"
#include "ProbeSession.h"
#include "ToolRun.h"
#include "image/ExrFile.h"
#include "presets/FileText.h"
#include "presets/TempDir.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::RgbaImage;

constexpr double kTolerance = 1e-5;
constexpr char kInstanceLog[] = "/tmp/Pipeline Probe_plugin_log.txt";

// Renders the plate (written to `folder`) with `options` into out.exr.
ToolRun renderPlate(const TempDir& folder, const RgbaImage& plate,
                    const std::vector<std::string>& options) {
    ofxhost::writeExrFile(folder / "plate.exr", plate);
    std::vector<std::string> arguments = {"render",   kPipelineProbeBundle,
                                          "--input",  folder / "plate.exr",
                                          "--output", folder / "out.exr"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return runTool(arguments, folder.path());
}

// The second and third frame find their buffer manager in the pool and the
// feedback buffers ready, and still add every pass of both effect
// executions.
TEST(ProbeRenderToolTest, LaterFramesReuseThePoolAndTheFeedbackBuffers) {
    const TempDir folder;
    const RgbaImage plate = gradientPicture(64, 32);
    const ToolRun run = renderPlate(
        folder, plate, {"--frames", "3", "--set", "effect_runs=2", "--set", "step=0.5"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output["frames"], 3);
    EXPECT_TRUE(imagesNear(plus(plate, pipelineProbePasses(2, 1) * 0.5f),
                           ofxhost::readExrFile(folder / "out.exr"), kTolerance));

    const std::string log = readFileText(kInstanceLog);
    EXPECT_EQ(occurrences(log, "Buffer pool MISS"), 1);
    EXPECT_EQ(occurrences(log, "Buffer pool HIT"), 2);
    EXPECT_EQ(occurrences(log, "Phase 3a.2: First allocation of multi-pipeline buffers"), 1);
    EXPECT_EQ(occurrences(log, "Phase 3a.2: Reusing cached multi-pipeline buffers"), 2);
    EXPECT_EQ(occurrences(log, "Feedback: Copied pipeline 1 output to effectOutput"), 3);
}

// Output rows that are not packed (padded, or bottom-up with negative row
// bytes) draw the stride warnings for the one run that writes the host's
// image, and the result lands in the right rows, and only there, all the
// same.
TEST(ProbeRenderToolTest, StrideWarningsFollowTheHostsRowBytes) {
    struct LayoutCase {
        const char* layout;
        int warnings;
    };
    const RgbaImage plate = gradientPicture(64, 32);
    for (const LayoutCase& c :
         {LayoutCase{"packed", 0}, LayoutCase{"padded", 1}, LayoutCase{"negative", 1}}) {
        SCOPED_TRACE(c.layout);
        const TempDir folder;
        const ToolRun run =
            renderPlate(folder, plate, {"--row-bytes", c.layout, "--set", "step=0.5"});
        ASSERT_EQ(run.status, 0) << run.errors;
        // Among others: writes into row padding or beyond the rows.
        EXPECT_EQ(run.errors.find("warning:"), std::string::npos) << run.errors;
        EXPECT_TRUE(imagesNear(plus(plate, pipelineProbePasses(1, 1) * 0.5f),
                               ofxhost::readExrFile(folder / "out.exr"), kTolerance));

        const std::string log = readFileText(kInstanceLog);
        EXPECT_EQ(occurrences(log, "ROW STRIDE MISMATCH DETECTED!"), c.warnings);
        if (c.warnings > 0) {
            EXPECT_TRUE(containsInOrder(
                log, {"ROW STRIDE MISMATCH DETECTED!",
                      "Kernels assume tightly packed rows, but Resolve uses ",
                      "This WILL cause illegal memory access! Need to fix kernel indexing."}));
        }
    }
}

}  // namespace
