// Fault injection into the render buffer manager: whichever of its
// creations fails, initialisation says which, leaves nothing behind (the
// manager uninitialised) and the next call succeeds; final processing makes
// nothing that could fail.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LogCapture.h"
#include "gpu/RenderBufferManager.h"
#include "support/CpuDeviceChecks.h"
#include "support/PitchedPixels.h"

namespace {

using gpu::Float4;
using Region = FrameRegion;

// A 24 x 10 frame is used for every manager in this file.
constexpr int kWidth = 24;
constexpr int kHeight = 10;

// The n-th creation of an operation and what its failure says.
struct Fault {
    // n is the 1-based count of the creation that is made to fail while the fault is in scope.
    // message is the start of the error line expected from that failure, to which ": out of
    // memory" is added.
    int n;
    const char* message;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << "creation " << fault.n;
}

class InitialisationFaultTest : public testing::TestWithParam<Fault> {
  protected:
    // cleanup runs even after a successful retry, so every case must end with no object alive.
    void TearDown() override {
        manager.cleanup();
        EXPECT_TRUE(noLiveObjects());
    }

    LogCapture log;
    RenderBufferManager manager;
};

TEST_P(InitialisationFaultTest, ReleasesEverythingAndTheNextCallSucceeds) {
    {
        // The fault lives only inside this block, so the retry below runs with no fault armed.
        ScopedCreationFault fault(GetParam().n);
        EXPECT_FALSE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), nullptr, 2));
    }
    // A failure at any step must roll back the creations that came before it, leaving the manager
    // uninitialised and handing out 0 for surfaces.
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_TRUE(noLiveObjects());
    EXPECT_TRUE(log.hasLine(std::string("[ERROR] ") + GetParam().message + ": out of memory"));
    EXPECT_TRUE(log.hasLine("[ERROR] Failed to initialize CUDA buffers"));
    EXPECT_EQ(manager.getOutputSurface(0), 0u);

    // After the retry there are eight live objects: two buffers, two arrays, two textures and two
    // surfaces, as the messages below name them.
    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), nullptr, 2));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 8);
    EXPECT_NE(manager.getOutputSurface(1), 0u);
}

// The creations happen in this order, with A before B at each stage: buffers, then arrays, then
// textures, then surfaces.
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
        // A fault on the ninth creation lets initialisation's eight through. The plain malloc that
        // follows is the ninth, so its failure shows that initialisation made exactly eight.
        ScopedCreationFault fault(9);
        ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), nullptr, 1));
        void* ninth = nullptr;
        EXPECT_EQ(cpuBackEnd().malloc(&ninth, 16), gpu::kErrorMemoryAllocation);
        EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kErrorMemoryAllocation);
    }
    manager.cleanup();
    EXPECT_TRUE(noLiveObjects());
}

// Each pixel gets its own x and y, with fixed z and w, so a mixed value can be traced back to a
// single pixel.
Float4 effectPixel(int x, int y) {
    return Float4{static_cast<float>(x), static_cast<float>(y), 0.5f, 0.75f};
}

// Final processing works in place on the output: it makes no object, so no
// creation can fail it.
TEST(FinalProcessingFaultTest, MakesNoObjects) {
    RenderBufferManager manager;
    ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), nullptr, 1));
    PitchedPixels output(kWidth, kHeight, PitchedPixels::Layout::Padded);
    PitchedPixels source(kWidth, kHeight, PitchedPixels::Layout::BottomUp);
    output.fill(effectPixel);
    // The source is white with an alpha of 0, so its colour and its alpha can be told apart from
    // the effect's.
    source.fill([](int, int) { return Float4{1.0f, 1.0f, 1.0f, 0.0f}; });
    SystemParameters params{};
    params.width = kWidth;
    params.height = kHeight;
    params.blend = 0.5f;
    const int live = cpuBackEnd().liveObjects().total();
    {
        // Arming the first creation means any object made by final processing would fail it. The
        // unchanged live count confirms that none is made.
        ScopedCreationFault fault(1);
        ASSERT_TRUE(manager.applyFinalProcessing(cpuStream(), params, source.firstRow(),
                                                 output.firstRow(), kWidth, kHeight,
                                                 source.pitch(), output.pitch(),
                                                 Region::whole(kWidth, kHeight)));
        EXPECT_EQ(cpuBackEnd().liveObjects().total(), live);
    }
    // At (3, 2) the effect's x is 3 and the source's x is 1, and with a blend of 0.5 the expected
    // value is 0.5 * 3 + 0.5 = 2. The w stays at the effect's 0.75, not the source's 0.
    EXPECT_EQ(output.at(3, 2).x, 0.5f * 3.0f + 0.5f);
    EXPECT_EQ(output.at(3, 2).w, 0.75f);
    EXPECT_TRUE(output.guardsIntact());
    manager.cleanup();
    EXPECT_TRUE(noLiveObjects());
}

}  // namespace
