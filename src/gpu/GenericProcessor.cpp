#include "gpu/GenericProcessor.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "gpu/Devices.h"
#include "gpu/KernelWrappers.h"
#include "util/Elapsed.h"
#include "util/Logger.h"

namespace {

Logger& log() {
    return *Logger::getInstance();
}

}  // namespace

GenericProcessor::GenericProcessor(OFX::ImageEffect& effect, const XMLEffectDefinition& definition)
    : OFX::ImageProcessor(effect), _definition(definition) {
    log().logMessage(LogLevel::Debug, "GenericProcessor created for effect: %s",
                     definition.getName().c_str());
}

GenericProcessor::~GenericProcessor() = default;

void GenericProcessor::setOutputBuffer(float* buffer, int rowBytes) {
    _outputBuffer = buffer;
    _outputRowBytes = rowBytes;
}

void GenericProcessor::setBufferManager(RenderBufferManager* manager) {
    _bufferManager = manager;
}

void GenericProcessor::setKernels(const std::vector<XMLEffectDefinition::KernelDef>& kernels) {
    _kernels = kernels.empty() ? _definition.getKernelsForPlatform("cuda") : kernels;
}

void GenericProcessor::setPipelineContext(int currentPipeline, int totalPipelines) {
    _currentPipeline = currentPipeline;
    _totalPipelines = totalPipelines;
}

void GenericProcessor::setExecutionContext(int currentPipelineExecution,
                                           int totalPipelineExecutions, int currentProcessExecution,
                                           int totalProcessExecutions) {
    _currentPipelineExecution = currentPipelineExecution;
    _totalPipelineExecutions = totalPipelineExecutions;
    _currentProcessExecution = currentProcessExecution;
    _totalProcessExecutions = totalProcessExecutions;
}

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

void GenericProcessor::setTextures(const std::map<std::string, gpu::TextureObject>& textures) {
    _textures = textures;
    log().logMessage(LogLevel::Debug, "GenericProcessor: Set %d texture objects",
                     static_cast<int>(_textures.size()));
}

void GenericProcessor::setConnectionStatus(const std::map<std::string, bool>& connections) {
    _connectionStatus = connections;
    log().logMessage(LogLevel::Debug, "GenericProcessor: Set connection status for %d inputs",
                     static_cast<int>(_connectionStatus.size()));
}

void GenericProcessor::setGPURenderArgs(const OFX::RenderArguments& args) {
    _renderArgs = args;
    _hasRenderArgs = true;
    OFX::ImageProcessor::setGPURenderArgs(args);
}

void GenericProcessor::setBundledResources(const BundledResources& resources) {
    _bundledResources = resources;
}

void GenericProcessor::processImagesOpenCL() {
    log().logMessage(LogLevel::Error, "OpenCL no longer supported - use CUDA or Metal");
}

void GenericProcessor::processImagesCUDA() {
    log().logMessage(LogLevel::Debug, "GenericProcessor::processImagesCUDA called");
    gpu::Device* cuda = gpu::cudaDevice();
    if (cuda == nullptr) {
        log().logMessage(LogLevel::Error,
                         "CUDA rendering requested, but this build has no CUDA back-end");
        return;
    }
    runPasses(gpu::Stream{cuda, _pCudaStream});
}

void GenericProcessor::processImagesCPU() {
    log().logMessage(LogLevel::Debug, "GenericProcessor: rendering on the CPU back-end");
    runPasses(gpu::Stream{&gpu::cpuDevice(), nullptr});
}

void GenericProcessor::runPasses(const gpu::Stream& stream) {
    const std::vector<XMLEffectDefinition::KernelDef> kernels =
        _kernels.empty() ? _definition.getKernelsForPlatform("cuda") : _kernels;
    if (kernels.empty()) {
        log().logMessage(LogLevel::Error, "No CUDA kernels defined");
        return;
    }
    if (_dstImg == nullptr) {
        return;
    }
    int totalPasses = 0;
    for (const XMLEffectDefinition::KernelDef& kernel : kernels) {
        totalPasses += std::max(0, kernel.executions);
    }
    const int kernelCount = static_cast<int>(kernels.size());
    log().logMessage(LogLevel::Debug, "CUDA multi-pass rendering: %d kernels, %d total passes",
                     kernelCount, totalPasses);
    if (totalPasses == 0) {
        // No pass would write the arrays the final copy reads.
        log().logMessage(LogLevel::Error, "No kernel passes to run (every executions count is 0)");
        return;
    }

    const OfxRectI& bounds = _dstImg->getBounds();
    const int width = bounds.x2 - bounds.x1;
    const int height = bounds.y2 - bounds.y1;

    float* output = _outputBuffer;
    int rowBytes = _outputRowBytes;
    if (output != nullptr) {
        log().logMessage(LogLevel::Debug, "✓ Custom output buffer: %p (multipipeline path)",
                         static_cast<void*>(output));
    } else {
        output = static_cast<float*>(_dstImg->getPixelData());
        rowBytes = _dstImg->getRowBytes();
        log().logMessage(LogLevel::Debug,
                         "⚠ Using _dstImg fallback: %p (old path, will be deprecated)",
                         static_cast<void*>(output));
    }

    gpu::Device& device = *stream.device;
    const int expectedRowBytes = width * static_cast<int>(sizeof(gpu::Float4));
    log().logMessage(LogLevel::Debug, "=== OUTPUT BUFFER INFO ===");
    log().logMessage(LogLevel::Debug, "📤 Output buffer: Pointer=%p", static_cast<void*>(output));
    log().logMessage(LogLevel::Debug, "Image dimensions: %dx%d", width, height);
    log().logMessage(LogLevel::Debug, "Row bytes (actual): %d", rowBytes);
    log().logMessage(LogLevel::Debug, "Row bytes (expected): %d", expectedRowBytes);
    log().logMessage(LogLevel::Debug, "Padding per row: %d bytes", rowBytes - expectedRowBytes);
    gpu::MemoryType memoryType = gpu::MemoryType::Unregistered;
    const gpu::Error attributesError = device.pointerGetAttributes(&memoryType, output);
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
    if (rowBytes != expectedRowBytes) {
        // Passes work on arrays and the final copy honours the real row
        // bytes, so a padded or bottom-up output renders right all the same.
        log().logMessage(LogLevel::Error, "⚠️  ROW STRIDE MISMATCH DETECTED!");
        log().logMessage(LogLevel::Error,
                         "⚠️  Kernels assume tightly packed rows, but Resolve uses %d bytes "
                         "padding per row",
                         rowBytes - expectedRowBytes);
        log().logMessage(
            LogLevel::Error,
            "⚠️  This WILL cause illegal memory access! Need to fix kernel indexing.");
    }

    if (_bufferManager == nullptr) {
        log().logMessage(LogLevel::Error, "No buffer manager provided to GenericProcessor!");
        return;
    }
    // A run that cannot render must not pass for one that did: the frame
    // fails instead of showing what the output held before.
    if (!_bufferManager->initializeCUDA(width, height, stream, output, totalPasses)) {
        log().logMessage(LogLevel::Error, "Failed to initialize CUDA render buffers - aborting");
        throw std::runtime_error("Failed to initialize CUDA render buffers");
    }

    // The host's image receives the render window only; a buffer of the
    // framework (a pipeline's output) the whole frame.
    FrameRegion region = FrameRegion::whole(width, height);
    if (output == _dstImg->getPixelData()) {
        region =
            FrameRegion{_renderWindow.x1 - bounds.x1, _renderWindow.y1 - bounds.y1,
                        _renderWindow.x2 - _renderWindow.x1, _renderWindow.y2 - _renderWindow.y1};
    }
    // Where the back-end can write the output itself and all of it is to be
    // written, the last pass writes it directly instead of an array that is
    // then copied.
    gpu::SurfaceObject directOutput = 0;
    if (region.x == 0 && region.y == 0 && region.width == width && region.height == height) {
        directOutput =
            _bufferManager->getDirectOutputSurface(stream, output, rowBytes, width, height);
    }

    int pass = 0;
    for (int k = 0; k < kernelCount; ++k) {
        const XMLEffectDefinition::KernelDef& kernel = kernels[static_cast<std::size_t>(k)];
        log().logMessage(LogLevel::Debug, "CUDA Kernel %d/%d (%s): %d executions", k + 1,
                         kernelCount, kernel.file.c_str(), kernel.executions);
        for (int execution = 0; execution < kernel.executions; ++execution) {
            const gpu::TextureObject inputTexture =
                pass == 0 ? 0 : _bufferManager->getInputTexture(pass);
            const gpu::SurfaceObject outputSurface = pass == totalPasses - 1 && directOutput != 0
                                                         ? directOutput
                                                         : _bufferManager->getOutputSurface(pass);

            SystemParameters system = createSystemParameters(width, height);
            system.currentExecution = execution;
            system.totalExecutions = kernel.executions;
            system.currentKernel = k;
            system.totalKernels = kernelCount;
            system.currentPass = pass;
            system.totalPasses = totalPasses;
            log().logMessage(LogLevel::Debug, "Pass %d/%d: Kernel %d, Execution %d", pass + 1,
                             totalPasses, k, execution);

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
            log().logMessage(LogLevel::Error, "⏱️  %s (exec %d/%d) took: %lldms",
                             kernel.file.c_str(), execution + 1, kernel.executions,
                             millisecondsSince(start));
            ++pass;
        }
    }

    if (directOutput != 0) {
        log().logMessage(LogLevel::Info,
                         "CUDA multi-pass rendering completed successfully (last pass wrote the "
                         "output directly)");
        return;
    }
    const auto copyStart = std::chrono::steady_clock::now();
    if (_bufferManager->copyFinalArrayToBuffer(stream, totalPasses, output, width, height, rowBytes,
                                               region)) {
        log().logMessage(LogLevel::Error, "⏱️  Final copy took: %lldms",
                         millisecondsSince(copyStart));
        log().logMessage(LogLevel::Info, "CUDA multi-pass rendering completed successfully");
    } else {
        log().logMessage(LogLevel::Error, "Failed to copy final cudaArray to output buffer");
        throw std::runtime_error("Failed to copy final cudaArray to output buffer");
    }
}
