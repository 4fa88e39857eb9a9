/*
 * Owns two frame-sized ping-pong buffers, A and B, on one device and tells each pass, by its
 * index, which to read and which to write. Even passes write A, odd passes write B, and each pass
 * after the first reads what the previous one wrote. initializeCUDA allocates or reuses the pair
 * and must succeed before any getter returns a non-zero handle. Direct output surfaces for caller
 * buffers are created on demand and cached until cleanup. Process-wide initialisation counts are
 * kept behind a mutex.
 */
#include "gpu/RenderBufferManager.h"

#include <ctime>
#include <mutex>
#include <utility>

#include "util/Logger.h"

namespace {

// Initialisation figures of all managers of the process, reported once a
// second.
struct Diagnostics {
    std::mutex mutex;
    int totalInits = 0;
    int totalFailures = 0;
    int dstImgBufferChanges = 0;
    const void* lastDstImgBuffer = nullptr;
    std::time_t lastReportTime = 0;
};

// This is a function-local static, so the figures are built on first use and shared by every
// manager in the process.
Diagnostics& diagnostics() {
    static Diagnostics figures;
    return figures;
}

Logger& log() {
    return *Logger::getInstance();
}

// Counts an allocation and any change of destination buffer since the previous call. When the
// wall-clock second differs from the last call's, it logs and resets the counts. The very first
// call only records the time, because lastReportTime starts at 0.
void countInitialisation(const void* dstImgBuffer) {
    Diagnostics& figures = diagnostics();
    std::lock_guard<std::mutex> lock(figures.mutex);
    ++figures.totalInits;
    if (dstImgBuffer != figures.lastDstImgBuffer) {
        ++figures.dstImgBufferChanges;
        figures.lastDstImgBuffer = dstImgBuffer;
    }
    const std::time_t now = std::time(nullptr);
    if (now != figures.lastReportTime && figures.lastReportTime != 0) {
        log().logMessage(LogLevel::Info,
                         "📊 RenderBufferManager CUDA metrics (last second): %d inits, %d "
                         "failures, %d dstImgBuffer changes",
                         figures.totalInits, figures.totalFailures, figures.dstImgBufferChanges);
        figures.totalInits = 0;
        figures.totalFailures = 0;
        figures.dstImgBufferChanges = 0;
    }
    // The time is updated on every call, so a report needs two calls in different seconds. Quiet
    // seconds produce no report.
    figures.lastReportTime = now;
}

void countFailure() {
    Diagnostics& figures = diagnostics();
    std::lock_guard<std::mutex> lock(figures.mutex);
    ++figures.totalFailures;
}

}  // namespace

RenderBufferManager::~RenderBufferManager() {
    cleanup();
}

bool RenderBufferManager::initializeCUDA(int width, int height, const gpu::Stream& stream,
                                         const void* dstImgBuffer, int totalPasses) {
    // With the same device and size, the existing buffers are kept whatever the pass count; only
    // the recorded count is updated.
    if (_initialized && _device == stream.device && width == _width && height == _height) {
        if (totalPasses == _totalPasses) {
            log().logMessage(LogLevel::Debug,
                             "RenderBufferManager: Reusing existing buffers (%dx%d)", width,
                             height);
        } else {
            log().logMessage(LogLevel::Debug,
                             "RenderBufferManager: Pass count changed (%d→%d) but reusing buffers "
                             "(same size)",
                             _totalPasses, totalPasses);
            _totalPasses = totalPasses;
        }
        return true;
    }
    if (_initialized) {
        if (stream.device != _device) {
            log().logMessage(LogLevel::Debug,
                             "RenderBufferManager: Back-end changed (%s→%s) - reallocating",
                             _device->name(), stream.device->name());
        } else {
            log().logMessage(LogLevel::Debug,
                             "RenderBufferManager: Dimensions changed (%dx%d→%dx%d) - reallocating",
                             _width, _height, width, height);
        }
        // A change of device or size frees everything, cached direct surfaces included, before the
        // new allocation.
        cleanup();
    }

    // This is counted before the size check, so a failed attempt counts as both an initialisation
    // and a failure.
    countInitialisation(dstImgBuffer);
    _width = width;
    _height = height;
    // Bytes per buffer: 1920 x 1080 x 16 bytes gives 33177600, logged as 31.64 MB. The 64-bit
    // product keeps large frames from overflowing int.
    _bufferSize = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                  sizeof(gpu::Float4);
    log().logMessage(LogLevel::Info,
                     "RenderBufferManager: Allocating CUDA ping-pong buffers (%dx%d, %.2f MB each)",
                     width, height, static_cast<double>(_bufferSize) / 1048576.0);
    // Non-positive sizes fail without calling the CUDA side. On failure _initialized stays false,
    // so every getter returns 0 or null.
    if (width <= 0 || height <= 0 ||
        !RenderBufferManagerCUDA::initialize(_buffers, stream, width, height, dstImgBuffer,
                                             totalPasses)) {
        log().logMessage(LogLevel::Error, "Failed to initialize CUDA buffers");
        countFailure();
        return false;
    }
    // Device and pass count are recorded only after success, so the reuse check compares against a
    // working allocation.
    _device = stream.device;
    _totalPasses = totalPasses;
    _initialized = true;
    log().logMessage(LogLevel::Info, "RenderBufferManager: CUDA buffers initialized successfully");
    return true;
}

bool RenderBufferManager::requireInitialized() const {
    if (!_initialized) {
        log().logMessage(LogLevel::Error, "RenderBufferManager not initialized");
    }
    return _initialized;
}

// Pass 0 gets 0 because no buffer holds its input. Pass 1 reads A, pass 2 reads B, and so on: the
// buffer the previous pass wrote.
gpu::TextureObject RenderBufferManager::getInputTexture(int passIndex) const {
    if (!requireInitialized() || passIndex <= 0) {
        return 0;
    }
    return passIndex % 2 == 1 ? _buffers.textureA.get() : _buffers.textureB.get();
}

gpu::SurfaceObject RenderBufferManager::getOutputSurface(int passIndex) const {
    if (!requireInitialized()) {
        return 0;
    }
    // Even indices write A and odd ones write B. A negative odd index gives -1 % 2 == -1, so it
    // also lands on B.
    return passIndex % 2 == 0 ? _buffers.surfaceA.get() : _buffers.surfaceB.get();
}

float* RenderBufferManager::getInputBuffer(int passIndex) const {
    if (!requireInitialized() || passIndex <= 0) {
        return nullptr;
    }
    return passIndex % 2 == 1 ? _buffers.bufferA.pixels() : _buffers.bufferB.pixels();
}

float* RenderBufferManager::getOutputBuffer(int passIndex) const {
    if (!requireInitialized()) {
        return nullptr;
    }
    return passIndex % 2 == 0 ? _buffers.bufferA.pixels() : _buffers.bufferB.pixels();
}

float* RenderBufferManager::getFinalOutput(int totalPasses) const {
    // The last pass is totalPasses - 1. Three passes end with pass 2, whose output is A.
    return getOutputBuffer(totalPasses - 1);
}

gpu::SurfaceObject RenderBufferManager::getDirectOutputSurface(const gpu::Stream& stream,
                                                               float* buffer, std::ptrdiff_t pitch,
                                                               int width, int height) {
    // Direct surfaces are made only for the allocated device and frame size, and never again once
    // the device has reported the surface kind unsupported.
    if (!_initialized || _directUnsupported || stream.device != _device || width != _width ||
        height != _height) {
        return 0;
    }
    // Surfaces are cached by buffer pointer and pitch, so a repeated destination reuses its
    // handle.
    for (const DirectSurface& known : _directSurfaces) {
        if (known.buffer == buffer && known.pitch == pitch) {
            return known.surface.get();
        }
    }
    gpu::UniqueSurface surface;
    const gpu::Error error = gpu::makeSurface(
        *_device, gpu::ResourceDesc::ofPitch2D(buffer, pitch, width, height), surface);
    if (error != gpu::kSuccess) {
        // The array path and the final copy serve instead.
        log().logMessage(LogLevel::Debug,
                         "No direct output surface (%s): the last pass writes an array, copied "
                         "to the output",
                         _device->getErrorString(error));
        // Clears the error the failed creation left, so that a later error check does not read it.
        static_cast<void>(_device->getLastError());
        // Only kErrorNotSupported stops later attempts; any other failure lets the next call try
        // again.
        _directUnsupported = error == gpu::kErrorNotSupported;
        return 0;
    }
    const gpu::SurfaceObject handle = surface.get();
    _directSurfaces.push_back(DirectSurface{buffer, pitch, std::move(surface)});
    return handle;
}

bool RenderBufferManager::copyFinalArrayToBuffer(const gpu::Stream& stream, int totalPasses,
                                                 float* destination, int, int,
                                                 std::ptrdiff_t destinationPitch,
                                                 const FrameRegion& region) {
    if (!_initialized) {
        log().logMessage(LogLevel::Error, "RenderBufferManager not initialized for final copy");
        return false;
    }
    // The last pass index is totalPasses - 1, which is even when totalPasses is odd, so that pass
    // wrote array A. Three passes end in A, four in B.
    const bool arrayA = totalPasses % 2 != 0;
    log().logMessage(LogLevel::Info,
                     "Copying final result from cudaArray%s to output buffer (pitch=%d bytes)",
                     arrayA ? "A" : "B", static_cast<int>(destinationPitch));
    return RenderBufferManagerCUDA::copyArrayToBuffer(
        stream, arrayA ? _buffers.arrayA.get() : _buffers.arrayB.get(), destination, region,
        destinationPitch);
}

bool RenderBufferManager::applyFinalProcessing(const gpu::Stream& stream,
                                               const SystemParameters& systemParameters,
                                               const float* sourceBuffer, float* outputBuffer, int,
                                               int, std::ptrdiff_t sourcePitch,
                                               std::ptrdiff_t outputPitch,
                                               const FrameRegion& written) {
    if (!_initialized) {
        log().logMessage(LogLevel::Error,
                         "RenderBufferManager not initialized for final processing");
        return false;
    }
    return RenderBufferManagerCUDA::applyFinalProcessing(
        stream, systemParameters, sourceBuffer, outputBuffer, sourcePitch, outputPitch, written);
}

void RenderBufferManager::cleanup() {
    if (!_initialized) {
        return;
    }
    // The cache is emptied and the unsupported flag reset, so the next allocation starts with no
    // direct surfaces and may try them again.
    _directSurfaces.clear();
    _directUnsupported = false;
    RenderBufferManagerCUDA::cleanup(_buffers);
    _initialized = false;
    _device = nullptr;
    log().logMessage(LogLevel::Debug, "RenderBufferManager: CUDA buffers cleaned up");
}
