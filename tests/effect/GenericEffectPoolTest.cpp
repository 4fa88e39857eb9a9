// The effect instance's pool of render buffer managers: its capacity from
// the frame size, one manager per output buffer address, and the least
// recently used one evicted (its GPU storage with it) when the pool is full.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ostream>

#include "ProbeInstance.h"
#include "support/CpuDeviceChecks.h"

namespace {

class GenericEffectPoolTest : public ProbeInstanceTest {
  protected:
    // Output buffers of the host, at increasing addresses.
    std::array<char, 8> outputs{};
};

struct CapacityCase {
    int width;
    int height;
    std::size_t capacity;
};

void PrintTo(const CapacityCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class PoolCapacityTest : public GenericEffectPoolTest,
                         public testing::WithParamInterface<CapacityCase> {};

// Before a render no pipeline buffer exists: the budget of 2000 MiB is
// shared by ping-pong storage alone, between 4 and 16 managers.
TEST_P(PoolCapacityTest, FollowsTheFrameSize) {
    EXPECT_EQ(effect.calculateMaxPoolSize(GetParam().width, GetParam().height),
              GetParam().capacity);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PoolCapacityTest,
                         testing::Values(CapacityCase{1920, 1080, 16},  // 31 MiB: 64, at most 16
                                         CapacityCase{3840, 2160, 15},  // 126 MiB
                                         CapacityCase{5000, 5000, 5},   // 381 MiB
                                         CapacityCase{7680, 4320, 4},   // 506 MiB: 3, at least 4
                                         CapacityCase{255, 256, 16},    // under 1 MiB
                                         CapacityCase{0, 0, 16}));

// A render makes this single-pipeline effect's one pipeline buffer, which
// every manager's share of the budget then counts too: at 3840 x 2160 an
// entry is 126 + 126 MiB, so 7 fit.
TEST_F(GenericEffectPoolTest, PipelineBuffersCountAgainstTheBudget) {
    host.render(effect, ofxhost::RgbaImage(8, 8));
    EXPECT_EQ(effect.calculateMaxPoolSize(3840, 2160), 7u);
    EXPECT_EQ(effect.calculateMaxPoolSize(2560, 1440), 16u);  // 2 x 56 MiB: 17, at most 16
    EXPECT_EQ(effect.calculateMaxPoolSize(5000, 5000), 4u);   // 2 x 381 MiB: 2, at least 4
}

TEST_F(GenericEffectPoolTest, KeepsOneManagerPerOutputBuffer) {
    RenderBufferManager* first = effect.getOrCreateBufferMgr(&outputs[0], 64, 64);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isInitialized()) << "handed out as made";
    const LogSince log(kProbeEffectName);
    EXPECT_EQ(effect.getOrCreateBufferMgr(&outputs[0], 64, 64), first);
    EXPECT_NE(log.text().find("[DEBUG] Buffer pool HIT for dstImgBuffer="), std::string::npos);
    RenderBufferManager* second = effect.getOrCreateBufferMgr(&outputs[1], 64, 64);
    EXPECT_NE(second, first);
    EXPECT_EQ(effect.bufferPoolSize(), 2u);
}

// At 7680 x 4320 the pool holds 4. Requests: 0, 0, 1, 2, 3 fill it (0 last
// used at request 2, having been asked twice); 4 evicts 0, the least
// recently used, releasing its storage; then 1 is the oldest.
TEST_F(GenericEffectPoolTest, EvictsTheLeastRecentlyUsedWhenFull) {
    ASSERT_TRUE(effect.getOrCreateBufferMgr(&outputs[0], 7680, 4320)
                    ->initializeCUDA(4, 4, cpuStream(), &outputs[0], 1));
    effect.getOrCreateBufferMgr(&outputs[0], 7680, 4320);
    for (int i = 1; i <= 3; ++i) {
        effect.getOrCreateBufferMgr(&outputs[static_cast<std::size_t>(i)], 7680, 4320);
    }
    EXPECT_EQ(effect.bufferPoolSize(), 4u);
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 8);

    const LogSince log(kProbeEffectName);
    effect.getOrCreateBufferMgr(&outputs[4], 7680, 4320);
    EXPECT_TRUE(log.hasLine(
        "[INFO] Pool at cap (4) - LRU evicting entry last used frame 2 (age=4 frames)"));
    EXPECT_EQ(effect.bufferPoolSize(), 4u);
    EXPECT_TRUE(noLiveObjects()) << "the evicted manager's storage";

    const LogSince next(kProbeEffectName);
    effect.getOrCreateBufferMgr(&outputs[5], 7680, 4320);
    EXPECT_TRUE(next.hasLine(
        "[INFO] Pool at cap (4) - LRU evicting entry last used frame 3 (age=4 frames)"));
    EXPECT_EQ(effect.bufferPoolSize(), 4u);
}

// A larger frame lowers the capacity below the pool's size: each miss
// then evicts one and adds one, so the pool keeps its size.
TEST_F(GenericEffectPoolTest, NeverShrinks) {
    for (std::size_t i = 0; i < 6; ++i) {
        effect.getOrCreateBufferMgr(&outputs[i], 64, 64);
    }
    ASSERT_EQ(effect.bufferPoolSize(), 6u);
    effect.getOrCreateBufferMgr(&outputs[6], 7680, 4320);
    effect.getOrCreateBufferMgr(&outputs[7], 7680, 4320);
    EXPECT_EQ(effect.bufferPoolSize(), 6u);
}

TEST(GenericEffectPoolLifetimeTest, TheInstanceReleasesItsPool) {
    TempDir home;
    ScopedHome scopedHome(home.path());
    EffectInstanceHarness host;
    char output = 0;
    {
        GenericEffect effect(host.handle(), kProbeDefinitionPath);
        ASSERT_TRUE(effect.getOrCreateBufferMgr(&output, 8, 8)
                        ->initializeCUDA(8, 8, cpuStream(), &output, 2));
        EXPECT_EQ(cpuBackEnd().liveObjects().total(), 8);
    }
    EXPECT_TRUE(noLiveObjects());
}

}  // namespace
