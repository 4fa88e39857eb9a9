// The render buffer manager on the CPU back-end: the ping-pong handles by
// pass, chains of passes through them and the copy of the last pass's
// array out, storage kept for a new pass count and remade for a new size,
// and what it says when used before initialisation.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "LogCapture.h"
#include "gpu/DeviceApi.h"
#include "gpu/KernelLaunch.h"
#include "gpu/RenderBufferManager.h"
#include "support/CpuDeviceChecks.h"
#include "support/PitchedPixels.h"

namespace {

using gpu::Float4;
using Layout = PitchedPixels::Layout;
using Region = FrameRegion;

constexpr int kWidth = 19;
constexpr int kHeight = 17;

// One pass of a chain, as the processor runs them: each pixel becomes one
// more than what the previous pass left there (read through its texture),
// or 1 on the first pass, with the pass index and its coordinates beside
// it. After N passes every pixel reads (N, N - 1, x, y).
struct CountPasses {
    static void pixel(int x, int y, gpu::TextureObject input, gpu::SurfaceObject output, int width,
                      int height, int pass) {
        if (x >= width || y >= height) {
            return;
        }
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        const float previous = input != 0 ? gpu::sampleTexture(input, u, v).x : 0.0f;
        const Float4 value{previous + 1.0f, static_cast<float>(pass), static_cast<float>(x),
                           static_cast<float>(y)};
        gpu::writeSurface(value, output, x * static_cast<int>(sizeof(Float4)), y);
    }
};

void runPasses(const RenderBufferManager& manager, int width, int height, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        gpu::launchKernel<CountPasses>(cpuStream(), gpu::gridFor(width, height),
                                       manager.getInputTexture(pass),
                                       manager.getOutputSurface(pass), width, height, pass);
        ASSERT_EQ(cpuBackEnd().getLastError(), gpu::kSuccess) << "pass " << pass;
    }
}

testing::AssertionResult chainResultAt(const PitchedPixels& frame, int x, int y, int passes) {
    const Float4 pixel = frame.at(x, y);
    if (pixel.x == static_cast<float>(passes) && pixel.y == static_cast<float>(passes - 1) &&
        pixel.z == static_cast<float>(x) && pixel.w == static_cast<float>(y)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") reads (" << pixel.x << ", " << pixel.y << ", "
           << pixel.z << ", " << pixel.w << ") after " << passes << " passes";
}

class RenderBufferManagerTest : public testing::Test {
  protected:
    void TearDown() override {
        manager.cleanup();
        EXPECT_TRUE(noLiveObjects());
    }

    LogCapture log;
    RenderBufferManager manager;
    const int outputTag = 0;  // stands for the host's output buffer
};

// Pass 0 writes A, pass 1 reads A and writes B, pass 2 reads B and writes
// A, and so on; the linear buffers follow the same rule.
TEST_F(RenderBufferManagerTest, HandsOutHandlesByTheParityOfThePass) {
    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), &outputTag, 6));
    const gpu::SurfaceObject surfaceA = manager.getOutputSurface(0);
    const gpu::SurfaceObject surfaceB = manager.getOutputSurface(1);
    const gpu::TextureObject textureA = manager.getInputTexture(1);
    const gpu::TextureObject textureB = manager.getInputTexture(2);
    float* bufferA = manager.getOutputBuffer(0);
    float* bufferB = manager.getOutputBuffer(1);
    EXPECT_NE(surfaceA, 0u);
    EXPECT_NE(surfaceB, 0u);
    EXPECT_NE(surfaceA, surfaceB);
    EXPECT_NE(textureA, 0u);
    EXPECT_NE(textureB, 0u);
    EXPECT_NE(textureA, textureB);
    ASSERT_NE(bufferA, nullptr);
    ASSERT_NE(bufferB, nullptr);
    EXPECT_NE(bufferA, bufferB);

    EXPECT_EQ(manager.getInputTexture(0), 0u);
    EXPECT_EQ(manager.getInputBuffer(0), nullptr);
    for (int pass = 1; pass < 6; ++pass) {
        const bool odd = pass % 2 == 1;
        EXPECT_EQ(manager.getInputTexture(pass), odd ? textureA : textureB) << pass;
        EXPECT_EQ(manager.getOutputSurface(pass), odd ? surfaceB : surfaceA) << pass;
        EXPECT_EQ(manager.getInputBuffer(pass), odd ? bufferA : bufferB) << pass;
        EXPECT_EQ(manager.getOutputBuffer(pass), odd ? bufferB : bufferA) << pass;
    }
    EXPECT_EQ(manager.getFinalOutput(3), bufferA);
    EXPECT_EQ(manager.getFinalOutput(2), bufferB);
    EXPECT_EQ(manager.bufferSize(), static_cast<std::uint64_t>(kWidth * kHeight * 16));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 8);
}

struct ChainCase {
    int passes;
    Layout layout;
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.passes << " passes into " << c.layout;
}

class PassChainTest : public RenderBufferManagerTest,
                      public testing::WithParamInterface<ChainCase> {};

// Each pass reads what the one before wrote, and the final copy takes the
// array the last pass wrote (A after an odd count, B after an even one).
TEST_P(PassChainTest, TheFinalCopyHoldsTheLastPass) {
    const ChainCase& c = GetParam();
    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), &outputTag, c.passes));
    runPasses(manager, kWidth, kHeight, c.passes);
    PitchedPixels frame(kWidth, kHeight, c.layout);
    ASSERT_TRUE(manager.copyFinalArrayToBuffer(cpuStream(), c.passes, frame.firstRow(), kWidth,
                                               kHeight, frame.pitch(),
                                               Region::whole(kWidth, kHeight)));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_TRUE(chainResultAt(frame, x, y, c.passes));
        }
    }
    EXPECT_TRUE(frame.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Passes, PassChainTest,
                         testing::Values(ChainCase{1, Layout::Packed}, ChainCase{2, Layout::Padded},
                                         ChainCase{3, Layout::BottomUp},
                                         ChainCase{4, Layout::Packed}));

class FinalCopyRegionTest : public RenderBufferManagerTest,
                            public testing::WithParamInterface<Layout> {};

// A render window smaller than the frame: only its pixels are copied, the
// rest of the host's buffer keeps what it held.
TEST_P(FinalCopyRegionTest, CopiesOnlyTheRegion) {
    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), &outputTag, 2));
    runPasses(manager, kWidth, kHeight, 2);
    PitchedPixels frame(kWidth, kHeight, GetParam());
    const Float4 untouched{-1.0f, -1.0f, -1.0f, -1.0f};
    frame.fill([&](int, int) { return untouched; });
    const Region window{3, 5, 10, 4};
    ASSERT_TRUE(manager.copyFinalArrayToBuffer(cpuStream(), 2, frame.firstRow(), kWidth, kHeight,
                                               frame.pitch(), window));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= window.x && x < window.x + window.width && y >= window.y &&
                                y < window.y + window.height;
            if (inside) {
                EXPECT_TRUE(chainResultAt(frame, x, y, 2));
            } else {
                EXPECT_EQ(frame.at(x, y).x, untouched.x) << "at " << x << ", " << y;
            }
        }
    }
    EXPECT_TRUE(frame.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Layouts, FinalCopyRegionTest,
                         testing::Values(Layout::Packed, Layout::Padded, Layout::BottomUp));

TEST_F(RenderBufferManagerTest, ANewPassCountKeepsTheStorage) {
    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), &outputTag, 3));
    const gpu::TextureObject textureA = manager.getInputTexture(1);
    const gpu::SurfaceObject surfaceB = manager.getOutputSurface(1);
    const gpu::cpu::LiveObjects before = cpuBackEnd().liveObjects();

    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), &outputTag, 2));
    EXPECT_TRUE(log.hasLine(
        "[DEBUG] RenderBufferManager: Pass count changed (3→2) but reusing buffers (same size)"));
    EXPECT_EQ(manager.totalPasses(), 2);
    EXPECT_EQ(manager.getInputTexture(1), textureA);
    EXPECT_EQ(manager.getOutputSurface(1), surfaceB);
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), before.total());

    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), &outputTag, 2));
    EXPECT_TRUE(log.hasLine("[DEBUG] RenderBufferManager: Reusing existing buffers (19x17)"));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), before.total());
}

TEST_F(RenderBufferManagerTest, ANewSizeRemakesTheStorage) {
    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), &outputTag, 3));
    ASSERT_TRUE(manager.initializeCUDA(33, 4, cpuStream(), &outputTag, 3));
    EXPECT_TRUE(
        log.hasLine("[DEBUG] RenderBufferManager: Dimensions changed (19x17→33x4) - reallocating"));
    EXPECT_EQ(manager.width(), 33);
    EXPECT_EQ(manager.height(), 4);
    EXPECT_EQ(manager.bufferSize(), static_cast<std::uint64_t>(33 * 4 * 16));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 8);

    // The arrays have the new size: a chain over all of it comes out whole.
    runPasses(manager, 33, 4, 3);
    PitchedPixels frame(33, 4, Layout::Packed);
    ASSERT_TRUE(manager.copyFinalArrayToBuffer(cpuStream(), 3, frame.firstRow(), 33, 4,
                                               frame.pitch(), Region::whole(33, 4)));
    EXPECT_TRUE(chainResultAt(frame, 32, 3, 3));
}

// Before initialisation (and after cleanup) every accessor says so and
// hands out nothing; copies and final processing refuse.
TEST_F(RenderBufferManagerTest, UsedBeforeInitialisationItSaysSoAndDoesNothing) {
    for (const bool initialiseFirst : {false, true}) {
        if (initialiseFirst) {
            ASSERT_TRUE(manager.initializeCUDA(4, 4, cpuStream(), &outputTag, 1));
            manager.cleanup();
            EXPECT_TRUE(log.hasLine("[DEBUG] RenderBufferManager: CUDA buffers cleaned up"));
        }
        EXPECT_FALSE(manager.isInitialized());
        const std::size_t logged = log.text().size();
        EXPECT_EQ(manager.getInputTexture(1), 0u);
        EXPECT_EQ(manager.getOutputSurface(0), 0u);
        EXPECT_EQ(manager.getInputBuffer(1), nullptr);
        EXPECT_EQ(manager.getOutputBuffer(0), nullptr);
        EXPECT_EQ(manager.getFinalOutput(1), nullptr);
        std::string fiveTimes;
        for (int i = 0; i < 5; ++i) {
            fiveTimes += "[ERROR] RenderBufferManager not initialized\n";
        }
        EXPECT_EQ(log.text().substr(logged), fiveTimes);

        PitchedPixels frame(4, 4, Layout::Packed);
        EXPECT_FALSE(manager.copyFinalArrayToBuffer(cpuStream(), 1, frame.firstRow(), 4, 4,
                                                    frame.pitch(), Region::whole(4, 4)));
        EXPECT_TRUE(log.hasLine("[ERROR] RenderBufferManager not initialized for final copy"));
        SystemParameters params{};
        params.width = 4;
        params.height = 4;
        params.blend = 1.0f;
        EXPECT_FALSE(manager.applyFinalProcessing(cpuStream(), params, nullptr, frame.firstRow(), 4,
                                                  4, 0, frame.pitch(), Region::whole(4, 4)));
        EXPECT_TRUE(
            log.hasLine("[ERROR] RenderBufferManager not initialized for final processing"));
        EXPECT_TRUE(noLiveObjects());
    }
}

}  // namespace
