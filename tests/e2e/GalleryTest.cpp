// The gallery's effects (effects/gaussian_blur, glow, echo_trail) rendered
// through the host library, each compared with a reference computed here by
// plain loops over the same picture. The CPU back-end runs the same float
// arithmetic as these loops and must match exactly; CUDA, with its own exp
// and fused multiply-adds, within a tolerance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "GalleryPaths.h"
#include "ProbePictures.h"
#include "ProbeSession.h"
#include "image/ExrFile.h"
#include "ofx/api/ofx_core.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::RgbaImage;

// A new picture of the same size, each pixel from `value(x, y, rgba)`.
RgbaImage mapped(const RgbaImage& like, const std::function<void(int, int, float*)>& value) {
    RgbaImage result(like.width(), like.height());
    for (int y = 0; y < like.height(); ++y) {
        for (int x = 0; x < like.width(); ++x) {
            value(x, y, result.at(x, y));
        }
    }
    return result;
}

int clampToFrame(int index, int size) {
    return std::clamp(index, 0, size - 1);
}

// One direction of the separable Gaussian: weights exp(-d^2 / (2 sigma^2))
// over -radius..radius, normalised; taps beyond the frame take the edge.
RgbaImage gaussianLine(const RgbaImage& image, int dx, int dy, int radius, float sigma) {
    const float falloff = -1.0f / (2.0f * sigma * sigma);
    return mapped(image, [&](int x, int y, float* out) {
        float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float total = 0.0f;
        for (int d = -radius; d <= radius; ++d) {
            const float weight = std::exp(static_cast<float>(d * d) * falloff);
            const float* tap = image.at(clampToFrame(x + d * dx, image.width()),
                                        clampToFrame(y + d * dy, image.height()));
            for (int c = 0; c < 4; ++c) {
                sum[c] += tap[c] * weight;
            }
            total += weight;
        }
        for (int c = 0; c < 4; ++c) {
            out[c] = sum[c] / total;
        }
    });
}

RgbaImage gaussianBlur(const RgbaImage& image, int radius, float sigma) {
    return gaussianLine(gaussianLine(image, 1, 0, radius, sigma), 0, 1, radius, sigma);
}

// Dark grey with two bright squares, so that glows and echoes show.
RgbaImage brightSquares(int width, int height) {
    RgbaImage picture(width, height);
    return mapped(picture, [](int x, int y, float* out) {
        const bool first = x >= 4 && x < 8 && y >= 4 && y < 8;
        const bool second = x >= 20 && x < 23 && y >= 9 && y < 13;
        const float level = first ? 1.0f : second ? 0.8f : 0.1f;
        out[0] = level;
        out[1] = level * 0.9f;
        out[2] = level * 0.7f;
        out[3] = 1.0f;
    });
}

class GalleryTest : public BackendTest {
  protected:
    double tolerance() const { return GetParam() == Backend::Cpu ? 0.0 : 1e-5; }
};

TEST_P(GalleryTest, GaussianBlurIsTwoPassesOfTheGaussianTable) {
    const RgbaImage source = gradientPicture(32, 16);
    struct Case {
        int radius;
        float sigma;
    };
    for (const Case c : {Case{3, 1.5f}, Case{9, 4.0f}, Case{1, 0.5f}}) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + ", sigma " + std::to_string(c.sigma));
        ProbeSession session(kGaussianBlurBundle, GetParam());
        session.set({{"radius", std::to_string(c.radius)}, {"sigma", std::to_string(c.sigma)}});
        const ofxhost::RenderResult result = session.render(source);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
        EXPECT_FALSE(result.identity);
        EXPECT_TRUE(imagesNear(gaussianBlur(source, c.radius, c.sigma), result.image, tolerance()));
    }
}

// Radius 0 and intensity 0 are identities: the host passes the source
// through without rendering.
TEST_P(GalleryTest, NothingToDoPassesTheSourceThrough) {
    struct Case {
        const char* bundle;
        const char* parameter;
    };
    const RgbaImage source = gradientPicture(32, 16);
    for (const Case c : {Case{kGaussianBlurBundle, "radius"}, Case{kGlowBundle, "intensity"}}) {
        SCOPED_TRACE(c.bundle);
        ProbeSession session(c.bundle, GetParam());
        session.set(c.parameter, "0");
        const ofxhost::RenderResult result = session.render(source);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
        EXPECT_TRUE(result.identity);
        EXPECT_TRUE(imagesNear(source, result.image, 0.0));
    }
}

// Threshold, blur and composite: three processes, the last reading the
// blur's output as pipelineOutput_1.
TEST_P(GalleryTest, GlowAddsTheBlurredLightAboveTheThreshold) {
    const RgbaImage source = brightSquares(32, 16);
    const float threshold = 0.5f;
    const int radius = 4;
    const float sigma = 2.0f;
    const float intensity = 1.5f;
    const float tint[3] = {1.0f, 0.5f, 0.25f};
    ProbeSession session(kGlowBundle, GetParam());
    session.set({{"threshold", "0.5"},
                 {"radius", "4"},
                 {"sigma", "2"},
                 {"intensity", "1.5"},
                 {"tint", "1,0.5,0.25"}});
    const ofxhost::RenderResult result = session.render(source);
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;

    const RgbaImage light =
        gaussianBlur(mapped(source,
                            [&](int x, int y, float* out) {
                                for (int c = 0; c < 3; ++c) {
                                    out[c] = std::max(source.at(x, y)[c] - threshold, 0.0f);
                                }
                                out[3] = 1.0f;
                            }),
                     radius, sigma);
    const RgbaImage expected = mapped(source, [&](int x, int y, float* out) {
        for (int c = 0; c < 3; ++c) {
            out[c] = source.at(x, y)[c] + light.at(x, y)[c] * tint[c] * intensity;
        }
        out[3] = source.at(x, y)[3];
    });
    EXPECT_TRUE(imagesNear(expected, result.image, tolerance()));
}

// What the Echo Trail's executions make without grain: each reads the one
// before, enlarged about the centre (nearest pixel), darkened by `decay`,
// and keeps the brighter of it and the source.
RgbaImage echoes(const RgbaImage& source, int count, float centerX, float centerY, float zoom,
                 float decay) {
    const float height = static_cast<float>(source.height());
    const float cx = 0.5f * static_cast<float>(source.width()) - 0.5f + centerX * height;
    const float cy = 0.5f * height - 0.5f + centerY * height;
    RgbaImage previous = source;
    for (int n = 0; n < count; ++n) {
        previous = mapped(source, [&](int x, int y, float* out) {
            const float px = cx + (static_cast<float>(x) - cx) / zoom;
            const float py = cy + (static_cast<float>(y) - cy) / zoom;
            const float* echo =
                previous.at(clampToFrame(static_cast<int>(std::floor(px + 0.5f)), source.width()),
                            clampToFrame(static_cast<int>(std::floor(py + 0.5f)), source.height()));
            for (int c = 0; c < 4; ++c) {
                out[c] = std::max(source.at(x, y)[c], echo[c] * decay);
            }
        });
    }
    return previous;
}

// Each effect execution reads the previous one's result as effectOutput.
TEST_P(GalleryTest, EchoTrailGrowsAnEchoPerEffectExecution) {
    const RgbaImage source = brightSquares(32, 16);
    for (const int count : {1, 3, 5}) {
        SCOPED_TRACE(std::to_string(count) + " echoes");
        ProbeSession session(kEchoTrailBundle, GetParam());
        session.set({{"echoes", std::to_string(count)},
                     {"center", "0.25,-0.125"},
                     {"zoom", "1.25"},
                     {"decay", "0.5"},
                     {"grain", "0"}});
        const ofxhost::RenderResult result = session.render(source);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
        EXPECT_TRUE(imagesNear(echoes(source, count, 0.25f, -0.125f, 1.25f, 0.5f), result.image,
                               tolerance()));
    }
}

// The grain is the bundled tile, repeated and moved by (23, 41) pixels a
// frame; its rows reach the kernel in file order (top row first).
TEST_P(GalleryTest, EchoTrailAddsTheBundledGrainMovingWithTheFrame) {
    const RgbaImage source = gradientPicture(32, 16);
    const RgbaImage tile = ofxhost::readExrFile(kGrainFile);
    ASSERT_EQ(tile.width(), 64);
    for (const int frame : {0, 3}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ProbeSession session(kEchoTrailBundle, GetParam());
        session.set({{"echoes", "2"}, {"decay", "0"}, {"grain", "0.5"}});
        const ofxhost::RenderResult result = session.render(source, frame);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
        const RgbaImage expected = mapped(source, [&](int x, int y, float* out) {
            const int column = (x + 23 * frame) % tile.width();
            const int rowFromTop = (y + 41 * frame) % tile.height();
            const float grain = (tile.at(column, tile.height() - 1 - rowFromTop)[0] - 0.5f) * 0.5f;
            for (int c = 0; c < 3; ++c) {
                out[c] = source.at(x, y)[c] + grain;
            }
            out[3] = source.at(x, y)[3];
        });
        EXPECT_TRUE(imagesNear(expected, result.image, tolerance()));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, GalleryTest, testing::Values(Backend::Cpu, Backend::Cuda),
                         testing::PrintToStringParamName());

}  // namespace
