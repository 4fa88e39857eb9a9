/*
 * Runs one process of the effect's pipeline for one frame. The setters store borrowed inputs. Then
 * run() checks the back-end's pass decision, and runPasses() chains every kernel execution as one
 * numbered pass through the buffer manager's storage. Passes are counted first because the buffer
 * manager is initialised with that count. Pass 0 gets no input texture, and each later pass gets
 * the manager's input texture for its index. The last pass either writes the output surface
 * directly or leaves an array that finishOutput copies into the written region. Failures before
 * any pass are logged and return; render-buffer and final-copy failures throw.
 */
#include "gpu/GenericProcessor.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "gpu/KernelWrappers.h"
#include "util/Elapsed.h"
#include "util/Logger.h"

namespace {

Logger& log() {
    return *Logger::getInstance();
}

}  // namespace

// Holds a reference to the definition, so the definition must outlive the processor. The kernel
// list stays empty until setKernels is called.
GenericProcessor::GenericProcessor(OFX::ImageEffect& effect, const XMLEffectDefinition& definition)
    : OFX::ImageProcessor(effect), _definition(definition) {
    log().logMessage(LogLevel::Debug, "GenericProcessor created for effect: %s",
                     definition.getName().c_str());
}

GenericProcessor::~GenericProcessor() = default;

// A non-null buffer takes precedence over the destination image in passOutput, and rowBytes is
// used only together with it. Null, the default, makes the passes write the destination image's
// own pixels.
void GenericProcessor::setOutputBuffer(float* buffer, int rowBytes) {
    _outputBuffer = buffer;
    _outputRowBytes = rowBytes;
}

// Borrowed. While it is still null, runPasses logs an error and returns without rendering.
void GenericProcessor::setBufferManager(RenderBufferManager* manager) {
    _bufferManager = manager;
}

// An empty list falls back to the definition's "cuda" kernels. If those are empty too, runPasses
// logs an error and renders nothing.
void GenericProcessor::setKernels(const std::vector<XMLEffectDefinition::KernelDef>& kernels) {
    _kernels = kernels.empty() ? _definition.getKernelsForPlatform("cuda") : kernels;
}

void GenericProcessor::setPipelineContext(int currentPipeline, int totalPipelines) {
    _currentPipeline = currentPipeline;
    _totalPipelines = totalPipelines;
}

// These counters are only echoed into every pass's SystemParameters. They default to execution 0
// of 1.
void GenericProcessor::setExecutionContext(int currentPipelineExecution,
                                           int totalPipelineExecutions, int currentProcessExecution,
                                           int totalProcessExecutions) {
    _currentPipelineExecution = currentPipelineExecution;
    _totalPipelineExecutions = totalPipelineExecutions;
    _currentProcessExecution = currentProcessExecution;
    _totalProcessExecutions = totalProcessExecutions;
}

// Only the "output" entry has a role here: it becomes _dstImg, and without _dstImg runPasses
// returns silently. A map lacking "output" leaves any earlier destination in place.
void GenericProcessor::setImages(const std::map<std::string, OFX::Image*>& images) {
    _images = images;
    const auto output = _images.find("output");
    if (output != _images.end()) {
        setDstImg(output->second);
    }
    log().logMessage(LogLevel::Debug, "GenericProcessor: Set %d images",
                     static_cast<int>(_images.size()));
}

void GenericProcessor::setParameters(const std::map<std::string, ParameterValue>& parameters) {
    _parameters = parameters;
    log().logMessage(LogLevel::Debug, "GenericProcessor: Set %d parameters",
                     static_cast<int>(_parameters.size()));
}

// Keys are input names, plus the optional "effectOutput" and consecutive "pipelineOutput_N"
// entries that createSourceConnections looks up.
void GenericProcessor::setTextures(const std::map<std::string, gpu::TextureObject>& textures) {
    _textures = textures;
    log().logMessage(LogLevel::Debug, "GenericProcessor: Set %d texture objects",
                     static_cast<int>(_textures.size()));
}

// An input with a texture but no entry in this map is treated as connected.
void GenericProcessor::setConnectionStatus(const std::map<std::string, bool>& connections) {
    _connectionStatus = connections;
    log().logMessage(LogLevel::Debug, "GenericProcessor: Set connection status for %d inputs",
                     static_cast<int>(_connectionStatus.size()));
}

// Keeps a copy so the record builders can read time and render scale, and sets _hasRenderArgs to
// mark it valid. Without it they use time 0 and scale 1. The base class receives the arguments
// too.
void GenericProcessor::setGPURenderArgs(const OFX::RenderArguments& args) {
    _renderArgs = args;
    _hasRenderArgs = true;
    OFX::ImageProcessor::setGPURenderArgs(args);
}

void GenericProcessor::setBundledResources(const BundledResources& resources) {
    _bundledResources = resources;
}

// Only Passes::Run reaches the pass chain. A refused OpenCL frame logs an error and a skipped one
// returns silently; both leave the output untouched. The back-end check only picks the debug
// message, since CPU and GPU share runPasses.
void GenericProcessor::run(const gpu::FrameBackEnd& backEnd) {
    switch (backEnd.passes) {
        case gpu::FrameBackEnd::Passes::RefusedOpenCl:
            log().logMessage(LogLevel::Error, "OpenCL no longer supported - use CUDA or Metal");
            return;
        case gpu::FrameBackEnd::Passes::Skipped:
            return;
        case gpu::FrameBackEnd::Passes::Run:
            break;
    }
    if (backEnd.stream.device->backend() == gpu::Backend::Cpu) {
        log().logMessage(LogLevel::Debug, "GenericProcessor: rendering on the CPU back-end");
    } else {
        log().logMessage(LogLevel::Debug, "GenericProcessor::processImagesCUDA called");
    }
    runPasses(backEnd.stream);
}

// The checks run in order: kernels, destination image, pass count, buffer manager. Each early exit
// leaves the output unwritten without throwing.
void GenericProcessor::runPasses(const gpu::Stream& stream) {
    if (_kernels.empty()) {
        log().logMessage(LogLevel::Error, "No CUDA kernels defined");
        return;
    }
    if (_dstImg == nullptr) {
        return;
    }
    const int totalPasses = countPasses();
    if (totalPasses == 0) {
        // No pass would write the arrays the final copy reads.
        log().logMessage(LogLevel::Error, "No kernel passes to run (every executions count is 0)");
        return;
    }
    // The output's size, pixels and the pass count are what initializeCUDA receives below.
    const PassOutput output = passOutput(stream);
    if (_bufferManager == nullptr) {
        log().logMessage(LogLevel::Error, "No buffer manager provided to GenericProcessor!");
        return;
    }
    // A run that cannot render must not pass for one that did: the frame
    // fails instead of showing what the output held before.
    if (!_bufferManager->initializeCUDA(output.width, output.height, stream, output.pixels,
                                        totalPasses)) {
        log().logMessage(LogLevel::Error, "Failed to initialize CUDA render buffers - aborting");
        throw std::runtime_error("Failed to initialize CUDA render buffers");
    }
    const FrameRegion region = writtenRegion(output);
    // Where the back-end can write the output itself and all of it is to be
    // written, the last pass writes it directly instead of an array that is
    // then copied.
    gpu::SurfaceObject directOutput = 0;
    // Example: for a 1920x1080 output the region must be (0,0) with size 1920x1080. A smaller
    // render window keeps directOutput at 0 and takes the copy path, and so does a returned
    // surface of 0.
    if (region.x == 0 && region.y == 0 && region.width == output.width &&
        region.height == output.height) {
        directOutput = _bufferManager->getDirectOutputSurface(
            stream, output.pixels, output.rowBytes, output.width, output.height);
    }
    // finishOutput skips the copy exactly when directOutput is non-zero, which is also when
    // runKernels handed it to the last pass.
    runKernels(stream, output, totalPasses, directOutput);
    finishOutput(stream, output, totalPasses, region, directOutput != 0);
}

// A negative executions count adds nothing, matching runKernels' loop, which runs zero times for
// it. Example: kernels with 2, 0 and 3 executions give 5 passes.
int GenericProcessor::countPasses() const {
    int totalPasses = 0;
    for (const XMLEffectDefinition::KernelDef& kernel : _kernels) {
        totalPasses += std::max(0, kernel.executions);
    }
    log().logMessage(LogLevel::Debug, "CUDA multi-pass rendering: %d kernels, %d total passes",
                     static_cast<int>(_kernels.size()), totalPasses);
    return totalPasses;
}

// Width and height always come from the destination image's bounds, even for a custom buffer, so
// that buffer must hold that many rows of rowBytes. Example: bounds x1=0, x2=1920, y1=0, y2=1080
// give 1920x1080.
GenericProcessor::PassOutput GenericProcessor::passOutput(const gpu::Stream& stream) const {
    const OfxRectI& bounds = _dstImg->getBounds();
    PassOutput output{_outputBuffer, _outputRowBytes, bounds.x2 - bounds.x1, bounds.y2 - bounds.y1};
    if (output.pixels != nullptr) {
        log().logMessage(LogLevel::Debug, "✓ Custom output buffer: %p (multipipeline path)",
                         static_cast<void*>(output.pixels));
    } else {
        output.pixels = static_cast<float*>(_dstImg->getPixelData());
        output.rowBytes = _dstImg->getRowBytes();
        log().logMessage(LogLevel::Debug,
                         "⚠ Using _dstImg fallback: %p (old path, will be deprecated)",
                         static_cast<void*>(output.pixels));
    }
    logOutputLayout(*stream.device, output);
    return output;
}

void GenericProcessor::logOutputLayout(gpu::Device& device, const PassOutput& output) {
    const int expectedRowBytes = output.width * static_cast<int>(sizeof(gpu::Float4));
    const int padding = output.rowBytes - expectedRowBytes;
    log().logMessage(LogLevel::Debug, "=== OUTPUT BUFFER INFO ===");
    log().logMessage(LogLevel::Debug, "📤 Output buffer: Pointer=%p",
                     static_cast<void*>(output.pixels));
    log().logMessage(LogLevel::Debug, "Image dimensions: %dx%d", output.width, output.height);
    log().logMessage(LogLevel::Debug, "Row bytes (actual): %d", output.rowBytes);
    log().logMessage(LogLevel::Debug, "Row bytes (expected): %d", expectedRowBytes);
    log().logMessage(LogLevel::Debug, "Padding per row: %d bytes", padding);
    gpu::MemoryType memoryType = gpu::MemoryType::Unregistered;
    // The pointer query is only diagnostic. Its failure is logged and the device's last error is
    // cleared so it cannot surface in a later check, and rendering goes on.
    const gpu::Error attributesError = device.pointerGetAttributes(&memoryType, output.pixels);
    if (attributesError != gpu::kSuccess) {
        log().logMessage(LogLevel::Error, "cudaPointerGetAttributes failed: %s",
                         device.getErrorString(attributesError));
        static_cast<void>(device.getLastError());
    } else {
        log().logMessage(LogLevel::Debug,
                         "Memory type: %d (0=unregistered, 1=host, 2=device, 3=managed)",
                         static_cast<int>(memoryType));
        log().logMessage(LogLevel::Debug, "==========================");
    }
    if (padding != 0) {
        // Passes work on arrays and the final copy honours the real row
        // bytes, so a padded or bottom-up output renders right all the same.
        log().logMessage(LogLevel::Error, "⚠️  ROW STRIDE MISMATCH DETECTED!");
        log().logMessage(LogLevel::Error,
                         "⚠️  Kernels assume tightly packed rows, but Resolve uses %d bytes "
                         "padding per row",
                         padding);
        log().logMessage(
            LogLevel::Error,
            "⚠️  This WILL cause illegal memory access! Need to fix kernel indexing.");
    }
}

// Comparing pointers tells the two output kinds apart. For the host image, the render window
// becomes offsets from the image bounds. Example: bounds at (0,0) and window (200,100)-(1000,600)
// give x=200, y=100, 800x500.
FrameRegion GenericProcessor::writtenRegion(const PassOutput& output) const {
    // The host's image receives the render window only; a buffer of the
    // framework (a pipeline's output) the whole frame.
    if (output.pixels != _dstImg->getPixelData()) {
        return FrameRegion::whole(output.width, output.height);
    }
    const OfxRectI& bounds = _dstImg->getBounds();
    return FrameRegion{_renderWindow.x1 - bounds.x1, _renderWindow.y1 - bounds.y1,
                       _renderWindow.x2 - _renderWindow.x1, _renderWindow.y2 - _renderWindow.y1};
}

// The pass index runs across all kernels in kernel order, 0 to totalPasses-1. Each execution gets
// a fresh SystemParameters whose kernel, execution and pass fields override the defaults. Example:
// kernels A(2) and B(1) give passes 0 and 1 for A and pass 2 for B, which gets directOutput when
// there is one.
void GenericProcessor::runKernels(const gpu::Stream& stream, const PassOutput& output,
                                  int totalPasses, gpu::SurfaceObject directOutput) {
    const int kernelCount = static_cast<int>(_kernels.size());
    int pass = 0;
    for (int k = 0; k < kernelCount; ++k) {
        const XMLEffectDefinition::KernelDef& kernel = _kernels[static_cast<std::size_t>(k)];
        log().logMessage(LogLevel::Debug, "CUDA Kernel %d/%d (%s): %d executions", k + 1,
                         kernelCount, kernel.file.c_str(), kernel.executions);
        for (int execution = 0; execution < kernel.executions; ++execution) {
            SystemParameters system = createSystemParameters(output.width, output.height);
            system.currentExecution = execution;
            system.totalExecutions = kernel.executions;
            system.currentKernel = k;
            system.totalKernels = kernelCount;
            system.currentPass = pass;
            system.totalPasses = totalPasses;
            const gpu::SurfaceObject outputSurface = pass == totalPasses - 1 && directOutput != 0
                                                         ? directOutput
                                                         : _bufferManager->getOutputSurface(pass);
            runPass(stream, kernel, system, outputSurface);
            ++pass;
        }
    }
}

// The pipeline, source and animated records are rebuilt for every pass, not once per frame.
// Building the first two is timed and logged.
void GenericProcessor::runPass(const gpu::Stream& stream,
                               const XMLEffectDefinition::KernelDef& kernel,
                               const SystemParameters& system, gpu::SurfaceObject outputSurface) {
    const int pass = system.currentPass;
    // Pass 0 gets texture 0, so the first kernel sees only its source connections.
    const gpu::TextureObject inputTexture = pass == 0 ? 0 : _bufferManager->getInputTexture(pass);
    log().logMessage(LogLevel::Debug, "Pass %d/%d: Kernel %d, Execution %d", pass + 1,
                     system.totalPasses, system.currentKernel, system.currentExecution);

    auto start = std::chrono::steady_clock::now();
    const PipelineParameters pipeline = createPipelineParameters();
    const long long pipelineTime = microsecondsSince(start);
    start = std::chrono::steady_clock::now();
    const SourceConnections sources = createSourceConnections();
    const long long sourcesTime = microsecondsSince(start);
    const AnimatedParameters animated = createAnimatedParameters();
    log().logMessage(LogLevel::Error, "[TIMING] Setup: params=%lld μs, sources=%lld μs",
                     pipelineTime, sourcesTime);

    start = std::chrono::steady_clock::now();
    RunGenericCudaKernelPass(stream, system, pipeline, sources, animated, _bundledResources,
                             _definition, kernel.file, inputTexture, outputSurface);
    log().logMessage(LogLevel::Error, "⏱️  %s (exec %d/%d) took: %lldms", kernel.file.c_str(),
                     system.currentExecution + 1, kernel.executions, millisecondsSince(start));
}

// The copy receives output.rowBytes and the region, so only the written region is filled, at the
// buffer's real stride.
void GenericProcessor::finishOutput(const gpu::Stream& stream, const PassOutput& output,
                                    int totalPasses, const FrameRegion& region,
                                    bool writtenDirectly) {
    if (writtenDirectly) {
        log().logMessage(LogLevel::Info,
                         "CUDA multi-pass rendering completed successfully (last pass wrote the "
                         "output directly)");
        return;
    }
    const auto copyStart = std::chrono::steady_clock::now();
    if (!_bufferManager->copyFinalArrayToBuffer(stream, totalPasses, output.pixels, output.width,
                                                output.height, output.rowBytes, region)) {
        log().logMessage(LogLevel::Error, "Failed to copy final cudaArray to output buffer");
        throw std::runtime_error("Failed to copy final cudaArray to output buffer");
    }
    log().logMessage(LogLevel::Error, "⏱️  Final copy took: %lldms",
                     millisecondsSince(copyStart));
    log().logMessage(LogLevel::Info, "CUDA multi-pass rendering completed successfully");
}
