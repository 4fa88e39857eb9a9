// One kernel pass run through the registry on the CPU back-end, with a
// registry of test launchers defined here: a pass is judged by its own
// launch only, faults and exceptions of a launcher are logged, and a kernel
// without a launcher is named.

#include <gtest/gtest.h>

#include <stdexcept>

#include "LogCapture.h"
#include "definition/XMLEffectDefinition.h"
#include "gpu/DeviceApi.h"
#include "gpu/KernelLaunch.h"
#include "gpu/KernelRegistry.h"
#include "gpu/KernelWrappers.h"
#include "support/CpuDeviceChecks.h"

namespace {

// Writes its pixel, or (when told) the pixel one to the right as well,
// which leaves the surface at the right edge.
struct WriteOnes {
    static void pixel(int x, int y, gpu::SurfaceObject surface, int width, int height, int reach) {
        if (x >= width || y >= height) {
            return;
        }
        const gpu::Float4 one{1.0f, 1.0f, 1.0f, 1.0f};
        gpu::writeSurface(one, surface, (x + reach) * static_cast<int>(sizeof(gpu::Float4)), y);
    }
};

void launchWrites(const gpu::Stream& stream, const SystemParameters& system,
                  gpu::SurfaceObject surface, int reach) {
    gpu::launchKernel<WriteOnes>(stream, gpu::gridFor(system.width, system.height), surface,
                                 system.width, system.height, reach);
}

void writesInside(const gpu::Stream& stream, const SystemParameters& system,
                  const PipelineParameters&, const SourceConnections&, const AnimatedParameters&,
                  const BundledResources&, const char*, gpu::TextureObject,
                  gpu::SurfaceObject surface) {
    launchWrites(stream, system, surface, 0);
}

void writesOutside(const gpu::Stream& stream, const SystemParameters& system,
                   const PipelineParameters&, const SourceConnections&, const AnimatedParameters&,
                   const BundledResources&, const char*, gpu::TextureObject,
                   gpu::SurfaceObject surface) {
    launchWrites(stream, system, surface, 1);
}

void throws(const gpu::Stream&, const SystemParameters&, const PipelineParameters&,
            const SourceConnections&, const AnimatedParameters&, const BundledResources&,
            const char*, gpu::TextureObject, gpu::SurfaceObject) {
    throw std::runtime_error("launcher gave up");
}

}  // namespace

// The registry this test's kernels are found in, as an effect's build
// generates it.
const KernelRegistryEntry kernelRegistry[] = {{"inside", &writesInside},
                                              {"outside", &writesOutside},
                                              {"throws", &throws},
                                              {nullptr, nullptr}};
const int registrySize = 3;

namespace {

class KernelPassTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(definition.parseFromEmbeddedXML(
            "<effect name=\"Pass Test\" category=\"Tests\"><pipeline><process name=\"p\">"
            "<cuda file=\"inside.cu\"/></process></pipeline></effect>"));
        ASSERT_EQ(cpuBackEnd().mallocArray(&array, 5, 3, true), gpu::kSuccess);
        ASSERT_EQ(cpuBackEnd().createSurfaceObject(&surface, gpu::ResourceDesc::ofArray(array)), gpu::kSuccess);
        system.width = 5;
        system.height = 3;
        system.currentPass = 2;
        system.totalPasses = 3;
    }
    void TearDown() override {
        cpuBackEnd().destroySurfaceObject(surface);
        cpuBackEnd().freeArray(array);
        EXPECT_TRUE(noLiveObjects());
    }

    void runPass(const char* kernel) {
        RunGenericCudaKernelPass(cpuStream(), system, PipelineParameters{}, SourceConnections{},
                                 AnimatedParameters{}, BundledResources{}, definition, kernel, 0,
                                 surface);
    }

    LogCapture log;
    XMLEffectDefinition definition;
    gpu::Array array = nullptr;
    gpu::SurfaceObject surface = 0;
    SystemParameters system{};
};

TEST_F(KernelPassTest, APassIsJudgedByItsOwnLaunch) {
    // An earlier failure, already reported by whoever made it.
    gpu::Array none = nullptr;
    ASSERT_EQ(cpuBackEnd().mallocArray(&none, 0, 0, false), gpu::kErrorInvalidValue);
    runPass("inside.cu");
    EXPECT_TRUE(log.hasLine("[INFO] ✅ Kernel pass 2 completed successfully"));
    EXPECT_EQ(log.text().find("LAUNCH error"), std::string::npos);
}

TEST_F(KernelPassTest, AFaultOfTheLaunchIsReportedForThePass) {
    runPass("outside.cu");
    EXPECT_TRUE(log.hasLine(
        "[ERROR] ❌ CUDA kernel LAUNCH error (pass 2): an illegal memory access was encountered"));
    EXPECT_EQ(cpuBackEnd().getLastError(), gpu::kSuccess) << "read and cleared";
}

TEST_F(KernelPassTest, ALauncherThatThrowsIsLogged) {
    runPass("throws.cu");
    EXPECT_TRUE(log.hasLine("[ERROR] Exception in CUDA kernel pass: launcher gave up"));
}

TEST_F(KernelPassTest, AKernelWithoutALauncherIsNamed) {
    runPass("missing.cu");
    EXPECT_TRUE(log.hasLine(
        "[ERROR] No multi-pass kernel function found for kernel: missing.cu (effect: Pass Test)"));
}

}  // namespace
