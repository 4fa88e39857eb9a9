// Texture sampling of the CPU back-end against a reference written here
// from the texture unit's rules, in double precision: every address mode,
// both filters, at texel centres, between them, on texel edges and outside
// the image; and textures over pitched memory, whatever their row layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gpu/DeviceApi.h"
#include "gpu/cpu/CpuDevice.h"
#include "support/CpuDeviceChecks.h"
#include "support/PitchedPixels.h"

namespace {

using gpu::AddressMode;
using gpu::FilterMode;
using gpu::Float4;
using Rgba = std::array<double, 4>;

// Powers of two, so that every coordinate below is exact in float.
constexpr int kWidth = 4;
constexpr int kHeight = 2;

// Each component of a texel says where it lies.
Float4 texelAt(int x, int y) {
    const float base = static_cast<float>(x + 10 * y);
    return Float4{base, 100.0f + base, 200.0f + base, 1.0f + static_cast<float>(y)};
}

std::vector<Float4> packedTexels() {
    std::vector<Float4> texels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            texels.push_back(texelAt(x, y));
        }
    }
    return texels;
}

// The reference. A normalised coordinate u is first brought into the image
// by the address mode (none: outside under border addressing), then names
// the texel covering it; 1 itself belongs to the last texel.
std::optional<double> addressed(double u, AddressMode mode) {
    if (u >= 0.0 && u < 1.0) {
        return u;
    }
    const double whole = std::floor(u);
    const double fraction = u - whole;
    switch (mode) {
        case AddressMode::Clamp:
            return u < 0.0 ? 0.0 : 1.0;
        case AddressMode::Wrap:
            return fraction;
        case AddressMode::Mirror:
            // Every other copy of the image runs backwards.
            return std::fmod(std::fabs(whole), 2.0) == 0.0 ? fraction : 1.0 - fraction;
        case AddressMode::Border:
            return std::nullopt;
    }
    return std::nullopt;
}

int coveringTexel(double u, int n) {
    return std::min(static_cast<int>(std::floor(u * n)), n - 1);
}

Rgba rgba(const Float4& texel) {
    return Rgba{texel.x, texel.y, texel.z, texel.w};
}

struct SamplingCase {
    const char* name;
    AddressMode modeX;
    AddressMode modeY;
    FilterMode filter;
};

void PrintTo(const SamplingCase& c, std::ostream* out) {
    *out << c.name;
}

// Texel (i, j) of the infinite plane the modes make: the texel whose
// centre the addressed centre of (i, j) falls in.
Rgba referenceTexel(int i, int j, const SamplingCase& c) {
    const std::optional<double> u = addressed((i + 0.5) / kWidth, c.modeX);
    const std::optional<double> v = addressed((j + 0.5) / kHeight, c.modeY);
    if (!u || !v) {
        return Rgba{0.0, 0.0, 0.0, 0.0};
    }
    return rgba(texelAt(coveringTexel(*u, kWidth), coveringTexel(*v, kHeight)));
}

Rgba referenceSample(double u, double v, const SamplingCase& c) {
    if (c.filter == FilterMode::Point) {
        const std::optional<double> x = addressed(u, c.modeX);
        const std::optional<double> y = addressed(v, c.modeY);
        if (!x || !y) {
            return Rgba{0.0, 0.0, 0.0, 0.0};
        }
        return rgba(texelAt(coveringTexel(*x, kWidth), coveringTexel(*y, kHeight)));
    }
    // Bilinear: the four texels whose centres surround the point.
    const double x = u * kWidth - 0.5;
    const double y = v * kHeight - 0.5;
    const int i = static_cast<int>(std::floor(x));
    const int j = static_cast<int>(std::floor(y));
    const double a = x - i;
    const double b = y - j;
    const Rgba t00 = referenceTexel(i, j, c);
    const Rgba t10 = referenceTexel(i + 1, j, c);
    const Rgba t01 = referenceTexel(i, j + 1, c);
    const Rgba t11 = referenceTexel(i + 1, j + 1, c);
    Rgba result{};
    for (std::size_t k = 0; k < result.size(); ++k) {
        result[k] = (1 - a) * (1 - b) * t00[k] + a * (1 - b) * t10[k] + (1 - a) * b * t01[k] +
                    a * b * t11[k];
    }
    return result;
}

// Sample points, each axis a list of normalised coordinates; the first
// three avoid texel edges outside the image, where mirroring has no
// single answer.
struct SampleRegion {
    const char* name;
    std::vector<double> us;
    std::vector<double> vs;
};

const SampleRegion kRegions[] = {
    {"Centres", {0.125, 0.375, 0.625, 0.875}, {0.25, 0.75}},
    {"Between", {0.0625, 0.3125, 0.59375, 0.96875}, {0.125, 0.40625, 0.96875}},
    {"Edges", {0.0, 0.25, 0.5, 0.75, 1.0}, {0.0, 0.5, 1.0}},
    {"Outside",
     {-2.3125, -1.0625, -0.15625, 0.40625, 1.09375, 1.40625, 2.71875},
     {-1.15625, -0.3125, 0.34375, 1.1875, 2.59375}},
};

constexpr double kTolerance = 1e-3;

testing::AssertionResult samplesMatch(gpu::TextureObject texture, const SampleRegion& region,
                                      const SamplingCase& c) {
    for (const double u : region.us) {
        for (const double v : region.vs) {
            const Rgba expected = referenceSample(u, v, c);
            const Rgba got =
                rgba(gpu::sampleTexture(texture, static_cast<float>(u), static_cast<float>(v)));
            for (std::size_t k = 0; k < expected.size(); ++k) {
                if (!(std::fabs(expected[k] - got[k]) <= kTolerance)) {
                    return testing::AssertionFailure()
                           << region.name << " (" << u << ", " << v << ") component " << k
                           << ": expected " << expected[k] << ", got " << got[k];
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

class CpuTextureSamplingTest : public testing::TestWithParam<SamplingCase> {
  protected:
    void SetUp() override {
        gpu::cpu::CpuDevice& device = cpuBackEnd();
        ASSERT_EQ(device.mallocArray(&array, kWidth, kHeight, false), gpu::kSuccess);
        const std::vector<Float4> texels = packedTexels();
        const std::size_t rowBytes = kWidth * sizeof(Float4);
        ASSERT_EQ(device.memcpy2DToArrayAsync(array, 0, 0, texels.data(),
                                              static_cast<std::ptrdiff_t>(rowBytes), rowBytes,
                                              kHeight, gpu::CopyKind::HostToDevice, nullptr),
                  gpu::kSuccess);
        gpu::TextureDesc description;
        description.addressModeX = GetParam().modeX;
        description.addressModeY = GetParam().modeY;
        description.filterMode = GetParam().filter;
        ASSERT_EQ(
            device.createTextureObject(&texture, gpu::ResourceDesc::ofArray(array), description),
            gpu::kSuccess);
    }
    void TearDown() override {
        gpu::cpu::CpuDevice& device = cpuBackEnd();
        EXPECT_EQ(device.destroyTextureObject(texture), gpu::kSuccess);
        EXPECT_EQ(device.freeArray(array), gpu::kSuccess);
        EXPECT_TRUE(noLiveObjects());
    }

    gpu::Array array = nullptr;
    gpu::TextureObject texture = 0;
};

TEST_P(CpuTextureSamplingTest, MatchesTheReferenceEverywhere) {
    for (const SampleRegion& region : kRegions) {
        EXPECT_TRUE(samplesMatch(texture, region, GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CpuTextureSamplingTest,
    testing::Values(
        SamplingCase{"ClampPoint", AddressMode::Clamp, AddressMode::Clamp, FilterMode::Point},
        SamplingCase{"ClampLinear", AddressMode::Clamp, AddressMode::Clamp, FilterMode::Linear},
        SamplingCase{"WrapPoint", AddressMode::Wrap, AddressMode::Wrap, FilterMode::Point},
        SamplingCase{"WrapLinear", AddressMode::Wrap, AddressMode::Wrap, FilterMode::Linear},
        SamplingCase{"MirrorPoint", AddressMode::Mirror, AddressMode::Mirror, FilterMode::Point},
        SamplingCase{"MirrorLinear", AddressMode::Mirror, AddressMode::Mirror, FilterMode::Linear},
        SamplingCase{"BorderPoint", AddressMode::Border, AddressMode::Border, FilterMode::Point},
        SamplingCase{"BorderLinear", AddressMode::Border, AddressMode::Border, FilterMode::Linear},
        // Each axis keeps its own mode.
        SamplingCase{"WrapXMirrorY", AddressMode::Wrap, AddressMode::Mirror, FilterMode::Linear},
        SamplingCase{"BorderXClampY", AddressMode::Border, AddressMode::Clamp, FilterMode::Point}),
    [](const testing::TestParamInfo<SamplingCase>& info) { return std::string(info.param.name); });

// A texture over pitched memory reads each row from its own start and
// never the bytes after a row's pixels.
struct PitchCase {
    const char* name;
    PitchedPixels::Layout layout;
    std::size_t padBytes;
};

void PrintTo(const PitchCase& c, std::ostream* out) {
    *out << c.name;
}

class PitchedTextureTest : public testing::TestWithParam<PitchCase> {};

TEST_P(PitchedTextureTest, SamplesLikeAPackedImage) {
    PitchedPixels pixels(kWidth, kHeight, GetParam().layout, GetParam().padBytes);
    pixels.fill(texelAt);
    gpu::cpu::CpuDevice& device = cpuBackEnd();
    gpu::TextureObject texture = 0;
    ASSERT_EQ(device.createTextureObject(
                  &texture,
                  gpu::ResourceDesc::ofPitch2D(pixels.firstRow(), pixels.pitch(), kWidth, kHeight),
                  gpu::TextureDesc()),
              gpu::kSuccess);
    const SamplingCase clampLinear{"ClampLinear", AddressMode::Clamp, AddressMode::Clamp,
                                   FilterMode::Linear};
    for (const SampleRegion& region : kRegions) {
        EXPECT_TRUE(samplesMatch(texture, region, clampLinear));
    }
    EXPECT_EQ(device.destroyTextureObject(texture), gpu::kSuccess);
    EXPECT_TRUE(noLiveObjects());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PitchedTextureTest,
    testing::Values(PitchCase{"Packed", PitchedPixels::Layout::Packed, 0},
                    PitchCase{"Padded", PitchedPixels::Layout::Padded, 48},
                    PitchCase{"UnalignedRows", PitchedPixels::Layout::Padded, 4},
                    PitchCase{"BottomUp", PitchedPixels::Layout::BottomUp, 0},
                    PitchCase{"BottomUpPadded", PitchedPixels::Layout::BottomUp, 32}),
    [](const testing::TestParamInfo<PitchCase>& info) { return std::string(info.param.name); });

TEST(CpuTextureTest, NoTextureReadsTransparentBlack) {
    const Float4 texel = gpu::sampleTexture(0, 0.5f, 0.5f);
    EXPECT_EQ(texel.x, 0.0f);
    EXPECT_EQ(texel.y, 0.0f);
    EXPECT_EQ(texel.z, 0.0f);
    EXPECT_EQ(texel.w, 0.0f);
}

}  // namespace
