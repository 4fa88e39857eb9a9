// The effect instance's input textures and default textures on the CPU
// back-end: host memory is its memory, so pixels are read in place (an array
// copy only stands in when that fails); entries are refreshed, remade for a
// new pointer or size and released; the defaults stand in for unconnected
// inputs; and whichever creation fails, nothing is left behind and the next
// call succeeds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ProbeInstance.h"
#include "gpu/DeviceApi.h"
#include "support/CpuDeviceChecks.h"
#include "support/PitchedPixels.h"

namespace {

using gpu::Float4;
using Layout = PitchedPixels::Layout;

Float4 firstPicture(int x, int y) {
    return Float4{static_cast<float>(x), static_cast<float>(y), 0.25f, 1.0f};
}

Float4 secondPicture(int x, int y) {
    return Float4{10.0f + static_cast<float>(y), static_cast<float>(x), 0.75f, 0.5f};
}

bool same(const Float4& a, const Float4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Whether the texture shows `picture` at every texel centre of a frame of
// the given size.
template <class Picture>
testing::AssertionResult shows(gpu::TextureObject texture, int width, int height, Picture picture) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Float4 got = gpu::sampleTexture(texture, (x + 0.5f) / width, (y + 0.5f) / height);
            if (!same(got, picture(x, y))) {
                return testing::AssertionFailure()
                       << "texel (" << x << ", " << y << ") reads (" << got.x << ", " << got.y
                       << ", " << got.z << ", " << got.w << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

// Pixels in one of the CPU back-end's buffers: what a host's device
// memory is to the CUDA back-end.
class BackEndPixels {
  public:
    BackEndPixels(int width, int height, std::size_t padBytes)
        : _width(width), _height(height), _pitch(width * sizeof(Float4) + padBytes) {
        cpuBackEnd().malloc(&_memory, _pitch * static_cast<std::size_t>(height));
    }
    ~BackEndPixels() { cpuBackEnd().free(_memory); }
    BackEndPixels(const BackEndPixels&) = delete;
    BackEndPixels& operator=(const BackEndPixels&) = delete;

    const float* pixels() const { return static_cast<const float*>(_memory); }
    int pitch() const { return static_cast<int>(_pitch); }
    template <class Picture>
    void fill(Picture picture) {
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                const Float4 pixel = picture(x, y);
                std::memcpy(static_cast<unsigned char*>(_memory) + y * _pitch + x * sizeof(Float4),
                            &pixel, sizeof(pixel));
            }
        }
    }

  private:
    int _width;
    int _height;
    std::size_t _pitch;
    void* _memory = nullptr;
};

class GenericEffectTexturesTest : public ProbeInstanceTest {
  protected:
    void TearDown() override {
        effect.cleanupTextures();
        EXPECT_TRUE(noLiveObjects());
    }

    gpu::TextureObject textureOf(const std::string& name) {
        const std::optional<GenericEffect::TextureCache> entry = effect.textureCacheEntry(name);
        return entry ? entry->texture : 0;
    }
};

class HostPixelsTest : public GenericEffectTexturesTest,
                       public testing::WithParamInterface<Layout> {};

// Host memory, in any row layout, is read where it lies: the texture shows
// what the host's buffer holds now, and refreshing it for the same buffer
// makes nothing.
TEST_P(HostPixelsTest, AreReadInPlace) {
    PitchedPixels image(5, 3, GetParam());
    image.fill(firstPicture);
    const int pitch = static_cast<int>(image.pitch());
    ASSERT_TRUE(effect.createTexture("Background", 5, 3, image.firstRow(), pitch));
    const std::optional<GenericEffect::TextureCache> entry = effect.textureCacheEntry("Background");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->array, nullptr);
    EXPECT_TRUE(entry->isZeroCopy);
    EXPECT_EQ(entry->platform, "cuda");
    EXPECT_EQ(entry->sourcePointer, image.firstRow());
    EXPECT_EQ(entry->width, 5);
    EXPECT_EQ(entry->height, 3);
    EXPECT_TRUE(shows(entry->texture, 5, 3, firstPicture));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 1);

    image.fill(secondPicture);
    EXPECT_TRUE(shows(entry->texture, 5, 3, secondPicture)) << "the host's buffer itself";
    const LogSince log(kProbeEffectName);
    ASSERT_TRUE(effect.updateTextureData("Background", image.firstRow(), pitch));
    EXPECT_TRUE(
        log.hasLine("[DEBUG] Zero-copy pitch2D texture for 'Background' reads the same buffer"));
    EXPECT_EQ(textureOf("Background"), entry->texture);
    const long made = cpuBackEnd().creations();
    ASSERT_TRUE(effect.updateTextureData("Background", image.firstRow(), pitch));
    EXPECT_EQ(cpuBackEnd().creations(), made);

    effect.cleanupTextures();
    EXPECT_TRUE(
        log.hasLine("[DEBUG] No cudaArray to free for 'Background' (zero-copy linear texture)"));
    EXPECT_FALSE(effect.textureCacheEntry("Background").has_value());
    EXPECT_TRUE(noLiveObjects());
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostPixelsTest,
                         testing::Values(Layout::Packed, Layout::Padded, Layout::BottomUp));

// Pixels already in the back-end's memory are read where they are, with
// the host's row pitch: no array, no copy.
TEST_F(GenericEffectTexturesTest, BackEndPixelsAreReadInPlace) {
    BackEndPixels image(5, 3, 32);
    image.fill(firstPicture);
    ASSERT_TRUE(effect.createTexture("Background", 5, 3, image.pixels(), image.pitch()));
    const std::optional<GenericEffect::TextureCache> entry = effect.textureCacheEntry("Background");
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(entry->isZeroCopy);
    EXPECT_EQ(entry->array, nullptr);
    EXPECT_TRUE(shows(entry->texture, 5, 3, firstPicture));
    EXPECT_EQ(cpuBackEnd().liveObjects().arrays, 0);
    EXPECT_EQ(cpuBackEnd().liveObjects().textures, 1);

    image.fill(secondPicture);
    EXPECT_TRUE(shows(entry->texture, 5, 3, secondPicture)) << "the host's buffer itself";

    // Another buffer of the same size: the view is remade over it.
    BackEndPixels other(5, 3, 0);
    other.fill(firstPicture);
    const LogSince log(kProbeEffectName);
    ASSERT_TRUE(effect.updateTextureData("Background", other.pixels(), other.pitch()));
    EXPECT_TRUE(
        log.hasLine("[DEBUG] ✅ Zero-copy pitch2D texture view updated (no copy performed!)"));
    EXPECT_TRUE(shows(textureOf("Background"), 5, 3, firstPicture));
    EXPECT_EQ(cpuBackEnd().liveObjects().textures, 1);

    effect.cleanupTextures();
    EXPECT_TRUE(
        log.hasLine("[DEBUG] No cudaArray to free for 'Background' (zero-copy linear texture)"));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 2) << "only the two buffers";
}

// A new pointer or size remakes the entry: the old objects go, whatever
// kind the old and the new entries are.
TEST_F(GenericEffectTexturesTest, IsRemadeForANewPointerOrSize) {
    PitchedPixels first(5, 3, Layout::Padded);
    first.fill(firstPicture);
    ASSERT_TRUE(
        effect.createTexture("Source", 5, 3, first.firstRow(), static_cast<int>(first.pitch())));
    PitchedPixels second(7, 2, Layout::BottomUp);
    second.fill(secondPicture);
    ASSERT_TRUE(
        effect.createTexture("Source", 7, 2, second.firstRow(), static_cast<int>(second.pitch())));
    std::optional<GenericEffect::TextureCache> entry = effect.textureCacheEntry("Source");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->sourcePointer, second.firstRow());
    EXPECT_EQ(entry->width, 7);
    EXPECT_EQ(entry->height, 2);
    EXPECT_TRUE(shows(entry->texture, 7, 2, secondPicture));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 1);

    BackEndPixels onDevice(4, 4, 0);
    onDevice.fill(firstPicture);
    ASSERT_TRUE(effect.createTexture("Source", 4, 4, onDevice.pixels(), onDevice.pitch()));
    EXPECT_TRUE(effect.textureCacheEntry("Source")->isZeroCopy);
    EXPECT_EQ(cpuBackEnd().liveObjects().arrays, 0);
    EXPECT_EQ(cpuBackEnd().liveObjects().textures, 1);

    // An array entry (the copy that stands in when a view cannot be made)
    // is released too when the entry is remade.
    {
        ScopedCreationFault fault(1);
        ASSERT_TRUE(effect.createTexture("Source", 5, 3, first.firstRow(),
                                         static_cast<int>(first.pitch())));
    }
    EXPECT_EQ(cpuBackEnd().liveObjects().arrays, 1);
    ASSERT_TRUE(
        effect.createTexture("Source", 7, 2, second.firstRow(), static_cast<int>(second.pitch())));
    EXPECT_TRUE(shows(textureOf("Source"), 7, 2, secondPicture));
    EXPECT_EQ(cpuBackEnd().liveObjects().arrays, 0);
    EXPECT_EQ(cpuBackEnd().liveObjects().textures, 1);
    effect.cleanupTextures();
}

TEST_F(GenericEffectTexturesTest, RefreshingAnInputWithoutATextureFails) {
    const LogSince log(kProbeEffectName);
    const std::vector<Float4> pixels(4);
    EXPECT_FALSE(effect.updateTextureData("Nowhere", &pixels[0].x, 16));
    EXPECT_TRUE(log.hasLine("[ERROR] No cached texture found for Nowhere"));
}

// The three 1 x 1 defaults read as their colour wherever they are sampled.
TEST_F(GenericEffectTexturesTest, DefaultTexturesStandInForUnconnectedInputs) {
    {
        const LogSince log(kProbeEffectName);
        EXPECT_EQ(effect.getDefaultTexture(2), 0u);
        EXPECT_TRUE(log.hasLine("[ERROR] Default textures not created yet"));
    }
    const LogSince log(kProbeEffectName);
    ASSERT_TRUE(effect.createDefaultTextures(1920, 1080));
    EXPECT_TRUE(log.hasLine("[DEBUG] Creating default textures (1920x1080)"));
    EXPECT_EQ(cpuBackEnd().liveObjects().arrays, 3);
    EXPECT_EQ(cpuBackEnd().liveObjects().textures, 3);

    const Float4 colours[] = {
        {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    // Exactly, also where the filter's fractions are not whole: the pixel
    // centres of frames of odd sizes and points outside the texture.
    std::vector<float> coordinates = {0.5f, 0.0f, 1.0f, -3.7f, 12.25f};
    for (int x = 0; x < 333; ++x) {
        coordinates.push_back((static_cast<float>(x) + 0.5f) / 333.0f);
    }
    for (int mode = 1; mode <= 3; ++mode) {
        const gpu::TextureObject texture = effect.getDefaultTexture(mode);
        ASSERT_NE(texture, 0u) << "mode " << mode;
        for (const float u : coordinates) {
            for (const float v : coordinates) {
                EXPECT_TRUE(same(gpu::sampleTexture(texture, u, v), colours[mode - 1]))
                    << "mode " << mode << " at (" << u << ", " << v << ")";
            }
        }
    }
    const std::string before = log.text();
    for (const int mode : {0, 4, -1}) {
        EXPECT_EQ(effect.getDefaultTexture(mode), 0u) << "mode " << mode;
    }
    EXPECT_EQ(log.text(), before) << "other modes are not worth a message";

    ASSERT_TRUE(effect.createDefaultTextures(8, 8));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 6) << "made once";
    effect.cleanupTextures();
    EXPECT_TRUE(noLiveObjects());
    EXPECT_EQ(effect.getDefaultTexture(1), 0u) << "released with the other textures";
}

TEST(GenericEffectTexturesLifetimeTest, TheInstanceReleasesItsTextures) {
    TempDir home;
    ScopedHome scopedHome(home.path());
    EffectInstanceHarness host;
    PitchedPixels image(3, 3, Layout::Packed);
    {
        GenericEffect effect(host.handle(), kProbeDefinitionPath);
        ASSERT_TRUE(effect.createDefaultTextures(3, 3));
        ASSERT_TRUE(effect.createTexture("Background", 3, 3, image.firstRow(),
                                         static_cast<int>(image.pitch())));
        EXPECT_EQ(cpuBackEnd().liveObjects().total(), 7);
    }
    EXPECT_TRUE(noLiveObjects());
}

// Fault injection: the n-th creation of a call fails.
struct Fault {
    int n;
    const char* message;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << "creation " << fault.n;
}

class TextureFaultTest : public GenericEffectTexturesTest,
                         public testing::WithParamInterface<Fault> {};

// A texture whose view and copy both fail leaves the input without an
// entry, even one it had, and the next call succeeds. (One failed creation
// alone is absorbed: the copy stands in for the view.)
TEST_P(TextureFaultTest, LeavesNothingBehind) {
    PitchedPixels image(4, 2, Layout::Padded);
    image.fill(firstPicture);
    const int pitch = static_cast<int>(image.pitch());
    ASSERT_TRUE(effect.createTexture("Background", 4, 2, image.firstRow(), pitch));
    const LogSince log(kProbeEffectName);
    {
        ScopedCreationFault fault(1, GetParam().n);
        EXPECT_FALSE(effect.createTexture("Background", 4, 2, image.firstRow(), pitch));
    }
    EXPECT_TRUE(log.hasLine(std::string("[ERROR] ") + GetParam().message + ": out of memory"));
    EXPECT_FALSE(effect.textureCacheEntry("Background").has_value());
    EXPECT_TRUE(noLiveObjects());

    ASSERT_TRUE(effect.createTexture("Background", 4, 2, image.firstRow(), pitch));
    EXPECT_TRUE(shows(textureOf("Background"), 4, 2, firstPicture));
}

// `n` here is how many creations in a row fail, from the first.
INSTANTIATE_TEST_SUITE_P(EachCreation, TextureFaultTest,
                         testing::Values(Fault{2, "cudaMallocArray failed"}));

// Laying a texture over the host's buffer failing is no failure: the
// pixels are copied into an array instead.
TEST_F(GenericEffectTexturesTest, AFailedZeroCopyTextureFallsBackToACopy) {
    BackEndPixels image(4, 2, 16);
    image.fill(firstPicture);
    const LogSince log(kProbeEffectName);
    {
        ScopedCreationFault fault(1);
        ASSERT_TRUE(effect.createTexture("Background", 4, 2, image.pixels(), image.pitch()));
    }
    EXPECT_TRUE(log.hasLine(
        "[DEBUG] Zero-copy pitch2D failed (out of memory), falling back to cudaArray copy"));
    const std::optional<GenericEffect::TextureCache> entry = effect.textureCacheEntry("Background");
    ASSERT_TRUE(entry.has_value());
    EXPECT_FALSE(entry->isZeroCopy);
    EXPECT_NE(entry->array, nullptr);
    EXPECT_TRUE(shows(entry->texture, 4, 2, firstPicture));

    // A copy keeps the pixels until the entry is refreshed.
    image.fill(secondPicture);
    EXPECT_TRUE(shows(entry->texture, 4, 2, firstPicture));
    ASSERT_TRUE(effect.updateTextureData("Background", image.pixels(), image.pitch()));
    EXPECT_TRUE(shows(textureOf("Background"), 4, 2, secondPicture));
    effect.cleanupTextures();
}

// Refreshing a zero-copy view over another buffer that cannot be made
// leaves the entry without a texture; the next refresh makes one.
TEST_F(GenericEffectTexturesTest, AFailedZeroCopyRefreshLeavesNoTexture) {
    BackEndPixels first(4, 2, 0);
    BackEndPixels image(4, 2, 0);
    image.fill(firstPicture);
    ASSERT_TRUE(effect.createTexture("Background", 4, 2, first.pixels(), first.pitch()));
    const LogSince log(kProbeEffectName);
    {
        ScopedCreationFault fault(1);
        EXPECT_FALSE(effect.updateTextureData("Background", image.pixels(), image.pitch()));
    }
    EXPECT_TRUE(
        log.hasLine("[ERROR] cudaCreateTextureObject (pitch2D update) failed: out of memory"));
    EXPECT_EQ(textureOf("Background"), 0u);
    EXPECT_EQ(cpuBackEnd().liveObjects().textures, 0);

    ASSERT_TRUE(effect.updateTextureData("Background", image.pixels(), image.pitch()));
    EXPECT_TRUE(shows(textureOf("Background"), 4, 2, firstPicture));
    effect.cleanupTextures();
}

class DefaultTextureFaultTest : public GenericEffectTexturesTest,
                                public testing::WithParamInterface<Fault> {};

TEST_P(DefaultTextureFaultTest, LeavesNoDefaultBehindAndTheNextCallMakesThem) {
    const LogSince log(kProbeEffectName);
    {
        ScopedCreationFault fault(GetParam().n);
        EXPECT_FALSE(effect.createDefaultTextures(4, 4));
    }
    EXPECT_TRUE(log.hasLine(std::string("[ERROR] ") + GetParam().message + ": out of memory"));
    EXPECT_TRUE(noLiveObjects());
    EXPECT_EQ(effect.getDefaultTexture(1), 0u);

    ASSERT_TRUE(effect.createDefaultTextures(4, 4));
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 6);
    EXPECT_TRUE(same(gpu::sampleTexture(effect.getDefaultTexture(2), 0.5f, 0.5f),
                     Float4{1.0f, 1.0f, 1.0f, 1.0f}));
}

INSTANTIATE_TEST_SUITE_P(EachCreation, DefaultTextureFaultTest,
                         testing::Values(Fault{1, "Failed to allocate black texture array"},
                                         Fault{2, "Failed to create black texture object"},
                                         Fault{3, "Failed to allocate white texture array"},
                                         Fault{4, "Failed to create white texture object"},
                                         Fault{5, "Failed to allocate transparent texture array"},
                                         Fault{6, "Failed to create transparent texture object"}));

// The defaults make six objects, so the sweep above covers every one.
TEST_F(GenericEffectTexturesTest, DefaultTexturesMakeSixObjects) {
    ScopedCreationFault fault(7);
    ASSERT_TRUE(effect.createDefaultTextures(4, 4));
    void* seventh = nullptr;
    EXPECT_EQ(cpuBackEnd().malloc(&seventh, 16), gpu::kErrorMemoryAllocation);
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kErrorMemoryAllocation);
}

TEST(GenericEffectNoResourcesTest, ADefinitionWithoutResourcesLoadsAtOnce) {
    TempDir home;
    ScopedHome scopedHome(home.path());
    EffectInstanceHarness host;
    GenericEffect effect(host.handle(), kProbeDefinitionPath);
    const LogSince log(kProbeEffectName);
    EXPECT_TRUE(effect.loadBundledResources(nullptr, nullptr));
    EXPECT_TRUE(log.hasLine("[DEBUG] No bundled resources to load"));
    EXPECT_TRUE(effect.bundledResources().empty());
    const LogSince again(kProbeEffectName);
    EXPECT_TRUE(effect.loadBundledResources(nullptr, nullptr));
    EXPECT_EQ(again.text(), "") << "loaded once";
}

}  // namespace
