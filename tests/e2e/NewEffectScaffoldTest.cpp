// The effect scripts/new-effect.sh writes, as the authoring test built it in
// a project of its own (the fixture new_effect_project), rendered through the
// host library: the source times 2^exposure and the tint, the exposure fading
// with the distance from the centre.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NewEffectPaths.h"
#include "ProbePictures.h"
#include "ProbeSession.h"
#include "ofx/api/ofx_core.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::RgbaImage;

// The project is built without CUDA, so the CPU back-end alone renders it.
TEST(NewEffectScaffoldTest, RendersExposureAndTint) {
    const RgbaImage source = gradientPicture(32, 16);
    ProbeSession session(kNewEffectBundle, Backend::Cpu);
    session.set({{"exposure", "1"}, {"tint", "1,0.5,0.25"}, {"falloff", "0"}});
    const ofxhost::RenderResult result = session.render(source);
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    RgbaImage expected = source;
    const float tint[3] = {1.0f, 0.5f, 0.25f};
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                expected.at(x, y)[c] = source.at(x, y)[c] * 2.0f * tint[c];
            }
        }
    }
    EXPECT_TRUE(imagesNear(expected, result.image, 0.0));
}

// With a falloff the exposure is full at the centre and gone a frame height
// away from it (falloff 1): the corners keep the source.
TEST(NewEffectScaffoldTest, ExposureFadesFromTheCentre) {
    const float grey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    const RgbaImage source = uniformPicture(32, 32, grey);
    ProbeSession session(kNewEffectBundle, Backend::Cpu);
    session.set(
        {{"exposure", "2"}, {"tint", "1,1,1"}, {"falloff", "1.5"}, {"center", "-0.5,-0.5"}});
    const ofxhost::RenderResult result = session.render(source);
    ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
    // The bottom-left pixel's centre lies 1/64 of the height from the
    // centre along each axis.
    const float distance = std::sqrt(2.0f) / 64.0f;
    EXPECT_NEAR(result.image.at(0, 0)[0], 0.25f * std::exp2(2.0f * (1.0f - 1.5f * distance)), 1e-6);
    EXPECT_FLOAT_EQ(result.image.at(31, 31)[0], 0.25f);
}

}  // namespace
