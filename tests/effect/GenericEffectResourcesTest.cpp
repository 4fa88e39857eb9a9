// Bundled texture resources of an effect instance, on the CPU back-end: the
// test definition's EXR files (written at build time by our own tool) are
// decoded and uploaded once, in definition order, with their own filtering
// and wrapping; a file that is not embedded or is damaged is left out with
// its message; the kernel record takes the first 16; and whichever
// creation fails, the others load and nothing leaks.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "EffectInstanceHarness.h"
#include "EffectTestSupport.h"
#include "effect/GenericEffect.h"
#include "gpu/DeviceApi.h"
#include "presets/TempDir.h"
#include "support/CpuDeviceChecks.h"
#include "support/TestExrImages.h"

namespace {

constexpr char kDefinitionPath[] =
    "/usr/OFX/Plugins/effect_resources.ofx.bundle/Contents/effects/effect_resources.xml";
constexpr char kEffectName[] = "ofxfw effect resources";

// What each resource that loads is, in load order.
struct LoadedResource {
    const char* name;
    const char* file;  // the image it shows
    int channels;
    int samplerMode;
    int wrapMode;
};

std::vector<LoadedResource> expectedResources() {
    std::vector<LoadedResource> resources = {
        {"paint", "rgba_half.exr", 4, 0, 0},  {"lut", "rgb_float.exr", 3, 1, 1},
        {"mask", "grey_half.exr", 1, 1, 2},   {"depth", "grey_float.exr", 1, 1, 0},
        {"dotted", "rgba_half.exr", 4, 1, 0}, {"bare", "rgb_float.exr", 3, 1, 0}};
    static const std::array<const char*, 12> extras = {
        "extra_1", "extra_2", "extra_3", "extra_4",  "extra_5",  "extra_6",
        "extra_7", "extra_8", "extra_9", "extra_10", "extra_11", "extra_12"};
    for (const char* extra : extras) {
        // No sampler or wrap given: linear and mirror.
        resources.push_back({extra, "grey_half.exr", 1, 0, 2});
    }
    return resources;
}

const test_exr::Image& imageOf(const std::string& file) {
    for (const test_exr::Image& image : test_exr::resourceImages()) {
        if (file == image.file) {
            return image;
        }
    }
    throw std::logic_error("no test image " + file);
}

testing::AssertionResult texelIs(gpu::TextureObject texture, float u, float v,
                                 const std::array<float, 4>& expected) {
    const gpu::Float4 got = gpu::sampleTexture(texture, u, v);
    const std::array<float, 4> components = {got.x, got.y, got.z, got.w};
    for (std::size_t c = 0; c < 4; ++c) {
        if (std::fabs(components[c] - expected[c]) > 1e-6f) {
            return testing::AssertionFailure()
                   << "at (" << u << ", " << v << ") component " << c << " is " << components[c]
                   << ", expected " << expected[c];
        }
    }
    return testing::AssertionSuccess();
}

class GenericEffectResourcesTest : public testing::Test {
  protected:
    void TearDown() override {
        effect.freeBundledResources();
        EXPECT_TRUE(noLiveObjects());
    }

    TempDir home;
    ScopedHome scopedHome{home.path()};
    EffectInstanceHarness host{{"Source", "Output"}};
    GenericEffect effect{host.handle(), kDefinitionPath};
};

TEST_F(GenericEffectResourcesTest, LoadsEveryEmbeddedResourceInDefinitionOrder) {
    const LogSince log(kEffectName);
    EXPECT_TRUE(effect.loadBundledResources(nullptr, nullptr));
    const std::vector<LoadedResource> expected = expectedResources();
    const std::vector<GenericEffect::BundledResourceCache>& loaded = effect.bundledResources();
    ASSERT_EQ(loaded.size(), expected.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const test_exr::Image& image = imageOf(expected[i].file);
        EXPECT_EQ(loaded[i].name, expected[i].name);
        EXPECT_EQ(loaded[i].width, image.width) << expected[i].name;
        EXPECT_EQ(loaded[i].height, image.height) << expected[i].name;
        EXPECT_EQ(loaded[i].channels, expected[i].channels) << expected[i].name;
        EXPECT_EQ(loaded[i].samplerMode, expected[i].samplerMode) << expected[i].name;
        EXPECT_EQ(loaded[i].wrapMode, expected[i].wrapMode) << expected[i].name;
        EXPECT_NE(loaded[i].texture.get(), 0u) << expected[i].name;
        // Each texel as written, at its centre.
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                EXPECT_TRUE(texelIs(loaded[i].texture.get(), (x + 0.5f) / image.width,
                                    (y + 0.5f) / image.height, test_exr::decodedPixel(image, x, y)))
                    << expected[i].name;
            }
        }
    }
    const gpu::cpu::LiveObjects live = cpuBackEnd().liveObjects();
    EXPECT_EQ(live.arrays, 18);
    EXPECT_EQ(live.textures, 18);

    EXPECT_TRUE(log.hasLine("[INFO] Loading 20 bundled resources..."));
    EXPECT_TRUE(log.hasLine(
        "[ERROR] Bundled resource 'absent' (file: not_embedded.exr, lookup: not_embedded) not "
        "found in embedded data"));
    EXPECT_NE(log.text().find("\n[ERROR] Failed to decode EXR 'broken': "), std::string::npos);
    EXPECT_TRUE(log.hasLine("[DEBUG] Decoded EXR 'lut': 2x3 (expected 2x3 from metadata)"));
    EXPECT_TRUE(log.hasLine("[INFO] Loaded 18/20 bundled resources successfully"));
}

// The definition's sampler and wrap reach the texture: nearest and
// repeat, nearest and mirror, linear and clamp.
TEST_F(GenericEffectResourcesTest, SamplesWithTheResourcesOwnFilterAndWrap) {
    ASSERT_TRUE(effect.loadBundledResources(nullptr, nullptr));
    const std::vector<GenericEffect::BundledResourceCache>& loaded = effect.bundledResources();
    const test_exr::Image& rgb = imageOf("rgb_float.exr");
    const test_exr::Image& grey = imageOf("grey_half.exr");
    const test_exr::Image& rgba = imageOf("rgba_half.exr");

    // "lut" repeats: a whole image to the right is the same texel; nearest
    // filtering keeps a texel's value up to its edge.
    EXPECT_TRUE(
        texelIs(loaded[1].texture.get(), 1.0f + 0.25f, 0.5f, test_exr::decodedPixel(rgb, 0, 1)));
    EXPECT_TRUE(texelIs(loaded[1].texture.get(), 0.49f, 0.5f, test_exr::decodedPixel(rgb, 0, 1)));
    // "mask" mirrors: just left of the image is its first texel, just right
    // of it the last.
    EXPECT_TRUE(texelIs(loaded[2].texture.get(), -0.1f, 0.5f, test_exr::decodedPixel(grey, 0, 0)));
    EXPECT_TRUE(texelIs(loaded[2].texture.get(), 1.1f, 0.5f, test_exr::decodedPixel(grey, 3, 0)));
    // "paint" is linear and clamped: halfway between two centres is their
    // mean, and far outside is the edge texel.
    const std::array<float, 4> left = test_exr::decodedPixel(rgba, 0, 0);
    const std::array<float, 4> right = test_exr::decodedPixel(rgba, 1, 0);
    std::array<float, 4> mean{};
    for (std::size_t c = 0; c < 4; ++c) {
        mean[c] = 0.5f * (left[c] + right[c]);
    }
    EXPECT_TRUE(texelIs(loaded[0].texture.get(), 1.0f / 3.0f, 0.25f, mean));
    EXPECT_TRUE(texelIs(loaded[0].texture.get(), 7.0f, 0.25f, test_exr::decodedPixel(rgba, 2, 0)));
}

TEST_F(GenericEffectResourcesTest, LoadsOnceUntilFreed) {
    ASSERT_TRUE(effect.loadBundledResources(nullptr, nullptr));
    const LogSince log(kEffectName);
    EXPECT_TRUE(effect.loadBundledResources(nullptr, nullptr));
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(cpuBackEnd().liveObjects().total(), 36);

    effect.freeBundledResources();
    EXPECT_TRUE(log.hasLine("[DEBUG] Freeing 18 bundled resources"));
    EXPECT_TRUE(effect.bundledResources().empty());
    EXPECT_TRUE(noLiveObjects());
    EXPECT_TRUE(effect.loadBundledResources(nullptr, nullptr));
    EXPECT_EQ(effect.bundledResources().size(), 18u);
}

TEST_F(GenericEffectResourcesTest, TheKernelRecordTakesTheFirstSixteen) {
    BundledResources record{};
    record.count = 5;
    const LogSince beforeLoading(kEffectName);
    effect.populateBundledResources(record);
    EXPECT_EQ(record.count, 0);
    EXPECT_EQ(beforeLoading.text(), "") << "nothing loaded, nothing to say";

    ASSERT_TRUE(effect.loadBundledResources(nullptr, nullptr));
    const LogSince log(kEffectName);
    effect.populateBundledResources(record);
    ASSERT_EQ(record.count, MAX_BUNDLED_RESOURCES);
    const std::vector<GenericEffect::BundledResourceCache>& loaded = effect.bundledResources();
    for (int i = 0; i < record.count; ++i) {
        const BundledResourceEntry& entry = record.resources[i];
        const GenericEffect::BundledResourceCache& cache = loaded[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.texture, cache.texture.get());
        EXPECT_EQ(entry.name, cache.name.c_str());
        EXPECT_EQ(entry.width, cache.width);
        EXPECT_EQ(entry.height, cache.height);
        EXPECT_EQ(entry.channels, cache.channels);
        EXPECT_EQ(entry.samplerMode, cache.samplerMode);
        EXPECT_EQ(entry.wrapMode, cache.wrapMode);
    }
    EXPECT_TRUE(
        log.hasLine("[ERROR] Populating bundled resource 'lut': samplerMode=1, wrapMode=1"));
    EXPECT_TRUE(log.hasLine(
        "[ERROR] WARNING: 18 bundled resources exceed MAX_BUNDLED_RESOURCES (16), truncated"));
}

// Each loaded resource makes an array and a texture; whichever of those
// creations fails, that resource alone is left out, and the next load
// brings all of them.
TEST_F(GenericEffectResourcesTest, AFailedCreationLeavesOutOneResourceOnly) {
    const std::vector<LoadedResource> expected = expectedResources();
    const int creations = 2 * static_cast<int>(expected.size());
    for (int n = 1; n <= creations + 1; ++n) {
        SCOPED_TRACE("creation " + std::to_string(n));
        const LogSince log(kEffectName);
        {
            ScopedCreationFault fault(n);
            ASSERT_TRUE(effect.loadBundledResources(nullptr, nullptr));
        }
        const std::vector<GenericEffect::BundledResourceCache>& loaded = effect.bundledResources();
        if (n > creations) {
            EXPECT_EQ(loaded.size(), expected.size());
            EXPECT_TRUE(log.hasLine("[INFO] Loaded 18/20 bundled resources successfully"));
        } else {
            const std::string failed = expected[static_cast<std::size_t>((n - 1) / 2)].name;
            const std::string message =
                n % 2 == 1 ? "[ERROR] Failed to allocate CUDA array for '" + failed + "'"
                           : "[ERROR] Failed to create CUDA texture object for '" + failed + "'";
            EXPECT_TRUE(log.hasLine(message + ": out of memory"));
            EXPECT_TRUE(log.hasLine("[INFO] Loaded 17/20 bundled resources successfully"));
            ASSERT_EQ(loaded.size(), expected.size() - 1);
            for (const GenericEffect::BundledResourceCache& resource : loaded) {
                EXPECT_NE(resource.name, failed);
            }
            ASSERT_TRUE(effect.loadBundledResources(nullptr, nullptr));
            EXPECT_EQ(loaded.size(), expected.size()) << "the device's failure is retried";
        }
        effect.freeBundledResources();
        EXPECT_TRUE(noLiveObjects());
    }
}

TEST(GenericEffectResourcesLifetimeTest, TheInstanceReleasesItsResources) {
    TempDir home;
    ScopedHome scopedHome(home.path());
    EffectInstanceHarness host({"Source", "Output"});
    {
        GenericEffect effect(host.handle(), kDefinitionPath);
        ASSERT_TRUE(effect.loadBundledResources(nullptr, nullptr));
        EXPECT_EQ(cpuBackEnd().liveObjects().total(), 36);
    }
    EXPECT_TRUE(noLiveObjects());
}

}  // namespace
