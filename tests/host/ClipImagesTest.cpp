// The images clips hand out, as the host options shape them like
// misbehaving hosts do: inputs with bounds of their own, property sets
// that lack properties, and images without pixels.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "library/Clip.h"
#include "library/ClipImages.h"
#include "library/ImageHandles.h"
#include "library/PropertySet.h"
#include "ofx/api/ofx_image_effect.h"

namespace {

using ofxhost::ClipImages;
using ofxhost::HostOptions;
using ofxhost::PropertySet;
using ofxhost::RgbaImage;

// Every pixel different: red is x + 1, green y + 1.
RgbaImage numberedPicture(int width, int height) {
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* pixel = picture.at(x, y);
            pixel[0] = static_cast<float>(x + 1);
            pixel[1] = static_cast<float>(y + 1);
            pixel[3] = 1.0f;
        }
    }
    return picture;
}

// One image fetched from a clip, released when it goes.
class Fetched {
  public:
    Fetched(ClipImages& images, const ofxhost::Clip& clip) {
        EXPECT_EQ(images.fetch(clip, 0.0, _handle), kOfxStatOK);
    }
    ~Fetched() { ofxhost::ImageHandles::release(_handle); }
    Fetched(const Fetched&) = delete;
    Fetched& operator=(const Fetched&) = delete;

    const PropertySet& properties() const { return *PropertySet::fromHandle(_handle); }
    std::vector<int> bounds() const { return properties().getInts(kOfxImagePropBounds); }
    // Pixel (x, y) in the image's pixel coordinates.
    std::vector<float> pixel(int x, int y) const {
        const auto* data =
            static_cast<const unsigned char*>(properties().getPointer(kOfxImagePropData));
        const std::vector<int> b = bounds();
        const unsigned char* at =
            data +
            static_cast<std::ptrdiff_t>(y - b[1]) * properties().getInt(kOfxImagePropRowBytes) +
            static_cast<std::ptrdiff_t>(x - b[0]) * 16;
        std::vector<float> rgba(4);
        std::memcpy(rgba.data(), at, 16);
        return rgba;
    }

  private:
    OfxPropertySetHandle _handle = nullptr;
};

class ClipImagesTest : public testing::Test {
  protected:
    const ofxhost::Clip sourceDescriptor{"Source"};
    const ofxhost::Clip outputDescriptor{kOfxImageEffectOutputClipName};
    const ofxhost::Clip source{sourceDescriptor, true, kOfxBitDepthFloat};
    const ofxhost::Clip output{outputDescriptor, true, kOfxBitDepthFloat};
    const RgbaImage picture = numberedPicture(6, 4);
};

// Pixel (x, y) of an input is the picture's pixel (x, y) wherever both have
// it, transparent black where only the input has it; the output keeps the
// picture's bounds.
TEST_F(ClipImagesTest, InputBoundsPlaceThePictureByPixel) {
    HostOptions options;
    options.inputBounds = OfxRectI{-2, 1, 5, 7};
    options.rowLayout = ofxhost::RowLayout::Negative;
    ClipImages images(picture, options, nullptr);
    images.beginFrame(0.0);
    const Fetched input(images, source);
    EXPECT_EQ(input.bounds(), (std::vector<int>{-2, 1, 5, 7}));
    EXPECT_EQ(input.properties().getInts(kOfxImagePropRegionOfDefinition),
              (std::vector<int>{-2, 1, 5, 7}));
    EXPECT_EQ(input.pixel(3, 2), (std::vector<float>{4.0f, 3.0f, 0.0f, 1.0f}));
    EXPECT_EQ(input.pixel(4, 3), (std::vector<float>{5.0f, 4.0f, 0.0f, 1.0f}));
    for (const auto& [x, y] : {std::pair{-1, 2}, std::pair{2, 4}, std::pair{-2, 6}}) {
        EXPECT_EQ(input.pixel(x, y), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}))
            << "(" << x << ", " << y << ")";
    }
    const Fetched rendered(images, output);
    EXPECT_EQ(rendered.bounds(), (std::vector<int>{0, 0, 6, 4}));
}

// Bounds without pixels, and a picture without pixels, give images that say
// so: empty bounds, no data, no row bytes.
TEST_F(ClipImagesTest, ImagesWithoutPixelsHaveNoData) {
    HostOptions options;
    options.inputBounds = OfxRectI{3, 1, 3, 4};
    ClipImages images(picture, options, nullptr);
    images.beginFrame(0.0);
    const Fetched input(images, source);
    EXPECT_EQ(input.bounds(), (std::vector<int>{3, 1, 3, 4}));
    EXPECT_EQ(input.properties().getPointer(kOfxImagePropData), nullptr);
    EXPECT_EQ(input.properties().getInt(kOfxImagePropRowBytes), 0);

    const RgbaImage empty(0, 4);
    ClipImages emptyImages(empty, HostOptions(), nullptr);
    emptyImages.beginFrame(0.0);
    {
        const Fetched rendered(emptyImages, output);
        EXPECT_EQ(rendered.bounds(), (std::vector<int>{0, 0, 0, 4}));
        EXPECT_EQ(rendered.properties().getPointer(kOfxImagePropData), nullptr);
    }
    std::vector<std::string> warnings;
    emptyImages.endAction(kOfxImageEffectActionRender, "plug-in", warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_EQ(emptyImages.output().width(), 0);
    EXPECT_EQ(emptyImages.output().height(), 4);
}

TEST_F(ClipImagesTest, WithheldPropertiesAreMissingFromTheirClipsImagesOnly) {
    HostOptions options;
    options.withheldImageProperties["Source"] = {kOfxImagePropRowBytes,
                                                 kOfxImagePropPixelAspectRatio};
    ClipImages images(picture, options, nullptr);
    images.beginFrame(0.0);
    const Fetched input(images, source);
    EXPECT_FALSE(input.properties().has(kOfxImagePropRowBytes));
    EXPECT_FALSE(input.properties().has(kOfxImagePropPixelAspectRatio));
    EXPECT_TRUE(input.properties().has(kOfxImagePropBounds));
    const Fetched rendered(images, output);
    EXPECT_TRUE(rendered.properties().has(kOfxImagePropRowBytes));
    EXPECT_TRUE(rendered.properties().has(kOfxImagePropPixelAspectRatio));
}

}  // namespace
