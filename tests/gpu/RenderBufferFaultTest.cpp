// Fault injection into the render buffer manager: whichever of its
// creations fails, initialisation and final processing say which, leave
// nothing behind (the manager uninitialised, the output unblended) and the
// next call succeeds.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LogCapture.h"
#include "gpu/RenderBufferManager.h"
#include "support/CpuDeviceChecks.h"
#include "support/PitchedPixels.h"

namespace {

using gpu::Float4;
using Region = RenderBufferManagerCUDA::FrameRegion;

constexpr int kWidth = 24;
constexpr int kHeight = 10;

// The n-th creation of an operation and what its failure says.
struct Fault {
    int n;
    const char* message;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << "creation " << fault.n;
}

class InitialisationFaultTest : public testing::TestWithParam<Fault> {
  protected:
    void TearDown() override {
        manager.cleanup();
        EXPECT_TRUE(noLiveObjects());
    }

    LogCapture log;
    RenderBufferManager manager;
};

TEST_P(InitialisationFaultTest, ReleasesEverythingAndTheNextCallSucceeds) {
    {
        ScopedCreationFault fault(GetParam().n);
        EXPECT_FALSE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), nullptr, 2));
    }
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_TRUE(noLiveObjects());
    EXPECT_TRUE(log.hasLine(std::string("[ERROR] ") + GetParam().message + ": out of memory"));
    EXPECT_TRUE(log.hasLine("[ERROR] Failed to initialize CUDA buffers"));
    EXPECT_EQ(manager.getOutputSurface(0), 0u);

    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), nullptr, 2));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 8);
    EXPECT_NE(manager.getOutputSurface(1), 0u);
}

INSTANTIATE_TEST_SUITE_P(EachCreation, InitialisationFaultTest,
                         testing::Values(Fault{1, "Failed to allocate bufferA"},
                                         Fault{2, "Failed to allocate bufferB"},
                                         Fault{3, "Failed to allocate CUDA array A"},
                                         Fault{4, "Failed to allocate CUDA array B"},
                                         Fault{5, "Failed to create texture object A"},
                                         Fault{6, "Failed to create texture object B"},
                                         Fault{7, "Failed to create surface object A"},
                                         Fault{8, "Failed to create surface object B"}));

// The sweep above covers every creation: initialisation makes exactly eight.
TEST(InitialisationFaultTest, MakesEightObjects) {
    RenderBufferManager manager;
    {
        ScopedCreationFault fault(9);
        ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), nullptr, 1));
        void* ninth = nullptr;
        EXPECT_EQ(cpuBackEnd().malloc(&ninth, 16), gpu::kErrorMemoryAllocation);
        EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kErrorMemoryAllocation);
    }
    manager.cleanup();
    EXPECT_TRUE(noLiveObjects());
}

Float4 effectPixel(int x, int y) {
    return Float4{static_cast<float>(x), static_cast<float>(y), 0.5f, 0.75f};
}

class FinalProcessingFaultTest : public testing::TestWithParam<Fault> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), nullptr, 1));
        output.fill(effectPixel);
        source.fill([](int, int) { return Float4{1.0f, 1.0f, 1.0f, 0.0f}; });
    }
    void TearDown() override {
        manager.cleanup();
        EXPECT_TRUE(noLiveObjects());
    }

    // Blends half and half with the source over the whole frame.
    bool blendHalf() {
        SystemParameters params{};
        params.width = kWidth;
        params.height = kHeight;
        params.blend = 0.5f;
        return manager.applyFinalProcessing(cpuStream(), params, source.firstRow(),
                                            output.firstRow(), kWidth, kHeight, source.pitch(),
                                            output.pitch(), Region::whole(kWidth, kHeight));
    }

    bool outputIs(float x, float y, float z, float w) const {
        for (int row = 0; row < kHeight; ++row) {
            for (int column = 0; column < kWidth; ++column) {
                const Float4 pixel = output.at(column, row);
                const Float4 effect = effectPixel(column, row);
                if (pixel.x != x * effect.x + (1.0f - x) || pixel.y != y * effect.y + (1.0f - y) ||
                    pixel.z != z || pixel.w != w) {
                    return false;
                }
            }
        }
        return true;
    }

    LogCapture log;
    RenderBufferManager manager;
    PitchedPixels output{kWidth, kHeight, PitchedPixels::Layout::Padded};
    PitchedPixels source{kWidth, kHeight, PitchedPixels::Layout::BottomUp};
};

TEST_P(FinalProcessingFaultTest, LeavesTheEffectResultAndTheNextCallSucceeds) {
    {
        ScopedCreationFault fault(GetParam().n);
        EXPECT_FALSE(blendHalf());
    }
    EXPECT_TRUE(log.hasLine(std::string("[ERROR] ") + GetParam().message + ": out of memory"));
    EXPECT_TRUE(outputIs(1.0f, 1.0f, 0.5f, 0.75f)) << "the output changed";
    EXPECT_TRUE(output.guardsIntact());

    ASSERT_TRUE(blendHalf());
    EXPECT_TRUE(outputIs(0.5f, 0.5f, 0.75f, 0.75f));
}

INSTANTIATE_TEST_SUITE_P(
    EachCreation, FinalProcessingFaultTest,
    testing::Values(Fault{1, "Failed to allocate output array for final processing"},
                    Fault{2, "Failed to create output surface"},
                    Fault{3, "Failed to allocate source array for final processing"},
                    Fault{4, "Failed to create source surface"}));

// Final processing with a source makes exactly four objects.
TEST(FinalProcessingFaultTest, MakesFourObjects) {
    RenderBufferManager manager;
    ASSERT_TRUE(manager.initializeCUDA(2, 2, cpuStream(), nullptr, 1));
    PitchedPixels output(2, 2, PitchedPixels::Layout::Packed);
    PitchedPixels source(2, 2, PitchedPixels::Layout::Packed);
    SystemParameters params{};
    params.width = 2;
    params.height = 2;
    params.blend = 0.5f;
    {
        ScopedCreationFault fault(5);
        ASSERT_TRUE(manager.applyFinalProcessing(cpuStream(), params, source.firstRow(),
                                                 output.firstRow(), 2, 2, source.pitch(),
                                                 output.pitch(), Region::whole(2, 2)));
        void* fifth = nullptr;
        EXPECT_EQ(cpuBackEnd().malloc(&fifth, 16), gpu::kErrorMemoryAllocation);
        EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kErrorMemoryAllocation);
    }
    manager.cleanup();
    EXPECT_TRUE(noLiveObjects());
}

}  // namespace
