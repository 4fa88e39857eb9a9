// Kernels written once, launched on the CPU back-end: the grid of 16 x 16
// blocks covers the frame and runs every thread once; surface accesses
// outside their array fault the launch, as CUDA's trapping mode does, and
// touch nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gpu/DeviceApi.h"
#include "gpu/KernelLaunch.h"
#include "gpu/cpu/CpuDevice.h"
#include "support/CpuDeviceChecks.h"

namespace {

using gpu::Float4;

// Bytes in one Float4 texel; surface x coordinates are given in bytes, so column x is addressed as
// x * kTexelBytes.
constexpr int kTexelBytes = static_cast<int>(sizeof(Float4));

// Counts the calls of every thread of the grid, in bounds or not.
struct CountThreads {
    // There is no bounds check, so every thread of the grid counts itself, including threads past
    // the frame in a partial block. The counters are laid out row-major over the padded grid
    // width, and relaxed order is enough because the totals are read only after the launch
    // returns.
    static void pixel(int x, int y, std::atomic<int>* counts, int gridWidth) {
        counts[y * gridWidth + x].fetch_add(1, std::memory_order_relaxed);
    }
};

// Holds a frame size and the block counts gridFor is expected to give for it.
struct GridCase {
    int width;
    int height;
    int blocksX;
    int blocksY;
};

void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class LaunchGridTest : public testing::TestWithParam<GridCase> {};

TEST_P(LaunchGridTest, RunsEveryThreadOfTheGridOnce) {
    const GridCase& c = GetParam();
    // The grid rounds the frame up to whole blocks, so gridWidth and threads count the padding
    // too. For example, 33 x 47 gives 3 x 3 blocks, which is 48 x 48 = 2304 counters.
    const gpu::LaunchGrid grid = gpu::gridFor(c.width, c.height);
    EXPECT_EQ(grid.blocksX, c.blocksX);
    EXPECT_EQ(grid.blocksY, c.blocksY);
    const int gridWidth = c.blocksX * gpu::kBlockSize;
    const int threads = gridWidth * c.blocksY * gpu::kBlockSize;
    // The array form of make_unique value-initialises each atomic, so every counter starts at
    // zero.
    const auto counts = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(threads));
    gpu::launchKernel<CountThreads>(cpuStream(), grid, counts.get(), gridWidth);
    int wrong = 0;
    for (int i = 0; i < threads; ++i) {
        // A counter at 0 is a thread that never ran, and one at 2 or more is a thread that ran
        // twice; both count as wrong.
        wrong += counts[static_cast<std::size_t>(i)].load() == 1 ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0) << "threads not run exactly once";
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kSuccess);
}

// The cases sit on block edges: 16 fills one block, 17 spills one column into a second block, and
// 1000 needs 63 blocks, leaving 8 spare columns.
INSTANTIATE_TEST_SUITE_P(Sizes, LaunchGridTest,
                         testing::Values(GridCase{1, 1, 1, 1}, GridCase{16, 16, 1, 1},
                                         GridCase{17, 1, 2, 1}, GridCase{1000, 3, 63, 1},
                                         GridCase{33, 47, 3, 3}, GridCase{5, 100, 1, 7}));

TEST(LaunchGridTest, AnEmptyGridRunsNothing) {
    std::atomic<int> count{0};
    // With a gridWidth of 0, any thread that ran would bump the single counter, so a count of 0
    // proves no thread ran.
    gpu::launchKernel<CountThreads>(cpuStream(), gpu::gridFor(0, 8), &count, 0);
    EXPECT_EQ(count.load(), 0);
}

// Each pixel of the frame writes its coordinates to its place moved by an
// offset.
struct ShiftedWrite {
    // Threads outside the frame return before writing, so only the frame's pixels write. A z of 1
    // marks a texel as written, against the zero fill of 0.
    static void pixel(int x, int y, gpu::SurfaceObject surface, int dx, int dy, int width,
                      int height) {
        if (x >= width || y >= height) {
            return;
        }
        const Float4 value{static_cast<float>(x), static_cast<float>(y), 1.0f, 1.0f};
        gpu::writeSurface(value, surface, (x + dx) * kTexelBytes, y + dy);
    }
};

struct SurfaceCase {
    const char* name;
    int dx;
    int dy;
};

void PrintTo(const SurfaceCase& c, std::ostream* out) {
    *out << c.name;
}

// A 20 x 18 surface array of zeros.
class SurfaceArrayTest : public testing::Test {
  protected:
    // At 20 x 18 the array is no multiple of 16 in either direction, so the grid has 2 x 2 blocks
    // with idle threads in the partial ones.
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 18;

    // The array is zero-filled through a packed copy whose pitch equals the row bytes, so any
    // texel no kernel writes reads back with z = 0. The surface is created over the array only
    // after that fill.
    void SetUp() override {
        ASSERT_EQ(cpuBackEnd().mallocArray(&array, kWidth, kHeight, true), gpu::kSuccess);
        const std::vector<Float4> zeros(kWidth * kHeight, Float4{0.0f, 0.0f, 0.0f, 0.0f});
        ASSERT_EQ(cpuBackEnd().memcpy2DToArrayAsync(array, 0, 0, zeros.data(), kWidth * kTexelBytes,
                                                    kWidth * kTexelBytes, kHeight,
                                                    gpu::CopyKind::HostToDevice, nullptr),
                  gpu::kSuccess);
        ASSERT_EQ(cpuBackEnd().createSurfaceObject(&surface, gpu::ResourceDesc::ofArray(array)), gpu::kSuccess);
    }
    // Objects are released in the reverse order of creation, and noLiveObjects then confirms that
    // nothing outlived the test.
    void TearDown() override {
        EXPECT_EQ(cpuBackEnd().destroySurfaceObject(surface), gpu::kSuccess);
        EXPECT_EQ(cpuBackEnd().freeArray(array), gpu::kSuccess);
        EXPECT_TRUE(noLiveObjects());
    }

    // Copies the whole array back into a row-major host vector with a packed pitch, so texel (x,
    // y) sits at index y * kWidth + x.
    std::vector<Float4> texels() const {
        std::vector<Float4> read(kWidth * kHeight);
        EXPECT_EQ(cpuBackEnd().memcpy2DFromArrayAsync(read.data(), kWidth * kTexelBytes, array, 0,
                                                      0, kWidth * kTexelBytes, kHeight,
                                                      gpu::CopyKind::DeviceToHost, nullptr),
                  gpu::kSuccess);
        return read;
    }

    gpu::Array array = nullptr;
    gpu::SurfaceObject surface = 0;
};

class SurfaceBoundsTest : public SurfaceArrayTest,
                          public testing::WithParamInterface<SurfaceCase> {};

// Every write inside the array lands where it was aimed; one outside makes
// the launch fail with an illegal address and writes nothing anywhere.
TEST_P(SurfaceBoundsTest, WritesInsideLandAndWritesOutsideFaultTheLaunch) {
    const SurfaceCase& c = GetParam();
    gpu::launchKernel<ShiftedWrite>(cpuStream(), gpu::gridFor(kWidth, kHeight), surface, c.dx, c.dy,
                                    kWidth, kHeight);
    // The grid covers the whole array, so any nonzero offset sends at least one pixel's write
    // outside it.
    const bool leaves = c.dx != 0 || c.dy != 0;
    EXPECT_EQ(cpuBackEnd().getLastError(), leaves ? gpu::kErrorIllegalAddress : gpu::kSuccess);
    // The first call returns the launch's error, and this second call must see success, so reading
    // the error clears it.
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kSuccess);

    const std::vector<Float4> read = texels();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Destination (x, y) should hold the pixel from (x - dx, y - dy) when that source lies
            // in the frame, and zeros otherwise. For example, with dx = 1, column 0 stays zero and
            // column 19 holds pixel 18. Pixel 19's write aimed at column 20 lands nowhere, while
            // the in-bounds writes of the same faulting launch still land.
            const int fromX = x - c.dx;
            const int fromY = y - c.dy;
            const bool written = fromX >= 0 && fromX < kWidth && fromY >= 0 && fromY < kHeight;
            const Float4& texel = read[static_cast<std::size_t>(y * kWidth + x)];
            EXPECT_EQ(texel.z, written ? 1.0f : 0.0f) << "at " << x << ", " << y;
            if (written) {
                EXPECT_EQ(texel.x, static_cast<float>(fromX));
                EXPECT_EQ(texel.y, static_cast<float>(fromY));
            }
        }
    }

    // The fault belonged to that launch only.
    gpu::launchKernel<ShiftedWrite>(cpuStream(), gpu::gridFor(kWidth, kHeight), surface, 0, 0,
                                    kWidth, kHeight);
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kSuccess);
}

// The names generator uses each case's name as the test suffix, so the names must stay plain
// identifiers. Each offset crosses one edge, and Diagonal crosses two.
INSTANTIATE_TEST_SUITE_P(
    Offsets, SurfaceBoundsTest,
    testing::Values(SurfaceCase{"Inside", 0, 0}, SurfaceCase{"PastTheRight", 1, 0},
                    SurfaceCase{"BeforeTheLeft", -3, 0}, SurfaceCase{"PastTheBottom", 0, 2},
                    SurfaceCase{"AboveTheTop", 0, -1}, SurfaceCase{"Diagonal", 5, 7}),
    [](const testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.name); });

// A read outside the array, or at a byte column between texels, faults the
// launch and reads transparent black.
struct ReadAt {
    static void pixel(int x, int y, gpu::SurfaceObject surface, int xBytes, int row, Float4* out) {
        // The launch still has a full block of threads, so only thread (0, 0) reads, giving
        // exactly one read per launch.
        if (x == 0 && y == 0) {
            *out = gpu::readSurface(surface, xBytes, row);
        }
    }
};

TEST_F(SurfaceArrayTest, ReadsOutsideOrBetweenTexelsFault) {
    // Writing with no offset first leaves texel (x, y) holding (x, y, 1, 1), so a read of column 3
    // expects x = 3 and w = 1.
    gpu::launchKernel<ShiftedWrite>(cpuStream(), gpu::gridFor(kWidth, kHeight), surface, 0, 0,
                                    kWidth, kHeight);
    struct Read {
        int xBytes;
        int row;
        bool inside;
    };
    // One read is inside, three fall just past the right, left and bottom edges, and the last adds
    // 4 bytes to column 3, landing inside a texel rather than at its start.
    const Read reads[] = {{3 * kTexelBytes, 2, true},
                          {kWidth * kTexelBytes, 0, false},
                          {-kTexelBytes, 0, false},
                          {0, kHeight, false},
                          {3 * kTexelBytes + 4, 2, false}};
    for (const Read& read : reads) {
        // The -1 sentinel shows that even a faulting read stores its result, which must be
        // transparent black.
        Float4 value{-1.0f, -1.0f, -1.0f, -1.0f};
        gpu::launchKernel<ReadAt>(cpuStream(), gpu::gridFor(1, 1), surface, read.xBytes, read.row,
                                  &value);
        EXPECT_EQ(cpuBackEnd().getLastError(),
                  read.inside ? gpu::kSuccess : gpu::kErrorIllegalAddress)
            << read.xBytes << ", " << read.row;
        EXPECT_EQ(value.x, read.inside ? 3.0f : 0.0f);
        EXPECT_EQ(value.w, read.inside ? 1.0f : 0.0f);
    }
}

// Handle 0 stands for no surface: nothing is written and nothing faults.
TEST(SurfaceTest, NoSurfaceWritesNothing) {
    // On a 4 x 4 frame an offset of 9 would put every write outside any array, yet handle 0 must
    // raise no error.
    gpu::launchKernel<ShiftedWrite>(cpuStream(), gpu::gridFor(4, 4), gpu::SurfaceObject{0}, 9, 9, 4,
                                    4);
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kSuccess);
}

}  // namespace
