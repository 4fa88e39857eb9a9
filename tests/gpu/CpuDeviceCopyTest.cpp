// Copies of the CPU back-end: between pitched memory of every row layout and
// into and out of regions of arrays, with nothing written beyond what was
// asked; and copies that would leave an array or one of the back-end's
// buffers, which are refused before a byte moves.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "gpu/cpu/CpuDevice.h"
#include "support/CpuDeviceChecks.h"
#include "support/PitchedPixels.h"

namespace {

using gpu::Float4;
using Layout = PitchedPixels::Layout;

// Offsets across a row and the widths of rows are given to the back-end in bytes, so column c of
// an image starts c * kTexelBytes into its row.
constexpr std::size_t kTexelBytes = sizeof(Float4);

// The first two components carry the pixel's own coordinates, so a failure message shows which
// source pixel landed where. For example, pixel (3, 1) is (3, 1, 7, 0.5).
Float4 sourcePixel(int x, int y) {
    return Float4{static_cast<float>(x), static_cast<float>(y), 7.0f, 0.5f};
}

// No sourcePixel has a negative component, so any texel still equal to this value was never
// written.
constexpr Float4 kSentinel{-1.0f, -2.0f, -3.0f, -4.0f};

// The comparison is exact because a copy moves bytes and every value here is exactly
// representable.
bool same(const Float4& a, const Float4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Returning an AssertionResult lets a failure name the coordinate and both values, instead of only
// reporting false.
testing::AssertionResult pixelIs(const Float4& got, const Float4& expected, int x, int y) {
    if (same(got, expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "pixel (" << x << ", " << y << "): got (" << got.x << ", " << got.y << ", " << got.z
           << ", " << got.w << "), expected (" << expected.x << ", " << expected.y << ", "
           << expected.z << ", " << expected.w << ")";
}

// An array's texels, read back through a packed copy.
std::vector<Float4> arrayTexels(gpu::Array array, int width, int height) {
    // The product is formed in size_t so that it cannot overflow int. The copy below is packed,
    // with pitch equal to rowBytes, so texel (x, y) ends up at index y * width + x.
    std::vector<Float4> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kTexelBytes;
    EXPECT_EQ(cpuBackEnd().memcpy2DFromArrayAsync(
                  texels.data(), static_cast<std::ptrdiff_t>(rowBytes), array, 0, 0, rowBytes,
                  static_cast<std::size_t>(height), gpu::CopyKind::DeviceToHost, nullptr),
              gpu::kSuccess);
    return texels;
}

// An array of the given size whose every texel is the sentinel.
gpu::Array sentinelArray(int width, int height) {
    // The checks use EXPECT because gtest's ASSERT macros only work in functions returning void.
    // The last argument false asks for an array not made for surface access.
    gpu::Array array = nullptr;
    EXPECT_EQ(cpuBackEnd().mallocArray(&array, width, height, false), gpu::kSuccess);
    // Writing the sentinel into every texel lets later checks tell written texels from untouched
    // ones.
    const std::vector<Float4> texels(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kSentinel);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kTexelBytes;
    EXPECT_EQ(cpuBackEnd().memcpy2DToArrayAsync(
                  array, 0, 0, texels.data(), static_cast<std::ptrdiff_t>(rowBytes), rowBytes,
                  static_cast<std::size_t>(height), gpu::CopyKind::HostToDevice, nullptr),
              gpu::kSuccess);
    return array;
}

// The parameters are the source layout and the destination layout, and all nine pairs are
// instantiated below. Each side is stepped by its own pitch, so a copy that used one pitch for
// both would show up here.
class PitchedCopyTest : public testing::TestWithParam<std::tuple<Layout, Layout>> {};

TEST_P(PitchedCopyTest, CopiesEveryRowAndOnlyThePixels) {
    const auto [sourceLayout, destinationLayout] = GetParam();
    PitchedPixels source(5, 3, sourceLayout);
    source.fill(sourcePixel);
    PitchedPixels destination(5, 3, destinationLayout);

    ASSERT_EQ(cpuBackEnd().memcpy2DAsync(destination.firstRow(), destination.pitch(),
                                         source.firstRow(), source.pitch(), source.rowBytes(), 3,
                                         gpu::CopyKind::HostToHost, nullptr),
              gpu::kSuccess);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_TRUE(pixelIs(destination.at(x, y), sourcePixel(x, y), x, y));
        }
    }
    // A copy must write rowBytes per row and never the full pitch, so the bytes that PitchedPixels
    // keeps beside the pixels must stay as they were.
    EXPECT_TRUE(destination.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PitchedCopyTest,
    testing::Combine(testing::Values(Layout::Packed, Layout::Padded, Layout::BottomUp),
                     testing::Values(Layout::Packed, Layout::Padded, Layout::BottomUp)));

// A region of 2 x 2 pixels goes into a 5 x 4 array at column 2, row 1, and
// a region of 3 x 2 texels from column 1, row 2 comes back out into the
// same place of a frame: what is outside the regions keeps its value.
class ArrayRegionCopyTest : public testing::TestWithParam<Layout> {
  protected:
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 4;

    // This runs after every test, so a copy that left an extra object alive, or an array that
    // cannot be freed, fails the test.
    void TearDown() override {
        EXPECT_EQ(cpuBackEnd().freeArray(array), gpu::kSuccess);
        EXPECT_TRUE(noLiveObjects());
    }

    // The member initialiser makes a fresh sentinel array for each test, before SetUp runs.
    gpu::Array array = sentinelArray(kWidth, kHeight);
};

TEST_P(ArrayRegionCopyTest, WritesOnlyTheRegionOfTheArray) {
    PitchedPixels source(2, 2, GetParam());
    source.fill(sourcePixel);
    // The x offset is in bytes (column 2) and the y offset is in rows (row 1), so the 2 x 2 region
    // covers columns 2 to 3 and rows 1 to 2.
    ASSERT_EQ(cpuBackEnd().memcpy2DToArrayAsync(array, 2 * kTexelBytes, 1, source.firstRow(),
                                                source.pitch(), source.rowBytes(), 2,
                                                gpu::CopyKind::HostToDevice, nullptr),
              gpu::kSuccess);
    const std::vector<Float4> texels = arrayTexels(array, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 1 && y < 3;
            // Inside the region the source is shifted by the offset. For example, texel (3, 2)
            // must hold sourcePixel(1, 1).
            const Float4 expected = inside ? sourcePixel(x - 2, y - 1) : kSentinel;
            EXPECT_TRUE(pixelIs(texels[static_cast<std::size_t>(y * kWidth + x)], expected, x, y));
        }
    }
}

TEST_P(ArrayRegionCopyTest, ReadsOnlyTheRegionIntoTheFrame) {
    PitchedPixels whole(kWidth, kHeight, Layout::Packed);
    whole.fill(sourcePixel);
    // Each texel of the array now carries its own coordinates, so a region read back into the same
    // place of the frame must show sourcePixel(x, y) there.
    ASSERT_EQ(cpuBackEnd().memcpy2DToArrayAsync(array, 0, 0, whole.firstRow(), whole.pitch(),
                                                whole.rowBytes(), kHeight,
                                                gpu::CopyKind::HostToDevice, nullptr),
              gpu::kSuccess);

    PitchedPixels frame(kWidth, kHeight, GetParam());
    frame.fill([](int, int) { return kSentinel; });
    // The pitch is a byte distance between rows, so the arithmetic is done on bytes. The result is
    // the start of row 2 plus one texel.
    auto* regionStart =
        reinterpret_cast<unsigned char*>(frame.firstRow()) + 2 * frame.pitch() + kTexelBytes;
    // The copy reads 3 texels from column 1, for 2 rows from row 2, which is columns 1 to 3 and
    // rows 2 to 3.
    ASSERT_EQ(cpuBackEnd().memcpy2DFromArrayAsync(regionStart, frame.pitch(), array, kTexelBytes, 2,
                                                  3 * kTexelBytes, 2, gpu::CopyKind::DeviceToHost,
                                                  nullptr),
              gpu::kSuccess);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // With kHeight at 4, y >= 2 already bounds the region to its two rows.
            const bool inside = x >= 1 && x < 4 && y >= 2;
            EXPECT_TRUE(pixelIs(frame.at(x, y), inside ? sourcePixel(x, y) : kSentinel, x, y));
        }
    }
    EXPECT_TRUE(frame.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ArrayRegionCopyTest,
                         testing::Values(Layout::Packed, Layout::Padded, Layout::BottomUp));

// Copies that would reach outside an array, or describe their rows
// wrongly, fail with an invalid value, left as the last error, and change
// nothing.
struct RefusedCopy {
    const char* name;
    // Offset across the array, in bytes.
    std::size_t xOffsetBytes;
    // Offset down the array, in rows.
    std::size_t yOffset;
    std::size_t rowBytes;
    std::size_t rows;
    // Pitch of the host side, in bytes; rows of a 2D copy start this far apart.
    std::ptrdiff_t pitch;
};

void PrintTo(const RefusedCopy& c, std::ostream* out) {
    *out << c.name;
}

class RefusedArrayCopyTest : public testing::TestWithParam<RefusedCopy> {
  protected:
    void TearDown() override {
        EXPECT_EQ(cpuBackEnd().freeArray(array), gpu::kSuccess);
        EXPECT_TRUE(noLiveObjects());
    }

    // A 3 x 2 array whose rows are kRow bytes, so every case below goes wrong on the array side or
    // in its pitch.
    gpu::Array array = sentinelArray(3, 2);
    // The host frame holds 64 texels, far more than any case reads or writes, so the host side is
    // always large enough.
    std::vector<Float4> frame = std::vector<Float4>(64, Float4{9.0f, 9.0f, 9.0f, 9.0f});
};

TEST_P(RefusedArrayCopyTest, IntoTheArray) {
    const RefusedCopy& c = GetParam();
    EXPECT_EQ(
        cpuBackEnd().memcpy2DToArrayAsync(array, c.xOffsetBytes, c.yOffset, frame.data(), c.pitch,
                                          c.rowBytes, c.rows, gpu::CopyKind::HostToDevice, nullptr),
        gpu::kErrorInvalidValue);
    // Reading the last error clears it, so a second read gives success.
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kErrorInvalidValue);
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kSuccess);
    // The refused copy left every texel at the sentinel.
    for (const Float4& texel : arrayTexels(array, 3, 2)) {
        EXPECT_TRUE(same(texel, kSentinel));
    }
}

TEST_P(RefusedArrayCopyTest, OutOfTheArray) {
    const RefusedCopy& c = GetParam();
    EXPECT_EQ(cpuBackEnd().memcpy2DFromArrayAsync(frame.data(), c.pitch, array, c.xOffsetBytes,
                                                  c.yOffset, c.rowBytes, c.rows,
                                                  gpu::CopyKind::DeviceToHost, nullptr),
              gpu::kErrorInvalidValue);
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kErrorInvalidValue);
    // A refused read must write nothing into the frame, so every pixel keeps its 9s.
    for (const Float4& pixel : frame) {
        EXPECT_EQ(pixel.x, 9.0f);
    }
}

// kRow is one full row of the 3-texel-wide array, and kPitch is that row packed.
constexpr std::size_t kRow = 3 * kTexelBytes;
constexpr auto kPitch = static_cast<std::ptrdiff_t>(kRow);

// The cases work out as follows. RowsPastTheRight runs from column 1 for 3 texels and so reaches
// column 4 of 3. OffsetPastTheRight starts at column 4. RowsPastTheBottom covers rows 1 to 2 of an
// array with rows 0 to 1. OffsetPastTheBottom starts at row 3. PitchShorterThanARow places the
// second row 16 bytes before the first one ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArrayCopyTest,
    testing::Values(RefusedCopy{"RowsPastTheRight", kTexelBytes, 0, kRow, 1, kPitch},
                    RefusedCopy{"OffsetPastTheRight", kRow + kTexelBytes, 0, kTexelBytes, 1,
                                kPitch},
                    RefusedCopy{"RowsPastTheBottom", 0, 1, kRow, 2, kPitch},
                    RefusedCopy{"OffsetPastTheBottom", 0, 3, kRow, 1, kPitch},
                    RefusedCopy{"PitchShorterThanARow", 0, 0, kRow, 2, kPitch - 16}),
    [](const testing::TestParamInfo<RefusedCopy>& info) { return std::string(info.param.name); });

TEST(RefusedArrayCopyTest, AnArrayTheBackEndDidNotIssue) {
    gpu::Array array = sentinelArray(2, 2);
    // Once freed, the handle no longer names a live array of the back-end, so the copy below is
    // refused and not carried out.
    ASSERT_EQ(cpuBackEnd().freeArray(array), gpu::kSuccess);
    Float4 pixel{};
    EXPECT_EQ(cpuBackEnd().memcpy2DToArrayAsync(array, 0, 0, &pixel, kTexelBytes, kTexelBytes, 1,
                                                gpu::CopyKind::HostToDevice, nullptr),
              gpu::kErrorInvalidValue);
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kErrorInvalidValue);
}

// The back-end knows the size of its own buffers: a copy running past the
// end of one (or, rows running backwards, before its start) is refused.
TEST(BufferBoundsTest, CopiesStayInsideTheBackEndsBuffers) {
    gpu::cpu::CpuDevice& device = cpuBackEnd();
    constexpr std::size_t kRows = 3;
    void* buffer = nullptr;
    // The buffer is 3 rows of kRow bytes. The 16 source texels are more than the 12 that the
    // largest case reads, so only the buffer side can be out of range.
    ASSERT_EQ(device.malloc(&buffer, kRows * kRow), gpu::kSuccess);
    auto* bytes = static_cast<unsigned char*>(buffer);
    const std::vector<Float4> source(16, Float4{1.0f, 2.0f, 3.0f, 4.0f});

    // This copy is one byte past the end of the buffer.
    EXPECT_EQ(device.memcpyAsync(buffer, source.data(), kRows * kRow + 1,
                                 gpu::CopyKind::HostToDevice, nullptr),
              gpu::kErrorInvalidValue);
    // Four rows at pitch kRow need 4 * kRow bytes, one row more than the buffer has.
    EXPECT_EQ(device.memcpy2DAsync(buffer, kPitch, source.data(), kPitch, kRow, kRows + 1,
                                   gpu::CopyKind::HostToDevice, nullptr),
              gpu::kErrorInvalidValue);
    // A negative pitch runs the rows backwards. Starting at row 1 for 3 rows gives rows 1, 0 and
    // -1, and row -1 lies before the buffer's start.
    EXPECT_EQ(device.memcpy2DAsync(bytes + kRow, -kPitch, source.data(), kPitch, kRow, 3,
                                   gpu::CopyKind::HostToDevice, nullptr),
              gpu::kErrorInvalidValue);
    // The last error is the one from the latest refused call.
    EXPECT_EQ(device.getLastError(), gpu::kErrorInvalidValue);
    // Rows 1 and 2 end exactly at the buffer's last byte.
    EXPECT_EQ(device.memcpy2DAsync(bytes + kRow, kPitch, source.data(), kPitch, kRow, kRows - 1,
                                   gpu::CopyKind::HostToDevice, nullptr),
              gpu::kSuccess);
    // Running backwards from row 2 gives rows 2, 1 and 0, which start exactly at the buffer's
    // first byte.
    EXPECT_EQ(device.memcpy2DAsync(bytes + 2 * kRow, -kPitch, source.data(), kPitch, kRow, kRows,
                                   gpu::CopyKind::HostToDevice, nullptr),
              gpu::kSuccess);
    EXPECT_EQ(device.free(buffer), gpu::kSuccess);
    EXPECT_TRUE(noLiveObjects());
}

}  // namespace
