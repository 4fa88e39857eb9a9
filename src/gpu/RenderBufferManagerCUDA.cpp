/*
 * Builds, copies out of and releases the ping-pong storage of one manager, and runs the final
 * blend. Every call goes through the stream's device, so the same code serves either back-end.
 * `initialize` assembles everything in a local `PingPongBuffers` and moves it into the caller's
 * only after the last object is made, so a failure leaves the caller's storage as it was and drops
 * the partial set with the local. The array copy and the blend both wait on the stream before
 * reporting success, so their results can be read as soon as they return.
 */
#include "gpu/RenderBufferManagerCUDA.h"

#include <utility>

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

}  // namespace

bool initialize(PingPongBuffers& buffers, const gpu::Stream& stream, int width, int height,
                const void*, int totalPasses) {
    gpu::Device& device = *stream.device;
    // Both factors are widened to size_t before multiplying, so a large frame cannot overflow int;
    // the same byte count sizes both linear buffers.
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kTexelBytes;
    PingPongBuffers made;
    // The `||` chain stops at the first failure, so bufferB is never attempted once bufferA fails;
    // `gpu::succeeded` has already logged the reason.
    if (!gpu::succeeded(device, gpu::makeBuffer(device, bytes, made.bufferA),
                        "Failed to allocate bufferA") ||
        !gpu::succeeded(device, gpu::makeBuffer(device, bytes, made.bufferB),
                        "Failed to allocate bufferB")) {
        return false;
    }
    log().logMessage(LogLevel::Info,
                     "RenderBufferManager: Allocated both ping-pong buffers (%.2f MB each, %.2f "
                     "MB total)",
                     static_cast<double>(bytes) / kMiB, 2.0 * static_cast<double>(bytes) / kMiB);

    // One default-constructed description serves both textures, so A and B are sampled alike
    // whichever one a pass reads.
    const gpu::TextureDesc sampling;
    // The arrays must exist before the texture and surface objects built over them, which is why
    // they come first in this chain.
    if (!gpu::succeeded(device, gpu::makeArray(device, width, height, true, made.arrayA),
                        "Failed to allocate CUDA array A") ||
        !gpu::succeeded(device, gpu::makeArray(device, width, height, true, made.arrayB),
                        "Failed to allocate CUDA array B") ||
        !gpu::succeeded(device,
                        gpu::makeTexture(device, gpu::ResourceDesc::ofArray(made.arrayA.get()),
                                         sampling, made.textureA),
                        "Failed to create texture object A") ||
        !gpu::succeeded(device,
                        gpu::makeTexture(device, gpu::ResourceDesc::ofArray(made.arrayB.get()),
                                         sampling, made.textureB),
                        "Failed to create texture object B") ||
        !gpu::succeeded(
            device,
            gpu::makeSurface(device, gpu::ResourceDesc::ofArray(made.arrayA.get()), made.surfaceA),
            "Failed to create surface object A") ||
        !gpu::succeeded(
            device,
            gpu::makeSurface(device, gpu::ResourceDesc::ofArray(made.arrayB.get()), made.surfaceB),
            "Failed to create surface object B")) {
        return false;
    }
    // This is the only write to `buffers`, reached only when all eight objects exist.
    buffers = std::move(made);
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
    // The byte address of the region's top-left pixel: `region.y` rows of `pitch` bytes, plus
    // `region.x` texels. With a negative pitch the row step runs toward lower addresses.
    auto* first = reinterpret_cast<unsigned char*>(frame) + region.y * pitch +
                  static_cast<std::ptrdiff_t>(region.x * kTexelBytes);
    // The array side takes its x offset in bytes and its y offset in rows, so the copy reads the
    // same region of the array that it writes in the frame.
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
                          "cudaMemcpy2DFromArray failed") &&
           gpu::succeeded(device, device.streamSynchronize(stream.native),
                          "cudaStreamSynchronize after array→buffer copy failed");
}

bool applyFinalProcessing(const gpu::Stream& stream, const SystemParameters& params,
                          const float* sourceBuffer, float* outputBuffer,
                          std::ptrdiff_t sourcePitch, std::ptrdiff_t outputPitch,
                          const FrameRegion& written) {
    // `!(blend < 1)` is true for 1, for more than 1 and for NaN, so all three skip the kernel, as
    // does a null source.
    if (sourceBuffer == nullptr || !(params.blend < 1.0f)) {
        log().logMessage(
            LogLevel::Debug, "Final processing: the output is the effect result (blend=%g%s)",
            static_cast<double>(params.blend), sourceBuffer == nullptr ? ", no source" : "");
        return true;
    }
    gpu::Device& device = *stream.device;
    // An error left by earlier work must not pass for the launch's own.
    static_cast<void>(device.getLastError());
    // The launch itself returns nothing. Its failure is read from the last error right after it,
    // and an error raised while the kernel runs shows up in the synchronize.
    launchFinalProcessing(stream, outputBuffer, outputPitch, sourceBuffer, sourcePitch, written,
                          params);
    if (!gpu::succeeded(device, device.getLastError(),
                        "Failed to launch final processing kernel") ||
        !gpu::succeeded(device, device.streamSynchronize(stream.native),
                        "Final processing kernel failed")) {
        return false;
    }
    log().logMessage(LogLevel::Debug, "Final processing completed successfully");
    return true;
}

// After this call `buffers` is empty, so a later `initialize` meets the precondition that it start
// empty.
void cleanup(PingPongBuffers& buffers) {
    // Moved out whole, so the objects go in the reverse order of their making.
    static_cast<void>(std::exchange(buffers, PingPongBuffers()));
    log().logMessage(LogLevel::Debug, "RenderBufferManager CUDA: Cleaned up");
}

}  // namespace RenderBufferManagerCUDA
