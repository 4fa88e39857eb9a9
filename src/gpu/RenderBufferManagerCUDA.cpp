#include "gpu/RenderBufferManagerCUDA.h"

#include <functional>
#include <vector>

#include "gpu/GpuErrors.h"
#include "gpu/final_processing.h"
#include "util/Logger.h"

namespace RenderBufferManagerCUDA {

namespace {

constexpr double kMiB = 1048576.0;
constexpr std::size_t kTexelBytes = sizeof(gpu::Float4);

Logger& log() {
    return *Logger::getInstance();
}

// Undo steps of a multi-step creation, run newest first unless dismissed.
class Rollback {
  public:
    Rollback() = default;
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;
    ~Rollback() {
        for (auto step = _steps.rbegin(); step != _steps.rend(); ++step) {
            (*step)();
        }
    }
    void add(std::function<void()> step) { _steps.push_back(std::move(step)); }
    void dismiss() { _steps.clear(); }

  private:
    std::vector<std::function<void()>> _steps;
};

}  // namespace

bool initialize(PingPongBuffers& buffers, const gpu::Stream& stream, int width, int height,
                const void*, int totalPasses) {
    gpu::Device& device = *stream.device;
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kTexelBytes;
    PingPongBuffers made;
    Rollback rollback;

    void* bufferA = nullptr;
    if (!gpu::succeeded(device, device.malloc(&bufferA, bytes), "Failed to allocate bufferA: %s")) {
        return false;
    }
    made.bufferA = static_cast<float*>(bufferA);
    rollback.add([&] { device.free(made.bufferA); });
    void* bufferB = nullptr;
    if (!gpu::succeeded(device, device.malloc(&bufferB, bytes), "Failed to allocate bufferB: %s")) {
        return false;
    }
    made.bufferB = static_cast<float*>(bufferB);
    rollback.add([&] { device.free(made.bufferB); });
    log().logMessage(LogLevel::Info,
                     "RenderBufferManager: Allocated both ping-pong buffers (%.2f MB each, %.2f "
                     "MB total)",
                     static_cast<double>(bytes) / kMiB, 2.0 * static_cast<double>(bytes) / kMiB);

    if (!gpu::succeeded(device, device.mallocArray(&made.arrayA, width, height, true),
                        "Failed to allocate CUDA array A: %s")) {
        return false;
    }
    rollback.add([&] { device.freeArray(made.arrayA); });
    if (!gpu::succeeded(device, device.mallocArray(&made.arrayB, width, height, true),
                        "Failed to allocate CUDA array B: %s")) {
        return false;
    }
    rollback.add([&] { device.freeArray(made.arrayB); });

    const gpu::TextureDesc sampling;
    if (!gpu::succeeded(device,
                        device.createTextureObject(
                            &made.textureA, gpu::ResourceDesc::ofArray(made.arrayA), sampling),
                        "Failed to create texture object A: %s")) {
        return false;
    }
    rollback.add([&] { device.destroyTextureObject(made.textureA); });
    if (!gpu::succeeded(device,
                        device.createTextureObject(
                            &made.textureB, gpu::ResourceDesc::ofArray(made.arrayB), sampling),
                        "Failed to create texture object B: %s")) {
        return false;
    }
    rollback.add([&] { device.destroyTextureObject(made.textureB); });
    if (!gpu::succeeded(
            device,
            device.createSurfaceObject(&made.surfaceA, gpu::ResourceDesc::ofArray(made.arrayA)),
            "Failed to create surface object A: %s")) {
        return false;
    }
    rollback.add([&] { device.destroySurfaceObject(made.surfaceA); });
    if (!gpu::succeeded(
            device,
            device.createSurfaceObject(&made.surfaceB, gpu::ResourceDesc::ofArray(made.arrayB)),
            "Failed to create surface object B: %s")) {
        return false;
    }

    rollback.dismiss();
    buffers = made;
    log().logMessage(LogLevel::Info,
                     "RenderBufferManager CUDA: Initialized %dx%d ping-pong buffers "
                     "(totalPasses=%d)",
                     width, height, totalPasses);
    return true;
}

namespace {

// Copies `region` of `array` into the same region of pitched memory whose
// first pixel is `frame`.
gpu::Error copyRegionFromArray(const gpu::Stream& stream, gpu::Array array, float* frame,
                               const FrameRegion& region, std::ptrdiff_t pitch) {
    auto* first = reinterpret_cast<unsigned char*>(frame) + region.y * pitch +
                  static_cast<std::ptrdiff_t>(region.x * kTexelBytes);
    return stream.device->memcpy2DFromArrayAsync(
        first, pitch, array, static_cast<std::size_t>(region.x) * kTexelBytes,
        static_cast<std::size_t>(region.y), static_cast<std::size_t>(region.width) * kTexelBytes,
        static_cast<std::size_t>(region.height), gpu::CopyKind::DeviceToDevice, stream.native);
}

}  // namespace

bool copyArrayToBuffer(const gpu::Stream& stream, gpu::Array array, float* destination,
                       const FrameRegion& region, std::ptrdiff_t destinationPitch) {
    gpu::Device& device = *stream.device;
    return gpu::succeeded(device,
                          copyRegionFromArray(stream, array, destination, region, destinationPitch),
                          "cudaMemcpy2DFromArray failed: %s") &&
           gpu::succeeded(device, device.streamSynchronize(stream.native),
                          "cudaStreamSynchronize after array→buffer copy failed: %s");
}

bool applyFinalProcessing(const gpu::Stream& stream, const SystemParameters& params,
                          const float* sourceBuffer, float* outputBuffer,
                          std::ptrdiff_t sourcePitch, std::ptrdiff_t outputPitch,
                          const FrameRegion& written) {
    if (sourceBuffer == nullptr || !(params.blend < 1.0f)) {
        log().logMessage(
            LogLevel::Debug, "Final processing: the output is the effect result (blend=%g%s)",
            static_cast<double>(params.blend), sourceBuffer == nullptr ? ", no source" : "");
        return true;
    }
    gpu::Device& device = *stream.device;
    // An error left by earlier work must not pass for the launch's own.
    static_cast<void>(device.getLastError());
    launchFinalProcessing(stream, outputBuffer, outputPitch, sourceBuffer, sourcePitch, written,
                          params);
    if (!gpu::succeeded(device, device.getLastError(),
                        "Failed to launch final processing kernel: %s") ||
        !gpu::succeeded(device, device.streamSynchronize(stream.native),
                        "Final processing kernel failed: %s")) {
        return false;
    }
    log().logMessage(LogLevel::Debug, "Final processing completed successfully");
    return true;
}

void cleanup(gpu::Device& device, PingPongBuffers& buffers) {
    if (buffers.textureA != 0) {
        device.destroyTextureObject(buffers.textureA);
    }
    if (buffers.textureB != 0) {
        device.destroyTextureObject(buffers.textureB);
    }
    if (buffers.surfaceA != 0) {
        device.destroySurfaceObject(buffers.surfaceA);
    }
    if (buffers.surfaceB != 0) {
        device.destroySurfaceObject(buffers.surfaceB);
    }
    if (buffers.arrayA != nullptr) {
        device.freeArray(buffers.arrayA);
    }
    if (buffers.arrayB != nullptr) {
        device.freeArray(buffers.arrayB);
    }
    if (buffers.bufferA != nullptr) {
        device.free(buffers.bufferA);
    }
    if (buffers.bufferB != nullptr) {
        device.free(buffers.bufferB);
    }
    buffers = PingPongBuffers();
    log().logMessage(LogLevel::Debug, "RenderBufferManager CUDA: Cleaned up");
}

}  // namespace RenderBufferManagerCUDA
