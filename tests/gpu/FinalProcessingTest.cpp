// Final processing on the CPU back-end: the global blend of the effect
// result with the source, against the blend computed here, for blends of
// 1, a quarter, 0, NaN and above 1, with and without a source, in every row
// layout; only the written region changes.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "LogCapture.h"
#include "gpu/RenderBufferManager.h"
#include "support/CpuDeviceChecks.h"
#include "support/PitchedPixels.h"

namespace {

using gpu::Float4;
using Layout = PitchedPixels::Layout;
using Region = FrameRegion;

// Not a multiple of the block size, so the grid overhangs the frame.
constexpr int kWidth = 21;
constexpr int kHeight = 18;

Float4 effectPixel(int x, int y) {
    return Float4{0.8f, 0.4f + 0.01f * static_cast<float>(x), 0.2f,
                  0.6f + 0.01f * static_cast<float>(y)};
}

Float4 sourcePixel(int x, int y) {
    return Float4{0.1f + 0.02f * static_cast<float>(y), 0.3f, 0.9f - 0.01f * static_cast<float>(x),
                  0.25f};
}

// The blended pixel: colour mixed by `blend` when there is a source and the
// blend is below 1 (NaN is not), alpha always the effect's.
Float4 expectedPixel(int x, int y, float blend, bool withSource) {
    const Float4 effect = effectPixel(x, y);
    if (!withSource || !(blend < 1.0f)) {
        return effect;
    }
    const Float4 source = sourcePixel(x, y);
    const double b = blend;
    return Float4{static_cast<float>(b * effect.x + (1.0 - b) * source.x),
                  static_cast<float>(b * effect.y + (1.0 - b) * source.y),
                  static_cast<float>(b * effect.z + (1.0 - b) * source.z), effect.w};
}

testing::AssertionResult near(const Float4& got, const Float4& expected, int x, int y) {
    constexpr float kTolerance = 1e-6f;
    if (std::fabs(got.x - expected.x) <= kTolerance &&
        std::fabs(got.y - expected.y) <= kTolerance &&
        std::fabs(got.z - expected.z) <= kTolerance &&
        std::fabs(got.w - expected.w) <= kTolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "pixel (" << x << ", " << y << "): got (" << got.x << ", " << got.y << ", " << got.z
           << ", " << got.w << "), expected (" << expected.x << ", " << expected.y << ", "
           << expected.z << ", " << expected.w << ")";
}

SystemParameters paramsWithBlend(float blend) {
    SystemParameters params{};
    params.width = kWidth;
    params.height = kHeight;
    params.blend = blend;
    return params;
}

struct BlendCase {
    const char* name;
    float blend;
    bool withSource;
    Layout outputLayout;
    Layout sourceLayout;
};

void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << c.name;
}

// An initialised manager, an output buffer holding the effect result and a
// source buffer, in the layouts given.
class FinalProcessingFixture : public testing::Test {
  protected:
    FinalProcessingFixture(Layout outputLayout, Layout sourceLayout)
        : output(kWidth, kHeight, outputLayout), source(kWidth, kHeight, sourceLayout) {}

    void SetUp() override {
        ASSERT_TRUE(manager.initializeCUDA(kWidth, kHeight, cpuStream(), output.firstRow(), 1));
        output.fill(effectPixel);
        source.fill(sourcePixel);
    }
    void TearDown() override {
        manager.cleanup();
        EXPECT_TRUE(noLiveObjects());
    }

    bool process(float blend, bool withSource, const Region& written) {
        return manager.applyFinalProcessing(
            cpuStream(), paramsWithBlend(blend), withSource ? source.firstRow() : nullptr,
            output.firstRow(), kWidth, kHeight, source.pitch(), output.pitch(), written);
    }

    LogCapture log;
    RenderBufferManager manager;
    PitchedPixels output;
    PitchedPixels source;
};

class FinalProcessingTest : public FinalProcessingFixture,
                            public testing::WithParamInterface<BlendCase> {
  protected:
    FinalProcessingTest()
        : FinalProcessingFixture(GetParam().outputLayout, GetParam().sourceLayout) {}
};

TEST_P(FinalProcessingTest, BlendsTheColourAndKeepsTheEffectsAlpha) {
    const BlendCase& c = GetParam();
    ASSERT_TRUE(process(c.blend, c.withSource, Region::whole(kWidth, kHeight)));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_TRUE(near(output.at(x, y), expectedPixel(x, y, c.blend, c.withSource), x, y));
            ASSERT_TRUE(near(source.at(x, y), sourcePixel(x, y), x, y)) << "the source changed";
        }
    }
    EXPECT_TRUE(output.guardsIntact());
}

// Only a render window of the output is the plug-in's to write.
TEST_P(FinalProcessingTest, ChangesOnlyTheWrittenRegion) {
    const BlendCase& c = GetParam();
    const Region window{4, 2, 13, 9};
    ASSERT_TRUE(process(c.blend, c.withSource, window));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= window.x && x < window.x + window.width && y >= window.y &&
                                y < window.y + window.height;
            ASSERT_TRUE(near(
                output.at(x, y),
                inside ? expectedPixel(x, y, c.blend, c.withSource) : effectPixel(x, y), x, y));
        }
    }
    EXPECT_TRUE(output.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(
    Blends, FinalProcessingTest,
    testing::Values(BlendCase{"One", 1.0f, true, Layout::Packed, Layout::Packed},
                    BlendCase{"Quarter", 0.25f, true, Layout::Padded, Layout::BottomUp},
                    BlendCase{"Zero", 0.0f, true, Layout::BottomUp, Layout::Packed},
                    BlendCase{"NaN", std::nanf(""), true, Layout::Padded, Layout::Padded},
                    BlendCase{"AboveOne", 2.5f, true, Layout::Packed, Layout::Padded},
                    BlendCase{"HalfWithoutSource", 0.5f, false, Layout::BottomUp, Layout::Packed}),
    [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

class FinalProcessingSourceTest : public FinalProcessingFixture {
  protected:
    FinalProcessingSourceTest() : FinalProcessingFixture(Layout::Packed, Layout::Packed) {}
};

// At blend 1 the source is never read and nothing is made: a source too
// small for the frame does no harm.
TEST_F(FinalProcessingSourceTest, AtBlendOneTheSourceIsNotRead) {
    void* tooSmall = nullptr;
    ASSERT_EQ(cpuBackEnd().malloc(&tooSmall, 16), gpu::kSuccess);
    const int liveBefore = cpuBackEnd().liveObjects().total();
    EXPECT_TRUE(manager.applyFinalProcessing(
        cpuStream(), paramsWithBlend(1.0f), static_cast<const float*>(tooSmall), output.firstRow(),
        kWidth, kHeight, kWidth * 16, output.pitch(), Region::whole(kWidth, kHeight)));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), liveBefore);
    EXPECT_TRUE(near(output.at(3, 3), effectPixel(3, 3), 3, 3));
    EXPECT_EQ(cpuBackEnd().free(tooSmall), gpu::kSuccess);
}

// A failure before final processing was reported by whoever met it; it
// does not fail the blend.
TEST_F(FinalProcessingSourceTest, AnEarlierFailureDoesNotFailTheBlend) {
    gpu::Array none = nullptr;
    ASSERT_EQ(cpuBackEnd().mallocArray(&none, 0, 0, false), gpu::kErrorInvalidValue);
    ASSERT_TRUE(process(0.25f, true, Region::whole(kWidth, kHeight)));
    EXPECT_TRUE(near(output.at(5, 6), expectedPixel(5, 6, 0.25f, true), 5, 6));
}

}  // namespace
