// The feedback buffers: what one pipeline or effect execution leaves for
// the next to read, in frame-sized linear buffers with textures over them.

#include "effect/FeedbackBuffers.h"

#include <stdexcept>
#include <utility>

#include "gpu/GpuErrors.h"
#include "util/Logger.h"

namespace {

// Bytes per texel, one gpu::Float4. Rows are packed with no padding, so a row of width W takes W *
// kTexelBytes bytes and a 1920 x 1080 frame takes 2,073,600 * kTexelBytes bytes; every size and
// pitch below comes from this.
constexpr std::size_t kTexelBytes = sizeof(gpu::Float4);
// Bytes per MiB; only the sizes printed in log messages use it.
constexpr double kMiB = 1048576.0;

Logger& log() {
    return *Logger::getInstance();
}

}  // namespace

// Destroys the textures before the buffers, because each texture was made over a buffer's memory
// and must not outlive it. The allocation failure paths also call this, so a failed prepare holds
// nothing.
void FeedbackBuffers::release() {
    static_cast<void>(_effectOutputTexture.reset());
    _pipelineOutputTextures.clear();
    // Logs only when something was held, so calling this again with nothing held just zeroes the
    // cached sizes.
    if (_effectOutputBuffer) {
        static_cast<void>(_effectOutputBuffer.reset());
        log().logMessage(LogLevel::Debug, "Released cached effectOutput CUDA linear buffer");
    }
    if (!_pipelineOutputBuffers.empty()) {
        const std::size_t count = _pipelineOutputBuffers.size();
        _pipelineOutputBuffers.clear();
        log().logMessage(LogLevel::Debug, "Released %zu cached pipeline CUDA linear buffers",
                         count);
    }
    // With the buffers gone, the cached size and count describe nothing. The next prepare sees
    // empty buffers, takes its first branch and allocates afresh.
    _cachedWidth = 0;
    _cachedHeight = 0;
    _cachedPipelineCount = 0;
}

// There are three cases. If nothing is held, it allocates. If the size or the count changed, it
// releases and allocates again. Otherwise it returns early and keeps the buffers. For example,
// with 1920x1080 and 2 pipelines cached, a call for 1920x1080 with 3 pipelines takes the second
// branch and ends with 3 + 1 buffers. With a pipeline count of 0 the pipeline list stays empty, so
// every call takes the first branch.
void FeedbackBuffers::prepare(gpu::Device& device, int width, int height, int pipelineCount) {
    // Computed in double so width * height cannot overflow int. The totals logged are
    // (pipelineCount + 1) frames: one per pipeline plus the effect-output buffer.
    const double frameMB = static_cast<double>(width) * height * kTexelBytes / kMiB;
    if (!_effectOutputBuffer || _pipelineOutputBuffers.empty()) {
        log().logMessage(LogLevel::Debug,
                         "Phase 3a.2: First allocation of multi-pipeline buffers (CUDA)");
    } else if (width != _cachedWidth || height != _cachedHeight ||
               pipelineCount != _cachedPipelineCount) {
        log().logMessage(LogLevel::Debug,
                         "Phase 3a.2: Dimensions/pipeline count changed (%dx%d→%dx%d, %d→%d "
                         "pipelines) - reallocating (CUDA)",
                         _cachedWidth, _cachedHeight, width, height, _cachedPipelineCount,
                         pipelineCount);
    } else {
        log().logMessage(LogLevel::Debug,
                         "Phase 3a.2: Reusing cached multi-pipeline buffers (CUDA, %d pipelines, "
                         "%.2f MB)",
                         pipelineCount, (pipelineCount + 1) * frameMB);
        return;
    }
    // allocate appends to the vectors, so they must start empty; leftover entries would shift
    // every pipeline index.
    release();
    log().logMessage(LogLevel::Debug,
                     "Phase 3a.2: Allocating CUDA linear buffers for %d pipelines (%.2f MB total) "
                     "- Metal parity",
                     pipelineCount, (pipelineCount + 1) * frameMB);
    allocate(device, width, height, pipelineCount);
    // The size is recorded only after allocate returns. When it throws, release has left the
    // cached values at zero.
    _cachedWidth = width;
    _cachedHeight = height;
    _cachedPipelineCount = pipelineCount;
    log().logMessage(LogLevel::Debug,
                     "Phase 3a.2: All CUDA arrays allocated successfully (%d pipeline arrays + 1 "
                     "effectOutput)",
                     pipelineCount);
}

// Allocates the effect-output buffer first, then one buffer per pipeline, all the same size. A
// failed first buffer needs no release, because prepare has just released everything. A failed
// later one frees the buffers made before it.
void FeedbackBuffers::allocate(gpu::Device& device, int width, int height, int pipelineCount) {
    const double frameMB = static_cast<double>(width) * height * kTexelBytes / kMiB;
    // The size is computed in size_t so a large frame does not overflow int.
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kTexelBytes;
    if (!gpu::succeeded(device, gpu::makeBuffer(device, bytes, _effectOutputBuffer),
                        "Phase 3a.2: Failed to allocate effectOutput CUDA buffer")) {
        throw std::runtime_error("Failed to allocate effectOutput CUDA buffer");
    }
    log().logMessage(LogLevel::Debug, "Phase 3a.2: Allocated effectOutput linear buffer (%.2f MB)",
                     frameMB);
    // Buffer p is what pipelineBuffer(p) returns and what the texture named "pipelineOutput_<p>"
    // reads.
    for (int p = 0; p < pipelineCount; ++p) {
        gpu::UniqueBuffer buffer;
        if (!gpu::succeeded(device, gpu::makeBuffer(device, bytes, buffer),
                            "Phase 3a.2: Failed to allocate pipelineOutput[%d] CUDA buffer", p)) {
            release();
            throw std::runtime_error("Failed to allocate pipeline CUDA buffer");
        }
        _pipelineOutputBuffers.push_back(std::move(buffer));
        log().logMessage(LogLevel::Debug,
                         "Phase 3a.2: Allocated pipelineOutput[%d] linear buffer (%.2f MB)", p,
                         frameMB);
    }

    // Kernels read the feedback through these textures: a frame without one
    // would render wrong, and the buffers would be kept without it. So a
    // failure releases them all and fails the frame; the next one starts
    // afresh.
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(width) * kTexelBytes;
    // Describes a buffer as a pitch-2D resource of width x height texels. The pitch equals the
    // packed row size; for a width of 1920 it is 1920 * kTexelBytes.
    const auto over = [&](const gpu::UniqueBuffer& buffer) {
        return gpu::ResourceDesc::ofPitch2D(buffer.get(), pitch, width, height);
    };
    if (!gpu::succeeded(device,
                        gpu::makeTexture(device, over(_effectOutputBuffer), gpu::TextureDesc(),
                                         _effectOutputTexture),
                        "Failed to create cached effectOutput pitch2D texture")) {
        release();
        throw std::runtime_error("Failed to create the effectOutput texture");
    }
    // Walks the buffers actually made, in order, so texture p always views buffer p.
    for (std::size_t p = 0; p < _pipelineOutputBuffers.size(); ++p) {
        gpu::UniqueTexture texture;
        if (!gpu::succeeded(device,
                            gpu::makeTexture(device, over(_pipelineOutputBuffers[p]),
                                             gpu::TextureDesc(), texture),
                            "Failed to create cached pipelineOutput_%zu pitch2D texture", p)) {
            release();
            throw std::runtime_error("Failed to create a pipelineOutput texture");
        }
        _pipelineOutputTextures.push_back(std::move(texture));
    }
    // The count logged is the pipeline textures plus the effect-output texture.
    log().logMessage(LogLevel::Debug,
                     "Phase 3a.2: Created %d cached pitch2D texture objects (Metal parity, reused "
                     "across frames)",
                     static_cast<int>(_pipelineOutputTextures.size()) + 1);
}

// Adds nothing before prepare, after release, or when there are no pipeline textures, not even
// "effectOutput". Existing entries with the same names are overwritten, and the names run from
// pipelineOutput_0 to pipelineOutput_<n-1>.
void FeedbackBuffers::addTextures(std::map<std::string, gpu::TextureObject>& textures) const {
    if (!_effectOutputTexture || _pipelineOutputTextures.empty()) {
        return;
    }
    textures["effectOutput"] = _effectOutputTexture.get();
    for (std::size_t p = 0; p < _pipelineOutputTextures.size(); ++p) {
        textures["pipelineOutput_" + std::to_string(p)] = _pipelineOutputTextures[p].get();
    }
    const int pipelineTextures = static_cast<int>(_pipelineOutputTextures.size());
    log().logMessage(LogLevel::Debug,
                     "Phase 3a.3: Using %d cached CUDA texture objects (effectOutput + %d "
                     "pipelines)",
                     pipelineTextures + 1, pipelineTextures);
}

// Does no bounds check, so `index` must lie in [0, pipelineCount()).
float* FeedbackBuffers::pipelineBuffer(int index) const {
    return _pipelineOutputBuffers[static_cast<std::size_t>(index)].pixels();
}

void FeedbackBuffers::copyPipelineToEffectOutput(int index, const gpu::Stream& stream) {
    // A negative index, or one past the last pipeline (including every index after release), is
    // logged and copies nothing.
    if (index < 0 || index >= static_cast<int>(_pipelineOutputBuffers.size())) {
        log().logMessage(LogLevel::Error, "Invalid pipeline index %d for feedback copy", index);
        return;
    }
    gpu::Device& device = *stream.device;
    // Both buffers were allocated with this same byte count, so the copy fills the effect-output
    // buffer exactly.
    const std::size_t bytes = static_cast<std::size_t>(_cachedWidth) *
                              static_cast<std::size_t>(_cachedHeight) * kTexelBytes;
    gpu::Error error = device.memcpyAsync(
        _effectOutputBuffer.get(), _pipelineOutputBuffers[static_cast<std::size_t>(index)].get(),
        bytes, gpu::CopyKind::DeviceToDevice, stream.native);
    if (!gpu::succeeded(device, error, "CUDA feedback copy failed (pipeline %d → effectOutput)",
                        index)) {
        return;
    }
    // Waits for the copy so the effect-output buffer holds it when this returns. A failed enqueue
    // returns before waiting.
    error = device.streamSynchronize(stream.native);
    if (!gpu::succeeded(device, error, "CUDA stream sync after feedback copy failed")) {
        return;
    }
    log().logMessage(LogLevel::Error,
                     "✅ Feedback: Copied pipeline %d output to effectOutput (%.2f MB, CUDA, linear "
                     "buffers)",
                     index, static_cast<double>(bytes) / kMiB);
}

// The output's rows are rowBytes apart and may be padded, while the effect-output buffer is
// packed. The 2D copy takes width * kTexelBytes bytes from each of _cachedHeight rows and drops
// any padding. `output` must hold at least that many rows, each at least that wide. Without a
// prepared buffer it returns silently.
void FeedbackBuffers::copyOutputToEffectOutput(const float* output, int rowBytes,
                                               const gpu::Stream& stream) {
    if (!_effectOutputBuffer) {
        return;
    }
    gpu::Device& device = *stream.device;
    const std::size_t packedRow = static_cast<std::size_t>(_cachedWidth) * kTexelBytes;
    gpu::Error error =
        device.memcpy2DAsync(_effectOutputBuffer.get(), static_cast<std::ptrdiff_t>(packedRow),
                             output, rowBytes, packedRow, static_cast<std::size_t>(_cachedHeight),
                             gpu::CopyKind::DeviceToDevice, stream.native);
    // Synchronizes only when the copy was queued, so the single check below reports whichever step
    // failed.
    if (error == gpu::kSuccess) {
        error = device.streamSynchronize(stream.native);
    }
    if (!gpu::succeeded(device, error, "CUDA feedback copy failed (output → effectOutput)")) {
        return;
    }
    log().logMessage(
        LogLevel::Error, "✅ Feedback: Copied the output image to effectOutput (%.2f MB)",
        static_cast<double>(packedRow * static_cast<std::size_t>(_cachedHeight)) / kMiB);
}
