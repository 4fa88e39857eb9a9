// Texture sampling of the CPU back-end against a reference written here
// from the texture unit's rules (filter fractions in 1.8 fixed point), in
// double precision: every address mode, both filters, at texel centres,
// between them, on texel edges and outside the image; textures over pitched
// memory, whatever their row layout; the filter's weights at chosen
// fractions, texel centres at every size and what infinities reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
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
    // The fractions in 1.8 fixed point, as CUDA's hardware holds them.
    const double a = std::nearbyint((x - i) * 256) / 256;
    const double b = std::nearbyint((y - j) * 256) / 256;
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

constexpr double kTolerance = 1e-4;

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

// A texture over `texels` (rows packed), released with the object.
class HostTexture {
  public:
    HostTexture(const std::vector<Float4>& texels, int width, int height, AddressMode mode) {
        gpu::TextureDesc description;
        description.addressModeX = mode;
        description.addressModeY = mode;
        EXPECT_EQ(cpuBackEnd().createTextureObject(
                      &_texture,
                      gpu::ResourceDesc::ofPitch2D(texels.data(),
                                                   static_cast<std::ptrdiff_t>(width) *
                                                       static_cast<std::ptrdiff_t>(sizeof(Float4)),
                                                   width, height),
                      description),
                  gpu::kSuccess);
    }
    ~HostTexture() { EXPECT_EQ(cpuBackEnd().destroyTextureObject(_texture), gpu::kSuccess); }
    HostTexture(const HostTexture&) = delete;
    HostTexture& operator=(const HostTexture&) = delete;

    gpu::TextureObject get() const { return _texture; }

  private:
    gpu::TextureObject _texture = 0;
};

bool sameBits(const Float4& a, const Float4& b) {
    return std::memcmp(&a, &b, sizeof(Float4)) == 0;
}

// The filter's fractions are rounded to the nearest 256th (1.8 fixed point),
// checked on a 2 x 2 texture whose components read back the fraction of x
// (0 and 256), of y (0 and 256) and their product (0 and 65536): the sample
// gives the fixed-point numerators themselves.
TEST(CpuTextureTest, LinearFilterWeighsByFractionsInEighthsOfABit) {
    const std::vector<Float4> texels = {{0.0f, 0.0f, 0.0f, 1.0f},
                                        {256.0f, 0.0f, 0.0f, 1.0f},
                                        {0.0f, 256.0f, 0.0f, 1.0f},
                                        {256.0f, 256.0f, 65536.0f, 1.0f}};
    const HostTexture texture(texels, 2, 2, AddressMode::Clamp);
    struct Fraction {
        float value;
        float numerator;
    };
    const Fraction fractions[] = {{0.0f, 0.0f},      {0.0019f, 0.0f},      {0.0020f, 1.0f},
                                  {0.25f, 64.0f},    {0.3f, 77.0f},        {0.5f, 128.0f},
                                  {0.7001f, 179.0f}, {0.99f, 253.0f},      {0.998f, 255.0f},
                                  {0.9981f, 256.0f}, {0.99999994f, 256.0f}};
    for (const Fraction& a : fractions) {
        for (const Fraction& b : fractions) {
            // Texel centres are at 0.5 and 1.5 of the 2-texel sides.
            const Float4 got =
                gpu::sampleTexture(texture.get(), (0.5f + a.value) / 2.0f, (0.5f + b.value) / 2.0f);
            EXPECT_EQ(got.x, a.numerator) << a.value << ", " << b.value;
            EXPECT_EQ(got.y, b.numerator) << a.value << ", " << b.value;
            EXPECT_EQ(got.z, a.numerator * b.numerator) << a.value << ", " << b.value;
            EXPECT_EQ(got.w, 1.0f) << a.value << ", " << b.value;
        }
    }
}

// A sample at a texel centre, u = (i + 0.5) / n as kernels compute it,
// returns that texel bit for bit at any size (up to the largest side the
// host takes), across and down, whatever the neighbours hold.
TEST(CpuTextureTest, TexelCentresReadTheirTexelAtAnySize) {
    const float specials[] = {INFINITY, -INFINITY, std::nanf("5"), -0.0f, 3.4e38f, 1e-45f};
    for (const int n : {1, 2, 3, 5, 7, 600, 1000, 1080, 1920, 2160, 3840, 4097, 10001, 16383, 16385,
                        32767, 32768}) {
        std::vector<Float4> texels(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const float value = i % 5 == 0 ? specials[(i / 5) % 6] : (i % 2 == 0 ? 1e6f : 0.1f);
            texels[static_cast<std::size_t>(i)] = Float4{value, -value, 0.5f * value, 1.0f};
        }
        const HostTexture row(texels, n, 1, AddressMode::Clamp);
        const HostTexture column(texels, 1, n, AddressMode::Mirror);
        for (int i = 0; i < n; ++i) {
            const float centre = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            const Float4& texel = texels[static_cast<std::size_t>(i)];
            ASSERT_TRUE(sameBits(gpu::sampleTexture(row.get(), centre, 0.5f), texel))
                << "texel " << i << " of a row of " << n;
            ASSERT_TRUE(sameBits(gpu::sampleTexture(column.get(), 0.5f, centre), texel))
                << "texel " << i << " of a column of " << n;
        }
    }
}

// A 1 x 1 texture is its constant wherever it is sampled, in every address
// mode that repeats it.
TEST(CpuTextureTest, OneTexelTexturesReadTheirConstantEverywhere) {
    const std::vector<Float4> texels = {{0.1f, 1.0f / 3.0f, 0.99999994f, 1e-40f}};
    for (const AddressMode mode : {AddressMode::Clamp, AddressMode::Wrap, AddressMode::Mirror}) {
        const HostTexture texture(texels, 1, 1, mode);
        for (float u = -2.0f; u < 3.0f; u += 0.0137f) {
            for (float v = -2.0f; v < 3.0f; v += 0.0291f) {
                ASSERT_TRUE(sameBits(gpu::sampleTexture(texture.get(), u, v), texels[0]))
                    << static_cast<int>(mode) << " at (" << u << ", " << v << ")";
            }
        }
    }
}

// An infinity or NaN spoils only the samples that weigh it: the samples
// beside it (one texel of weight 0 away) stay finite.
TEST(CpuTextureTest, InfinitiesReachOnlyTheSamplesThatWeighThem) {
    for (const float special : {INFINITY, -INFINITY, std::nanf("")}) {
        const std::vector<Float4> texels = {{1.0f, 1.0f, 1.0f, 1.0f},
                                            {2.0f, 2.0f, 2.0f, 2.0f},
                                            {special, special, special, special},
                                            {4.0f, 4.0f, 4.0f, 4.0f}};
        const HostTexture texture(texels, 4, 1, AddressMode::Clamp);
        // Halfway between texels 0 and 1, and a hair (under 1/512) from
        // texel 1's and texel 3's centres.
        EXPECT_EQ(gpu::sampleTexture(texture.get(), 0.25f, 0.5f).x, 1.5f);
        EXPECT_EQ(gpu::sampleTexture(texture.get(), (1.5f + 0.0019f) / 4.0f, 0.5f).x, 2.0f);
        EXPECT_EQ(gpu::sampleTexture(texture.get(), (3.5f - 0.0019f) / 4.0f, 0.5f).x, 4.0f);
        const float weighed = gpu::sampleTexture(texture.get(), 0.5f, 0.5f).x;
        EXPECT_FALSE(std::isfinite(weighed)) << special;
    }
}

}  // namespace
