// The objects of the CPU back-end: counted while alive, released only once,
// made only where CUDA would make them, and failed on request for fault
// injection; and its per-thread last error.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <thread>

#include "gpu/cpu/CpuDevice.h"
#include "support/CpuDeviceChecks.h"

namespace {

using gpu::cpu::LiveObjects;

// The function compares each kind on its own, so a count that is right in total but wrong by kind
// still fails.
bool counts(const LiveObjects& live, int buffers, int arrays, int textures, int surfaces) {
    return live.buffers == buffers && live.arrays == arrays && live.textures == textures &&
           live.surfaces == surfaces;
}

// One object of each kind: a buffer, an array made for surfaces, and a
// texture and a surface over the array.
class CpuDeviceObjectsTest : public testing::Test {
  protected:
    // A failing ASSERT here stops the test before its body runs. The texture and the surface are
    // both over the array, so the tests release them before the array.
    void SetUp() override {
        ASSERT_EQ(device.malloc(&buffer, 100), gpu::kSuccess);
        // The true argument is what lets the array back the surface. CpuDeviceRefusalTest shows
        // that a surface over a plain array is refused.
        ASSERT_EQ(device.mallocArray(&array, 3, 2, true), gpu::kSuccess);
        ASSERT_EQ(device.createTextureObject(&texture, gpu::ResourceDesc::ofArray(array),
                                             gpu::TextureDesc()),
                  gpu::kSuccess);
        ASSERT_EQ(device.createSurfaceObject(&surface, gpu::ResourceDesc::ofArray(array)), gpu::kSuccess);
    }

    // The counts asserted in these tests assume nothing is alive when a test starts. Each test
    // keeps this by releasing all it made and ending on noLiveObjects.
    gpu::cpu::CpuDevice& device = cpuBackEnd();
    void* buffer = nullptr;
    gpu::Array array = nullptr;
    gpu::TextureObject texture = 0;
    gpu::SurfaceObject surface = 0;
};

TEST_F(CpuDeviceObjectsTest, CountsTheObjectsAliveOfEachKind) {
    EXPECT_TRUE(counts(device.liveObjects(), 1, 1, 1, 1));
    EXPECT_EQ(device.destroySurfaceObject(surface), gpu::kSuccess);
    EXPECT_EQ(device.destroyTextureObject(texture), gpu::kSuccess);
    // With the texture and the surface destroyed, only the buffer and the array remain.
    EXPECT_TRUE(counts(device.liveObjects(), 1, 1, 0, 0));
    EXPECT_EQ(device.freeArray(array), gpu::kSuccess);
    EXPECT_EQ(device.free(buffer), gpu::kSuccess);
    EXPECT_TRUE(noLiveObjects());
}

// Releasing an object twice, or one the back-end never issued, is an error
// left as the last error; releasing null is not.
TEST_F(CpuDeviceObjectsTest, ReleasesOnlyWhatItIssuedAndOnlyOnce) {
    ASSERT_EQ(device.destroySurfaceObject(surface), gpu::kSuccess);
    ASSERT_EQ(device.destroyTextureObject(texture), gpu::kSuccess);
    ASSERT_EQ(device.freeArray(array), gpu::kSuccess);
    ASSERT_EQ(device.free(buffer), gpu::kSuccess);

    // The handles keep their old values after release. A second release of a texture or surface
    // reports an invalid resource handle, and a second release of memory reports an invalid value.
    EXPECT_EQ(device.destroySurfaceObject(surface), gpu::kErrorInvalidResourceHandle);
    EXPECT_EQ(device.destroyTextureObject(texture), gpu::kErrorInvalidResourceHandle);
    EXPECT_EQ(device.freeArray(array), gpu::kErrorInvalidValue);
    EXPECT_EQ(device.free(buffer), gpu::kErrorInvalidValue);
    int stackValue = 0;
    // This is the address of a local variable, which the back-end never issued.
    EXPECT_EQ(device.free(&stackValue), gpu::kErrorInvalidValue);
    EXPECT_EQ(device.getLastError(), gpu::kErrorInvalidValue);
    // The read at the line above cleared the error.
    EXPECT_EQ(device.getLastError(), gpu::kSuccess);

    // Releasing null succeeds without setting an error: the last error, cleared just before, is
    // still success afterwards.
    EXPECT_EQ(device.free(nullptr), gpu::kSuccess);
    EXPECT_EQ(device.freeArray(nullptr), gpu::kSuccess);
    EXPECT_EQ(device.getLastError(), gpu::kSuccess);
    EXPECT_TRUE(noLiveObjects());
}

// Textures need an array of the back-end or pitched memory that can hold
// the image; surfaces need an array made for surface access.
TEST(CpuDeviceRefusalTest, RefusesObjectsOverWhatCannotBackThem) {
    gpu::cpu::CpuDevice& device = cpuBackEnd();
    gpu::Array plain = nullptr;
    ASSERT_EQ(device.mallocArray(&plain, 2, 2, false), gpu::kSuccess);
    // The handle is preset to 1 so the check below shows that a refused creation writes 0.
    gpu::SurfaceObject surface = 1;
    EXPECT_EQ(device.createSurfaceObject(&surface, gpu::ResourceDesc::ofArray(plain)), gpu::kErrorInvalidResourceHandle);
    EXPECT_EQ(surface, 0u);

    gpu::TextureObject texture = 1;
    EXPECT_EQ(device.createTextureObject(&texture, gpu::ResourceDesc::ofArray(nullptr),
                                         gpu::TextureDesc()),
              gpu::kErrorInvalidResourceHandle);
    EXPECT_EQ(texture, 0u);
    const std::array<float, 16> pixels{};
    // The 16 floats are exactly 2 x 2 texels at a pitch of 32 bytes. A 16-byte pitch is shorter
    // than a row of 2 texels, and a width of 0 describes no image.
    EXPECT_EQ(
        device.createTextureObject(&texture, gpu::ResourceDesc::ofPitch2D(pixels.data(), 16, 2, 2),
                                   gpu::TextureDesc()),
        gpu::kErrorInvalidValue);
    EXPECT_EQ(
        device.createTextureObject(&texture, gpu::ResourceDesc::ofPitch2D(pixels.data(), 32, 0, 2),
                                   gpu::TextureDesc()),
        gpu::kErrorInvalidValue);
    gpu::Array array = nullptr;
    EXPECT_EQ(device.mallocArray(&array, 0, 4, false), gpu::kErrorInvalidValue);

    // A pitched texture over one of the back-end's buffers must fit in it.
    void* buffer = nullptr;
    // The buffer holds 96 bytes, which is 3 rows at pitch 32. A height of 4 would need 128 bytes,
    // while a height of 3 fits exactly.
    ASSERT_EQ(device.malloc(&buffer, 3 * 32), gpu::kSuccess);
    EXPECT_EQ(device.createTextureObject(&texture, gpu::ResourceDesc::ofPitch2D(buffer, 32, 2, 4),
                                         gpu::TextureDesc()),
              gpu::kErrorInvalidValue);
    EXPECT_EQ(device.createTextureObject(&texture, gpu::ResourceDesc::ofPitch2D(buffer, 32, 2, 3),
                                         gpu::TextureDesc()),
              gpu::kSuccess);
    EXPECT_EQ(device.destroyTextureObject(texture), gpu::kSuccess);
    EXPECT_EQ(device.free(buffer), gpu::kSuccess);
    EXPECT_EQ(device.freeArray(plain), gpu::kSuccess);
    // Later successful calls do not clear the last error, so it is still the one from the refused
    // creation at 565.
    EXPECT_EQ(device.getLastError(), gpu::kErrorInvalidValue);
    EXPECT_TRUE(noLiveObjects());
}

// Creations in a fixed order, one of each kind; the n-th fails.
class FailNthCreationTest : public testing::TestWithParam<int> {};

TEST_P(FailNthCreationTest, FailsExactlyTheNthCreationAsOutOfMemory) {
    gpu::cpu::CpuDevice& device = cpuBackEnd();
    gpu::Array target = nullptr;
    // The target is made before the fault is armed, so it is not one of the four creations
    // counted. It also backs the texture and the surface, so a failing array creation cannot take
    // their backing away.
    ASSERT_EQ(device.mallocArray(&target, 2, 2, true), gpu::kSuccess);

    const int failing = GetParam();
    void* buffer = nullptr;
    gpu::Array array = nullptr;
    gpu::TextureObject texture = 0;
    gpu::SurfaceObject surface = 0;
    std::array<gpu::Error, 4> results{};
    {
        ScopedCreationFault fault(failing);
        // The clauses of a braced initialiser are evaluated left to right, so creation n is always
        // the n-th call.
        results = {device.malloc(&buffer, 64), device.mallocArray(&array, 2, 2, false),
                   device.createTextureObject(&texture, gpu::ResourceDesc::ofArray(target),
                                              gpu::TextureDesc()),
                   device.createSurfaceObject(&surface, gpu::ResourceDesc::ofArray(target))};
        // The last error survives later successes. With failing set to 1, the three successful
        // creations after the failure still leave it as the memory allocation error.
        EXPECT_EQ(device.getLastError(), gpu::kErrorMemoryAllocation);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(results[static_cast<std::size_t>(i)],
                  i + 1 == failing ? gpu::kErrorMemoryAllocation : gpu::kSuccess)
            << "creation " << i + 1;
    }
    // The failed creation hands out nothing and counts nothing.
    EXPECT_EQ(buffer == nullptr, failing == 1);
    EXPECT_EQ(array == nullptr, failing == 2);
    EXPECT_EQ(texture == 0, failing == 3);
    EXPECT_EQ(surface == 0, failing == 4);
    // The target plus the three creations that succeeded make 4 live objects.
    EXPECT_EQ(device.liveObjects().total(), 1 + 3);

    if (surface != 0) {
        device.destroySurfaceObject(surface);
    }
    if (texture != 0) {
        device.destroyTextureObject(texture);
    }
    // These calls need no check because freeArray and free accept null, as CpuDeviceObjectsTest
    // shows.
    device.freeArray(array);
    device.free(buffer);
    device.freeArray(target);
    EXPECT_EQ(device.getLastError(), gpu::kSuccess);
    EXPECT_TRUE(noLiveObjects());
}

INSTANTIATE_TEST_SUITE_P(EachCreation, FailNthCreationTest, testing::Values(1, 2, 3, 4));

TEST(FailNthCreationTest, OneArmingFailsOneCreationAndZeroDisarms) {
    gpu::cpu::CpuDevice& device = cpuBackEnd();
    std::array<void*, 3> buffers{};
    // Arming with 1 fails only the next creation; the one after it succeeds again.
    device.failNthCreation(1);
    EXPECT_EQ(device.malloc(&buffers[0], 8), gpu::kErrorMemoryAllocation);
    EXPECT_EQ(device.getLastError(), gpu::kErrorMemoryAllocation);
    EXPECT_EQ(device.malloc(&buffers[1], 8), gpu::kSuccess);
    device.failNthCreation(2);
    device.failNthCreation(0);
    // The 2 armed just before was replaced by 0, so both creations succeed. buffers[0] was left
    // null by the first failure and is filled here.
    EXPECT_EQ(device.malloc(&buffers[0], 8), gpu::kSuccess);
    EXPECT_EQ(device.malloc(&buffers[2], 8), gpu::kSuccess);
    for (void* buffer : buffers) {
        EXPECT_EQ(device.free(buffer), gpu::kSuccess);
    }
    EXPECT_TRUE(noLiveObjects());
}

// The back-end's buffers are its device memory, from their first to their
// last byte; anything else is unregistered host memory, as CUDA sees it.
TEST(CpuDeviceMemoryTest, PointerAttributesTellItsBuffersFromHostMemory) {
    gpu::cpu::CpuDevice& device = cpuBackEnd();
    void* buffer = nullptr;
    ASSERT_EQ(device.malloc(&buffer, 100), gpu::kSuccess);
    auto* bytes = static_cast<unsigned char*>(buffer);
    const int hostValue = 0;
    struct Probe {
        const void* pointer;
        gpu::MemoryType type;
    };
    // Bytes 0 to 99 of the 100-byte buffer are device memory, and byte 100, one past the end, is
    // not.
    const Probe probes[] = {{bytes, gpu::MemoryType::Device},
                            {bytes + 37, gpu::MemoryType::Device},
                            {bytes + 99, gpu::MemoryType::Device},
                            {bytes + 100, gpu::MemoryType::Unregistered},
                            {&hostValue, gpu::MemoryType::Unregistered},
                            {nullptr, gpu::MemoryType::Unregistered}};
    for (const Probe& probe : probes) {
        // The type is preset to a value no probe expects, so each check shows that the call wrote
        // the type.
        gpu::MemoryType type = gpu::MemoryType::Managed;
        EXPECT_EQ(device.pointerGetAttributes(&type, probe.pointer), gpu::kSuccess);
        EXPECT_EQ(type, probe.type) << probe.pointer;
    }
    EXPECT_EQ(device.free(buffer), gpu::kSuccess);

    // An empty buffer is no buffer.
    void* empty = &buffer;
    EXPECT_EQ(device.malloc(&empty, 0), gpu::kSuccess);
    EXPECT_EQ(empty, nullptr);
    EXPECT_TRUE(noLiveObjects());
}

TEST(CpuDeviceErrorTest, TheLastErrorBelongsToTheThreadThatCausedIt) {
    gpu::cpu::CpuDevice& device = cpuBackEnd();
    // The back-end never issued the device object's own address, so freeing it is refused.
    EXPECT_EQ(device.free(&device), gpu::kErrorInvalidValue);
    // The value is preset to something other than success, so the check shows that the other
    // thread read and wrote it.
    gpu::Error seenElsewhere = gpu::kErrorNotSupported;
    std::thread other([&] { seenElsewhere = device.getLastError(); });
    // Joining before the read orders the other thread's write before the check on the next line.
    other.join();
    EXPECT_EQ(seenElsewhere, gpu::kSuccess);
    // The other thread's read did not clear this thread's error.
    EXPECT_EQ(device.getLastError(), gpu::kErrorInvalidValue);
}

}  // namespace
