// What the framework does around an effect kernel: the working image a
// pass gets, the bounds it checks before the kernel's per-pixel function,
// the value it writes for a kernel that returns one, sampling at pixel
// coordinates, and the arithmetic of Float4.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "gpu/EffectLauncher.h"
#include "support/CpuDeviceChecks.h"

namespace {

using gpu::Float4;

// Bytes in one texel, used for every row pitch here: a row of 20 texels spans 20 * kTexelBytes
// bytes.
constexpr int kTexelBytes = static_cast<int>(sizeof(Float4));

struct WorkingCase {
    int inputs;
    int pipeline;
    int pipelineExecution;
    int processExecution;
    int sourceCount;
    // A case expecting -1 also expects the returned handle to be 0, since the check below compares
    // against c.expected + 1.
    int expected;  // -1: none
};

// Sources are numbered by their handles (index + 1), so the handle tells the
// index taken.
TEST(WorkingImageTest, PicksTheSourceOfTheRunBeforeThisOne) {
    // Traced from the rows: with one input and pipeline 1 on its first process rerun, four sources
    // give index 3, but three sources give none (-1). No sources at all also gives -1.
    const WorkingCase cases[] = {
        // One input: Source 0, effectOutput 1, pipeline p at 2 + p.
        {1, 0, 0, 0, 1, 0},
        {1, 0, 0, 1, 3, 2},
        {1, 1, 0, 1, 4, 3},
        {1, 1, 0, 1, 3, -1},
        {1, 0, 1, 0, 3, 1},
        {1, 0, 1, 0, 1, -1},
        {1, 2, 0, 0, 5, 3},
        {1, 2, 0, 0, 3, 0},
        {1, 0, 0, 0, 0, -1},
        // Two inputs move the framework's sources one on.
        {2, 0, 0, 1, 4, 3},
        {2, 0, 1, 0, 4, 2},
        {2, 1, 0, 0, 4, 3},
    };
    for (const WorkingCase& c : cases) {
        SystemParameters system{};
        system.currentPipeline = c.pipeline;
        system.currentPipelineExecution = c.pipelineExecution;
        system.currentProcessExecution = c.processExecution;
        SourceConnections sources{};
        for (int i = 0; i < c.sourceCount; ++i) {
            // Handles start at 1, so handle 0 never names a source.
            sources.addExternalInput(static_cast<gpu::TextureObject>(i + 1), true, "s", 0, 0, 0, 0);
        }
        // -2 is outside every expected value, so the check fails if workingImage leaves index
        // unset.
        int index = -2;
        const gpu::TextureObject working = gpu::workingImage(system, sources, 0, c.inputs, index);
        EXPECT_EQ(index, c.expected) << "inputs " << c.inputs << ", pipeline " << c.pipeline
                                     << ", runs " << c.pipelineExecution << "/"
                                     << c.processExecution << ", " << c.sourceCount << " sources";
        // The handle must match the index. Index 2 must come with handle 3.
        EXPECT_EQ(working, static_cast<gpu::TextureObject>(c.expected + 1));

        // The previous pass's result comes first.
        EXPECT_EQ(gpu::workingImage(system, sources, 99, c.inputs, index), 99u);
        EXPECT_EQ(index, -1);
    }
}

TEST(Float4Test, ArithmeticPerComponent) {
    const Float4 a{1.0f, 2.0f, 3.0f, 4.0f};
    const Float4 b{0.5f, -2.0f, 7.0f, 0.0f};
    // Exact equality holds because every operand and result below is exactly representable as a
    // float: halves, quarters and small integers.
    const auto same = [](const Float4& x, const Float4& y) {
        return x.x == y.x && x.y == y.y && x.z == y.z && x.w == y.w;
    };
    EXPECT_TRUE(same(a + b, Float4{1.5f, 0.0f, 10.0f, 4.0f}));
    EXPECT_TRUE(same(a - b, Float4{0.5f, 4.0f, -4.0f, 4.0f}));
    EXPECT_TRUE(same(a * 2.0f, Float4{2.0f, 4.0f, 6.0f, 8.0f}));
    EXPECT_TRUE(same(0.5f * a, Float4{0.5f, 1.0f, 1.5f, 2.0f}));
    EXPECT_TRUE(same(a / 4.0f, Float4{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(same(gpu::lerp(a, b, 0.0f), a));
    EXPECT_TRUE(same(gpu::mix(a, b, 1.0f), b));
    // Halfway: x is (1 + 0.5) / 2 = 0.75 and z is (3 + 7) / 2 = 5.
    EXPECT_TRUE(same(gpu::lerp(a, b, 0.5f), Float4{0.75f, 0.0f, 5.0f, 2.0f}));
    Float4 sum = a;
    sum += b;
    sum -= a;
    sum *= 2.0f;
    // a + b - a leaves b, doubled, so the compound operators must agree with the binary ones.
    EXPECT_TRUE(same(sum, b * 2.0f));
}

// Returns the working image at this pixel, sampled at pixel coordinates,
// with the pixel's place in alpha.
struct CopyWithPlace {
    // Alpha carries the row-major index of the pixel. In the 20-wide frame, pixel (3, 2) gets 3 +
    // 2 * 20 = 43.
    GPU_HOST_DEVICE static Float4 pixel(const gpu::PixelContext& c) {
        const Float4 texel =
            c.samplePixel(c.working, static_cast<float>(c.x), static_cast<float>(c.y));
        return Float4{texel.x, texel.y, texel.z, static_cast<float>(c.y * c.width() + c.x)};
    }
};

// Written the old way, without a bounds check of its own.
struct UncheckedWrite {
    // This writes to whatever (x, y) it is given. The test that launches it expects every output
    // pixel to be written and no launch error, so the framework must keep calls inside the
    // surface.
    static void pixel(int x, int y, const SystemParameters&, const PipelineParameters&,
                      gpu::TextureObject, const SourceConnections&, gpu::SurfaceObject output,
                      const AnimatedParameters&, const BundledResources&) {
        gpu::writePixel(Float4{1.0f, 1.0f, 1.0f, 1.0f}, output, x, y);
    }
};

// A 20 x 18 frame: the grid of 16 x 16 blocks runs past it on both sides.
class EffectLaunchTest : public testing::Test {
  protected:
    // 20 columns need two 16-wide blocks (32 columns, 12 over); 18 rows need two 16-high blocks
    // (32 rows, 14 over).
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 18;

    // Each source texel holds its own x and y, so a sampled value shows which pixel was read. Rows
    // are packed, and the pitch below matches.
    void SetUp() override {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                source.push_back(Float4{static_cast<float>(x), static_cast<float>(y), 0.5f, 1.0f});
            }
        }
        ASSERT_EQ(
            cpuBackEnd().createTextureObject(
                &texture,
                gpu::ResourceDesc::ofPitch2D(source.data(), kWidth * kTexelBytes, kWidth, kHeight),
                gpu::TextureDesc{}),
            gpu::kSuccess);
        ASSERT_EQ(cpuBackEnd().mallocArray(&array, kWidth, kHeight, true), gpu::kSuccess);
        // The kernel writes through the surface, and the test reads back the array beneath it.
        ASSERT_EQ(cpuBackEnd().createSurfaceObject(&surface, gpu::ResourceDesc::ofArray(array)),
                  gpu::kSuccess);
        system.width = kWidth;
        system.height = kHeight;
        sources.addExternalInput(texture, true, "Source", 0, 0, 0, 0);
    }
    // Objects are destroyed in reverse order of creation, the surface before its array.
    // noLiveObjects then shows that nothing created here leaked.
    void TearDown() override {
        EXPECT_EQ(cpuBackEnd().destroySurfaceObject(surface), gpu::kSuccess);
        EXPECT_EQ(cpuBackEnd().freeArray(array), gpu::kSuccess);
        EXPECT_EQ(cpuBackEnd().destroyTextureObject(texture), gpu::kSuccess);
        EXPECT_TRUE(noLiveObjects());
    }

    template <class Kernel>
    std::vector<Float4> launch() {
        // Runs the kernel over the frame, checks the last error, then copies the whole surface
        // back as a packed row-major frame.
        gpu::launchEffectKernel<Kernel>("test", 1, cpuStream(), system, PipelineParameters{},
                                        sources, AnimatedParameters{}, BundledResources{}, 0,
                                        surface);
        EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kSuccess);
        std::vector<Float4> read(kWidth * kHeight);
        EXPECT_EQ(cpuBackEnd().memcpy2DFromArrayAsync(read.data(), kWidth * kTexelBytes, array, 0,
                                                      0, kWidth * kTexelBytes, kHeight,
                                                      gpu::CopyKind::DeviceToHost, nullptr),
                  gpu::kSuccess);
        return read;
    }

    std::vector<Float4> source;
    gpu::TextureObject texture = 0;
    gpu::Array array = nullptr;
    gpu::SurfaceObject surface = 0;
    SystemParameters system{};
    SourceConnections sources{};
};

// Colour proves the right source texel was sampled; alpha proves each pixel got its own call.
TEST_F(EffectLaunchTest, WritesWhatTheKernelReturnsAtEveryPixelOfTheFrame) {
    const std::vector<Float4> read = launch<CopyWithPlace>();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Float4& texel = read[static_cast<std::size_t>(y * kWidth + x)];
            EXPECT_EQ(texel.x, static_cast<float>(x));
            EXPECT_EQ(texel.y, static_cast<float>(y));
            EXPECT_EQ(texel.w, static_cast<float>(y * kWidth + x));
        }
    }
}

TEST_F(EffectLaunchTest, WritesOutsideTheOutputSurfaceFaultTheLaunch) {
    // A frame wider and taller than the surface: its pixels are written, the
    // others fault, as on the GPU.
    system.width = kWidth + 3;
    // The frame is now 23 x 19 against a 20 x 18 surface.
    system.height = kHeight + 1;
    gpu::launchEffectKernel<CopyWithPlace>("test", 1, cpuStream(), system, PipelineParameters{},
                                           sources, AnimatedParameters{}, BundledResources{}, 0,
                                           surface);
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kErrorIllegalAddress);
    std::vector<Float4> read(kWidth * kHeight);
    ASSERT_EQ(cpuBackEnd().memcpy2DFromArrayAsync(read.data(), kWidth * kTexelBytes, array, 0, 0,
                                                  kWidth * kTexelBytes, kHeight,
                                                  gpu::CopyKind::DeviceToHost, nullptr),
              gpu::kSuccess);
    // The last surface pixel (19, 17) was still written, and its alpha uses the frame width: 17 *
    // 23 + 19 = 410.
    EXPECT_EQ(read.back().w, static_cast<float>((kHeight - 1) * system.width + kWidth - 1));
}

TEST_F(EffectLaunchTest, KernelsWrittenTheOldWayNeedNoBoundsCheck) {
    const std::vector<Float4> read = launch<UncheckedWrite>();
    // White in every texel shows that all 20 x 18 pixels were written, while the absent error
    // shows no call fell outside them.
    for (const Float4& texel : read) {
        EXPECT_EQ(texel.x, 1.0f);
    }
}

}  // namespace
