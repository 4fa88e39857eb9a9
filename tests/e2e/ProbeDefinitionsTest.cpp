// The small probe definitions (tests/effects/pipeline_probe) that are
// faulty on purpose, and a host that refuses an input: what renders, what
// fails, and what the plug-in says about it.

#include <gtest/gtest.h>

#include <string>

#include "ProbePaths.h"
#include "ProbePictures.h"
#include "ProbeSession.h"
#include "library/HostOptions.h"
#include "ofx/api/ofx_core.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::RgbaImage;

constexpr double kTolerance = 1e-5;

class ProbeDefinitionsTest : public BackendTest {};

// Four pipelines of one pass each, with the counts "0", "-2", "abc" and
// "2x": the first three run once, the last twice.
TEST_P(ProbeDefinitionsTest, ExecutionTextsReadAsWholeNumbersOfAtLeastOne) {
    ProbeSession session(kProbeCountsBundle, GetParam());
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const ofxhost::RenderResult result = session.render(uniformPicture(32, 8, black));
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;

    // The middle and right thirds of a trace (probe.cuh).
    const float* passes = result.image.at(16, 4);
    const float* runs = result.image.at(27, 4);
    EXPECT_EQ(octalDigits(passes[0]), "11111") << "currentPass + 1";
    EXPECT_EQ(octalDigits(passes[2]), "12344") << "currentPipeline + 1";
    EXPECT_EQ(octalDigits(passes[3]), "44444") << "totalPipelines";
    EXPECT_EQ(octalDigits(runs[0]), "11112") << "currentProcessExecution + 1";
    EXPECT_EQ(octalDigits(runs[1]), "11122") << "totalProcessExecutions";
}

// Kernels read parameters by name: the same definition with its parameters
// in another order, and a float before `step`, renders the same pictures.
TEST_P(ProbeDefinitionsTest, ReorderedParametersRenderTheSamePicture) {
    const RgbaImage plate = gradientPicture(24, 8);
    for (const char* probe : {"0", "1"}) {
        SCOPED_TRACE(std::string("probe ") + probe);
        ofxhost::RenderResult results[2];
        const char* bundles[2] = {kPipelineProbeBundle, kProbeReorderedBundle};
        for (int i = 0; i < 2; ++i) {
            ProbeSession session(bundles[i], GetParam());
            session.set("probe", probe);
            session.set("step", "0.5");
            session.set("first_runs", "2");
            results[i] = session.render(plate);
            ASSERT_EQ(results[i].status, kOfxStatOK) << results[i].reason;
        }
        EXPECT_TRUE(imagesNear(results[0].image, results[1].image, 0.0));
    }
}

// A launcher that throws and a kernel without a launcher each lose their
// pass, with a message; the passes after them still run and keep their
// numbers: the last one stamps pass 3 of 3.
TEST_P(ProbeDefinitionsTest, FailingPassesLeaveTheOthersRunning) {
    ProbeSession session(kProbeFaultsBundle, GetParam());
    const ofxhost::RenderResult result = session.render(gradientPicture(16, 8));
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    // Sources: Plate, Layer, the effect output and one pipeline output.
    const float stamp[4] = {3.0f, 3.0f, 0.0f, 4.0f};
    EXPECT_TRUE(imagesNear(uniformPicture(16, 8, stamp), result.image, kTolerance));

    const std::string log = session.log();
    EXPECT_EQ(occurrences(log, "Exception in CUDA kernel pass: probe_throw launches nothing"), 1);
    EXPECT_EQ(occurrences(log,
                          "No multi-pass kernel function found for kernel: probe_missing.cu "
                          "(effect: Probe Faults)"),
              1);
}

// The last pipeline has no kernel for the render's platform: it is skipped
// with a message, no run writes the output image, and the final blend works
// on what the host handed over (transparent black).
TEST_P(ProbeDefinitionsTest, SkippedLastPipelineLeavesTheOutputToTheBlend) {
    const RgbaImage plate = gradientPicture(16, 8);
    struct BlendCase {
        const char* blend;
        float plateShare;
    };
    for (const BlendCase& c : {BlendCase{"1", 0.0f}, BlendCase{"0.25", 0.75f}}) {
        SCOPED_TRACE(std::string("Blend ") + c.blend);
        ProbeSession session(kProbeSkipBundle, GetParam());
        session.set("Blend", c.blend);
        const ofxhost::RenderResult result = session.render(plate);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;

        RgbaImage expected(plate.width(), plate.height());
        for (int y = 0; y < plate.height(); ++y) {
            for (int x = 0; x < plate.width(); ++x) {
                for (int channel = 0; channel < 3; ++channel) {
                    expected.at(x, y)[channel] = c.plateShare * plate.at(x, y)[channel];
                }
            }
        }
        EXPECT_TRUE(imagesNear(expected, result.image, kTolerance));
        EXPECT_EQ(occurrences(session.log(),
                              "Phase 3a.4: Pipeline 1 'metal_only' has no kernels for cuda - "
                              "skipping"),
                  1);
    }
}

// A host that refuses to define the required input: the render fails and
// says which input is missing.
TEST_P(ProbeDefinitionsTest, MissingRequiredInputFailsTheRender) {
    ofxhost::HostOptions options;
    options.refusedClips["Plate"] = kOfxStatErrUnsupported;
    ProbeSession session(kPipelineProbeBundle, GetParam(), options);
    const ofxhost::RenderResult result = session.render(gradientPicture(16, 8));
    EXPECT_EQ(result.status, kOfxStatFailed);
    EXPECT_EQ(
        occurrences(session.log(), "ERROR in setupAndProcess: Required input Plate not available"),
        1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProbeDefinitionsTest,
                         testing::Values(Backend::Cpu, Backend::Cuda),
                         testing::PrintToStringParamName());

}  // namespace
