/*
 * Calls the host's memory, image-effect and message suites through their OFX function tables, with
 * no plug-in loaded. Descriptors and instances are built by hand from a Host: describeDescriptor,
 * then contextDescriptor, then instance. Clips can only fetch images once a ClipImages holding the
 * frame's source is attached to them and a frame has begun. Each test checks the status codes for
 * valid, repeated and foreign handles; the message test also checks the log the Host keeps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "library/ClipImages.h"
#include "library/Host.h"
#include "library/ImageEffect.h"
#include "library/ImageEffectSuite.h"
#include "library/MemorySuite.h"
#include "library/MessageSuite.h"
#include "ofx/api/ofx_api.h"

namespace {

using ofxhost::Host;
using ofxhost::ImageEffect;

TEST(MemorySuiteTest, AllocatesAndRefusesForeignPointers) {
    const OfxMemorySuiteV1& memory = *ofxhost::memorySuite();
    void* block = nullptr;
    // A null handle is accepted for allocation. The memset checks that all 64 bytes can be
    // written.
    ASSERT_EQ(memory.memoryAlloc(nullptr, 64, &block), kOfxStatOK);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xab, 64);
    EXPECT_EQ(memory.memoryFree(block), kOfxStatOK);
    EXPECT_EQ(memory.memoryFree(block), kOfxStatErrBadHandle) << "double free";
    int local = 0;
    // A pointer the suite never handed out is refused like a freed one.
    EXPECT_EQ(memory.memoryFree(&local), kOfxStatErrBadHandle);
}

TEST(ImageMemoryTest, LocksAlignedKeepsContentsAndFreesOnce) {
    const OfxImageEffectSuiteV1& effects = *ofxhost::imageEffectSuite();
    OfxImageMemoryHandle memory = nullptr;
    ASSERT_EQ(effects.imageMemoryAlloc(nullptr, 100, &memory), kOfxStatOK);
    void* data = nullptr;
    ASSERT_EQ(effects.imageMemoryLock(memory, &data), kOfxStatOK);
    // Locked image memory starts on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 16, 0u);
    std::memset(data, 0x5a, 100);
    EXPECT_EQ(effects.imageMemoryUnlock(memory), kOfxStatOK);
    EXPECT_EQ(effects.imageMemoryUnlock(memory), kOfxStatOK) << "extra unlocks are harmless";
    ASSERT_EQ(effects.imageMemoryLock(memory, &data), kOfxStatOK);
    // The contents survive an unlock and a second lock.
    EXPECT_EQ(static_cast<unsigned char*>(data)[99], 0x5a);
    EXPECT_EQ(effects.imageMemoryFree(memory), kOfxStatOK) << "free while locked";
    // Once freed, the handle is refused for both locking and freeing.
    EXPECT_EQ(effects.imageMemoryLock(memory, &data), kOfxStatErrBadHandle);
    EXPECT_EQ(effects.imageMemoryFree(memory), kOfxStatErrBadHandle);
}

TEST(ImageEffectSuiteTest, ClipsAreDefinedOnDescriptorsAndFetchedOnInstances) {
    const OfxImageEffectSuiteV1& effects = *ofxhost::imageEffectSuite();
    Host host;
    auto described = ImageEffect::describeDescriptor(host, "/bundle");
    auto descriptor = ImageEffect::contextDescriptor(*described);
    OfxPropertySetHandle clipProps = nullptr;
    ASSERT_EQ(effects.clipDefine(descriptor->handle(), "Source", &clipProps), kOfxStatOK);
    // A second clip of the same name on a descriptor is refused.
    EXPECT_EQ(effects.clipDefine(descriptor->handle(), "Source", &clipProps), kOfxStatErrExists);
    OfxImageClipHandle clip = nullptr;
    // Clip handles come only from instances; a descriptor gives kOfxStatErrUnsupported even for a
    // defined clip.
    EXPECT_EQ(effects.clipGetHandle(descriptor->handle(), "Source", &clip, nullptr),
              kOfxStatErrUnsupported);

    auto instance = ImageEffect::instance(*descriptor, kOfxImageEffectContextFilter);
    ASSERT_EQ(effects.clipGetHandle(instance->handle(), "Source", &clip, &clipProps), kOfxStatOK);
    // The instance's Source clip is reported as connected.
    EXPECT_EQ(instance->findClip("Source")->properties().getInt(kOfxImageClipPropConnected), 1);
    EXPECT_EQ(effects.clipGetHandle(instance->handle(), "Missing", &clip, nullptr),
              kOfxStatErrUnknown);
    // Clips can be defined only on descriptors.
    EXPECT_EQ(effects.clipDefine(instance->handle(), "Other", &clipProps), kOfxStatErrUnsupported);
    OfxPropertySetHandle image = nullptr;
    // No ClipImages is attached to this clip, so the fetch fails and the handle stays null.
    EXPECT_EQ(effects.clipGetImage(clip, 0.0, nullptr, &image), kOfxStatFailed);
    EXPECT_EQ(image, nullptr);
}

// While clips deliver images: each fetch is a new handle released once; the
// output exists at the frame's time only; an unconnected clip has none; the
// region of definition is the project's.
TEST(ImageEffectSuiteTest, ImagesAreFetchedAndReleasedOnce) {
    const OfxImageEffectSuiteV1& effects = *ofxhost::imageEffectSuite();
    Host host;
    auto described = ImageEffect::describeDescriptor(host, "/bundle");
    auto descriptor = ImageEffect::contextDescriptor(*described);
    ofxhost::Clip* defined = nullptr;
    for (const char* name : {"Source", "Matte", "Output"}) {
        ASSERT_EQ(descriptor->defineClip(name, defined), kOfxStatOK);
    }
    // Matte is optional, so on the instance it has no image to give.
    descriptor->findClip("Matte")->properties().setInt(kOfxImageClipPropOptional, 1);
    auto instance = ImageEffect::instance(*descriptor, kOfxImageEffectContextGeneral,
                                          ofxhost::ProjectSize{4, 3});
    const ofxhost::RgbaImage source(4, 3);
    // The source is 4 by 3 like the project. beginFrame sets the frame time, 2.0, that the Output
    // image is tied to.
    ofxhost::ClipImages images(source, ofxhost::HostOptions(), nullptr);
    images.beginFrame(2.0);
    for (const auto& clip : instance->clips()) {
        clip->setImages(&images);
    }
    const auto handle = [&](const char* name) { return instance->findClip(name)->handle(); };

    OfxRectD region{0, 0, 0, 0};
    ASSERT_EQ(effects.clipGetRegionOfDefinition(handle("Source"), 2.0, &region), kOfxStatOK);
    EXPECT_EQ(region.x2, 4.0);
    EXPECT_EQ(region.y2, 3.0);
    OfxPropertySetHandle first = nullptr;
    OfxPropertySetHandle second = nullptr;
    // Source images can be fetched at other times than the frame's, and two fetches give two
    // distinct handles.
    ASSERT_EQ(effects.clipGetImage(handle("Source"), 7.0, nullptr, &first), kOfxStatOK);
    ASSERT_EQ(effects.clipGetImage(handle("Source"), 7.0, nullptr, &second), kOfxStatOK);
    EXPECT_NE(first, second);
    OfxPropertySetHandle image = nullptr;
    // Output at 3.0 is not the frame's time, and Matte is not connected.
    EXPECT_EQ(effects.clipGetImage(handle("Output"), 3.0, nullptr, &image), kOfxStatFailed);
    EXPECT_EQ(effects.clipGetImage(handle("Matte"), 2.0, nullptr, &image), kOfxStatFailed);
    EXPECT_EQ(image, nullptr);
    ASSERT_EQ(effects.clipGetImage(handle("Output"), 2.0, nullptr, &image), kOfxStatOK);

    EXPECT_EQ(effects.clipReleaseImage(first), kOfxStatOK);
    // A released handle, and a null handle, are both refused.
    EXPECT_EQ(effects.clipReleaseImage(first), kOfxStatErrBadHandle);
    EXPECT_EQ(effects.clipReleaseImage(image), kOfxStatOK);
    EXPECT_EQ(effects.clipReleaseImage(nullptr), kOfxStatErrBadHandle);
    std::vector<std::string> warnings;
    // Ending the action reports the one image still held, `second`, and drops it.
    images.endAction("Render", "plug-in", warnings);
    EXPECT_EQ(warnings,
              std::vector<std::string>{"plug-in did not release 1 image of Source in Render"});
    EXPECT_EQ(effects.clipReleaseImage(second), kOfxStatErrBadHandle) << "dropped after the action";
    // images is destroyed before instance, so every clip is detached from it before the test ends.
    for (const auto& clip : instance->clips()) {
        clip->setImages(nullptr);
    }
}

TEST(MessageSuiteTest, MessagesReachTheEffectsHost) {
    const OfxMessageSuiteV2& messages = *ofxhost::messageSuite();
    Host host;
    auto described = ImageEffect::describeDescriptor(host, "/bundle");
    auto descriptor = ImageEffect::contextDescriptor(*described);
    auto instance = ImageEffect::instance(*descriptor, kOfxImageEffectContextGeneral);
    EXPECT_EQ(
        messages.message(described->handle(), kOfxMessageWarning, nullptr, "%d %s", 3, "things"),
        kOfxStatOK);
    EXPECT_EQ(messages.message(described->handle(), kOfxMessageQuestion, "", "Proceed?"),
              kOfxStatFailed)
        << "a background host cannot ask";
    EXPECT_EQ(messages.setPersistentMessage(described->handle(), kOfxMessageError, "", "x"),
              kOfxStatErrBadHandle)
        << "persistent messages need an instance";
    EXPECT_EQ(messages.setPersistentMessage(instance->handle(), kOfxMessageError, "id", "broken"),
              kOfxStatOK);
    EXPECT_EQ(messages.clearPersistentMessage(instance->handle()), kOfxStatOK);

    const auto log = host.messages().messages();
    // Three of the calls leave an entry in the log, and the third entry is the instance's
    // persistent message with its id.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].type, kOfxMessageWarning);
    EXPECT_EQ(log[0].text, "3 things");
    EXPECT_TRUE(log[2].persistent);
    EXPECT_EQ(log[2].id, "id");
}

}  // namespace
