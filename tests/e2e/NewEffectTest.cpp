// The effect of the README's authoring section (tests/effects/tinted_box: a
// definition and one kernel header, no launcher), built as a new author
// builds it: it describes with its own version and identifier prefix and
// renders what its kernel says.

#include <gtest/gtest.h>

#include <string>

#include "DescribeRun.h"
#include "ProbePaths.h"
#include "ProbePictures.h"
#include "ProbeSession.h"
#include "ofx/api/ofx_core.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::RgbaImage;

TEST(NewEffectTest, DescribesWithTheDefinitionsVersionAndItsOwnPrefix) {
    const DescribeRun run = describeBundle("tinted_box");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const nlohmann::json& plugin = run.output.at("plugins").at(0);
    EXPECT_EQ(plugin.at("identifier"), "com.example.tinted_box");
    EXPECT_EQ(plugin.at("version"), nlohmann::json::array({2, 1}));
}

class NewEffectRenderTest : public BackendTest {};

// Amount 0 with radius 0 reads every pixel back exactly; amount 1 is the
// tint alone (alpha from the source); a box over a uniform picture keeps it.
TEST_P(NewEffectRenderTest, RendersWhatItsKernelSays) {
    const RgbaImage gradient = gradientPicture(24, 12);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float orange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    struct Case {
        const char* radius;
        const char* amount;
        RgbaImage source;
        RgbaImage expected;
    };
    const Case cases[] = {
        {"0", "0", gradient, gradient},
        {"1", "1", uniformPicture(24, 12, grey), uniformPicture(24, 12, orange)},
        {"2", "0", uniformPicture(24, 12, grey), uniformPicture(24, 12, grey)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("radius ") + c.radius + ", amount " + c.amount);
        ProbeSession session(kTintedBoxBundle, GetParam());
        session.set("radius", c.radius);
        session.set("amount", c.amount);
        const ofxhost::RenderResult result = session.render(c.source);
        ASSERT_EQ(result.status, kOfxStatOK) << result.reason;
        EXPECT_TRUE(imagesNear(c.expected, result.image, 1e-6));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, NewEffectRenderTest,
                         testing::Values(Backend::Cpu, Backend::Cuda),
                         testing::PrintToStringParamName());

}  // namespace
