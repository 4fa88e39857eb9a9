// The Pipeline Probe effect rendered through the host library, on the CPU
// back-end and, where a GPU is lent, on CUDA. What its kernels write
// (tests/effects/pipeline_probe/probe.cuh) is predicted here from the
// source picture and the definition.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProbePaths.h"
#include "ProbePictures.h"
#include "ProbeSession.h"
#include "image/ExrFile.h"
#include "ofx/api/ofx_core.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::RgbaImage;

constexpr double kTolerance = 1e-5;

class PipelineProbeTest : public BackendTest {};

// Every pass adds the step to the image the pass before wrote: through the
// ping-pong arrays within a run, through the pipeline buffers from run to
// run and pipeline to pipeline, and through the effect output from one
// effect execution to the next. A link that reads the wrong image shows
// as a wrong sum.
TEST_P(PipelineProbeTest, EveryPassOfEveryRunAddsItsStep) {
    struct RunCase {
        int effectRuns;
        int firstRuns;
        float step;
    };
    const RunCase cases[] = {{1, 1, 0.5f}, {3, 1, 0.25f}, {1, 3, 0.125f}, {2, 2, 0.25f}};
    const RgbaImage plate = gradientPicture(64, 32);
    for (const RunCase& c : cases) {
        SCOPED_TRACE("effect_runs " + std::to_string(c.effectRuns) + ", first_runs " +
                     std::to_string(c.firstRuns));
        ProbeSession session(kPipelineProbeBundle, GetParam());
        session.set("effect_runs", std::to_string(c.effectRuns));
        session.set("first_runs", std::to_string(c.firstRuns));
        session.set("step", std::to_string(c.step));
        const ofxhost::RenderResult result = session.render(plate);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
        const int passes = pipelineProbePasses(c.effectRuns, c.firstRuns);
        EXPECT_TRUE(
            imagesNear(plus(plate, static_cast<float>(passes) * c.step), result.image, kTolerance));
        EXPECT_EQ(session.warnings(), std::vector<std::string>{});
        // After every effect execution but the last, the last pipeline's
        // result becomes the effect output.
        EXPECT_EQ(occurrences(session.log(), "Feedback: Copied pipeline 1 output to effectOutput"),
                  c.effectRuns - 1);
    }
}

// One octal digit per pass and record field: the passes ran in definition
// order, each with its kernel's launcher and its own numbers.
TEST_P(PipelineProbeTest, TraceRecordsEveryPassInOrder) {
    ProbeSession session(kPipelineProbeBundle, GetParam());
    session.set("probe", "1");
    session.set("first_runs", "2");
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const ofxhost::RenderResult result = session.render(uniformPicture(32, 8, black));
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;

    // Passes: the first pipeline's two runs of probe_a, probe_b, probe_b,
    // then the second pipeline's probe_c, probe_c.
    struct Field {
        const char* name;
        int third;
        int channel;
        const char* digits;
    };
    const Field fields[] = {
        {"kernel id", 0, 0, "12212233"},
        {"currentKernel + 1", 0, 1, "12212211"},
        {"currentExecution + 1", 0, 2, "11211212"},
        {"totalExecutions", 0, 3, "12212222"},
        {"currentPass + 1", 1, 0, "12312312"},
        {"totalPasses", 1, 1, "33333322"},
        {"currentPipeline + 1", 1, 2, "11111122"},
        {"totalPipelines", 1, 3, "22222222"},
        {"currentProcessExecution + 1", 2, 0, "11122211"},
        {"totalProcessExecutions", 2, 1, "22222211"},
        {"currentPipelineExecution + 1", 2, 2, "11111111"},
        {"totalPipelineExecutions", 2, 3, "11111111"},
    };
    const int thirdCentres[] = {5, 16, 27};
    for (const Field& field : fields) {
        EXPECT_EQ(octalDigits(result.image.at(thirdCentres[field.third], 4)[field.channel]),
                  field.digits)
            << field.name;
    }
}

// The last pass stamps its number, the pass count, the render time in
// ticks of 1/24 (truncated toward zero) and the number of sources: Plate,
// Layer, the effect output and the two pipeline outputs.
TEST_P(PipelineProbeTest, StampCarriesTheRenderTimeInTicks) {
    struct TickCase {
        double time;
        float tick;
    };
    const TickCase cases[] = {{10.5, 252.0f}, {0.99, 23.0f}, {-0.51, -12.0f}};
    ProbeSession session(kPipelineProbeBundle, GetParam());
    session.set("probe", "2");
    const RgbaImage plate = gradientPicture(16, 8);
    for (const TickCase& c : cases) {
        const ofxhost::RenderResult result = session.render(plate, c.time);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
        const float stamp[4] = {2.0f, 2.0f, c.tick, 5.0f};
        EXPECT_TRUE(imagesNear(uniformPicture(16, 8, stamp), result.image, kTolerance))
            << "time " << c.time;
    }
}

// The optional input the host leaves unconnected reaches the kernels as
// its "noinput" default, white, and marked as not connected.
TEST_P(PipelineProbeTest, UnconnectedLayerReadsAsWhite) {
    ProbeSession session(kPipelineProbeBundle, GetParam());
    session.set("probe", "3");
    const ofxhost::RenderResult result = session.render(gradientPicture(16, 8));
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    const float white[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_TRUE(imagesNear(uniformPicture(16, 8, white), result.image, kTolerance));
}

// The bundled texture, embedded from its EXR file, sampled with its nearest
// texel. Its rows reach the kernel in file order: the file's top row is
// the texture's first row, where the frame's bottom row samples.
TEST_P(PipelineProbeTest, BundledTextureReachesTheKernels) {
    ProbeSession session(kPipelineProbeBundle, GetParam());
    session.set("probe", "4");
    const int width = 64;
    const int height = 32;
    const ofxhost::RenderResult result = session.render(gradientPicture(width, height));
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;

    const RgbaImage texels = ofxhost::readExrFile(kProbeTexelsFile);
    RgbaImage expected(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int column = x * texels.width() / width;
            const int rowFromTop = y * texels.height() / height;
            const float* texel = texels.at(column, texels.height() - 1 - rowFromTop);
            std::copy(texel, texel + 4, expected.at(x, y));
        }
    }
    EXPECT_TRUE(imagesNear(expected, result.image, kTolerance));
}

// "Blend" mixes the plate back in, and both the effect result and the
// blend land in the render window only; the rest stays transparent black.
TEST_P(PipelineProbeTest, BlendMixesThePlateBackInsideTheRenderWindow) {
    ProbeSession session(kPipelineProbeBundle, GetParam());
    session.set("step", "0.5");
    session.set("Blend", "0.25");
    const RgbaImage plate = gradientPicture(64, 32);
    const OfxRectI window{8, 4, 40, 20};
    const ofxhost::RenderResult result = session.render(plate, 0.0, 1, window);
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;

    // A quarter of what the effect adds stays.
    const RgbaImage blended = plus(plate, 0.25f * pipelineProbePasses(1, 1) * 0.5f);
    RgbaImage expected(plate.width(), plate.height());
    for (int y = window.y1; y < window.y2; ++y) {
        for (int x = window.x1; x < window.x2; ++x) {
            std::copy(blended.at(x, y), blended.at(x, y) + 4, expected.at(x, y));
        }
    }
    EXPECT_TRUE(imagesNear(expected, result.image, kTolerance));
    EXPECT_EQ(session.warnings(), std::vector<std::string>{});
}

// A new frame size remakes the feedback buffers and their textures once;
// frames of an unchanged size reuse them, and the effect output fed back
// between effect executions has the new size.
TEST_P(PipelineProbeTest, NewFrameSizeRemakesTheFeedbackBuffersOnce) {
    ProbeSession session(kPipelineProbeBundle, GetParam());
    session.set("effect_runs", "2");
    session.set("step", "0.5");
    ASSERT_EQ(session.render(gradientPicture(32, 16), 0.0, 2).status, kOfxStatOK);
    const RgbaImage large = gradientPicture(64, 32);
    const ofxhost::RenderResult result = session.render(large, 0.0, 2);
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    EXPECT_TRUE(
        imagesNear(plus(large, pipelineProbePasses(2, 1) * 0.5f), result.image, kTolerance));

    const std::string log = session.log();
    EXPECT_EQ(occurrences(log, "Phase 3a.2: First allocation of multi-pipeline buffers"), 1);
    EXPECT_EQ(occurrences(log,
                          "Phase 3a.2: Dimensions/pipeline count changed (32x16→64x32, "
                          "2→2 pipelines) - reallocating"),
              1);
    EXPECT_EQ(occurrences(log, "Phase 3a.2: Created 3 cached pitch2D texture objects"), 2);
    EXPECT_EQ(occurrences(log, "Phase 3a.2: Reusing cached multi-pipeline buffers"), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, PipelineProbeTest, testing::Values(Backend::Cpu, Backend::Cuda),
                         testing::PrintToStringParamName());

}  // namespace
