// On a machine with an NVIDIA GPU: the CUDA back-end renders what the CPU
// back-end renders. Elsewhere (and in builds without CUDA) these tests skip.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "E2ePaths.h"
#include "commands/RenderCommand.h"
#include "library/CudaDevice.h"
#include "library/HostError.h"
#include "library/HostSession.h"
#include "support/ImageCompare.h"

namespace {

using ofxhost::RgbaImage;

// Returns false at once in builds without the CUDA back-end. Otherwise constructing a CudaDevice
// is the probe: any HostError it throws means no usable device. The device is destroyed again on
// return.
bool cudaDeviceAvailable() {
    if (!kCudaBackendBuilt) {
        return false;
    }
    try {
        ofxhost::CudaDevice device;
        return true;
    } catch (const ofxhost::HostError&) {
        return false;
    }
}

// The fixed seed 1 gives every run, and both renders within one case, the same pixels. Each float
// component of every pixel is drawn uniformly from [0, 1).
RgbaImage randomSource(int width, int height) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> component(0.0f, 1.0f);
    RgbaImage image(width, height);
    for (float& value : image.pixels()) {
        value = component(random);
    }
    return image;
}

// Each call builds its own HostSession from the request's options, so the CPU and CUDA renders
// share no session. Only the cuda flag differs between the two calls. Warnings are collected and
// then dropped.
ofxhost::RenderResult render(const RgbaImage& source, bool cuda) {
    ofxhost::RenderRequest request;
    request.instance.bundle = kOverlayTestBundle;
    request.instance.options.cuda = cuda;
    request.instance.actions = {{ofxhost::InstanceAction::Kind::Set, "center", "0.2,-0.1"},
                                {ofxhost::InstanceAction::Kind::Set, "Blend", "0.75"}};
    ofxhost::HostSession session(request.instance.options);
    std::vector<std::string> warnings;
    return ofxhost::renderEffect(session, request, source, warnings);
}

// The parameter is a (width, height) pair. SetUp skips every case when no device can be opened.
class CudaBackendTest : public testing::TestWithParam<std::pair<int, int>> {
  protected:
    void SetUp() override {
        if (!cudaDeviceAvailable()) {
            GTEST_SKIP() << "no CUDA device";
        }
    }
};

TEST_P(CudaBackendTest, RendersWhatTheCpuRenders) {
    const auto [width, height] = GetParam();
    const RgbaImage source = randomSource(width, height);
    const ofxhost::RenderResult cpu = render(source, false);
    const ofxhost::RenderResult cuda = render(source, true);
    ASSERT_EQ(cpu.status, kOfxStatOK) << cpu.reason;
    ASSERT_EQ(cuda.status, kOfxStatOK) << cuda.reason;
    // These checks confirm which back-end actually ran. A render that fell back to the CPU would
    // fail here instead of passing the comparison trivially.
    EXPECT_FALSE(cpu.cuda);
    EXPECT_TRUE(cuda.cuda);
    // The kernel samples at texel centres, where CUDA's 8-bit filter weights
    // are exact.
    EXPECT_TRUE(imagesNear(cpu.image, cuda.image, 1e-5));
}

// The cases are 1920x1080, 3840x2160 and 1000x600, each rendered once per back-end.
INSTANTIATE_TEST_SUITE_P(Sizes, CudaBackendTest,
                         testing::Values(std::make_pair(1920, 1080), std::make_pair(3840, 2160),
                                         std::make_pair(1000, 600)));

}  // namespace
