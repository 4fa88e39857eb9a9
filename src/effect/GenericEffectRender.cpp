// The render action: one frame of the definition's pipelines of kernel
// passes, on the back-end the host's render arguments select, with the GPU
// caches kept in step with the frame size and the definition.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <stdexcept>

#include "effect/GenericEffect.h"
#include "gpu/Devices.h"
#include "gpu/GenericProcessor.h"
#include "gpu/GpuErrors.h"
#include "ofx/support/BitDepthEnum.h"
#include "ofx/support/PixelComponentEnum.h"
#include "ofx/support/SuiteError.h"
#include "util/Elapsed.h"
#include "util/Logger.h"

namespace {

constexpr std::size_t kTexelBytes = sizeof(gpu::Float4);
constexpr double kMiB = 1048576.0;

Logger& log() {
    return *Logger::getInstance();
}

// The back-end of a render: CUDA when the host enables CUDA rendering (its
// images are in device memory), the CPU otherwise.
gpu::Stream renderStream(const OFX::RenderArguments& args) {
    if (!args.isEnabledCudaRender) {
        return gpu::Stream{&gpu::cpuDevice(), nullptr};
    }
    gpu::Device* cuda = gpu::cudaDevice();
    if (cuda == nullptr) {
        throw std::runtime_error("CUDA rendering requested, but this build has no CUDA back-end");
    }
    return gpu::Stream{cuda, args.pCudaStream};
}

// Kernels are chosen by this name. Without a GPU path the CPU back-end runs
// the CUDA kernels, compiled for the host.
const char* platformName(const OFX::RenderArguments& args) {
    if (args.isEnabledCudaRender) {
        return "cuda";
    }
    if (args.isEnabledMetalRender) {
        return "metal";
    }
    if (args.isEnabledOpenCLRender) {
        return "opencl";
    }
    return "cuda";
}

int imageWidth(const OFX::Image& image) {
    return image.getBounds().x2 - image.getBounds().x1;
}

int imageHeight(const OFX::Image& image) {
    return image.getBounds().y2 - image.getBounds().y1;
}

}  // namespace

struct GenericEffect::RenderFrame {
    gpu::Stream stream;
    std::unique_ptr<OFX::Image> output;
    // The host's render window within the output image.
    OfxRectI renderWindow{0, 0, 0, 0};
    std::map<std::string, OFX::Image*> images;
    std::map<std::string, std::unique_ptr<OFX::Image>> ownedInputs;
    // Each fetched input's pixels on the output's pixel grid.
    std::map<std::string, PlacedPixels> placedInputs;
    std::map<std::string, gpu::TextureObject> textures;
    std::map<std::string, bool> connections;
    std::map<std::string, ParameterValue> params;
};

GenericEffect::~GenericEffect() {
    releaseGpuCaches();
}

void GenericEffect::useDevice(gpu::Device& device) {
    if (_device != &device) {
        releaseGpuCaches();
        _device = &device;
    }
}

void GenericEffect::releaseGpuCaches() {
    cleanupTextures();
    freeBundledResources();
    _bundledResourcesLoaded = false;
    releaseFeedbackBuffers();
    _placedInputs.release();
    std::lock_guard<std::mutex> lock(_poolMutex);
    _bufferPool.clear();
}

void GenericEffect::render(const OFX::RenderArguments& args) {
    std::fputs("🚨🚨🚨 RENDER() CALLED! 🚨🚨🚨\n", stderr);
    std::fflush(stderr);
    log().logMessage(LogLevel::Error, "🟢 RENDER CALLED! Metal=%d, CUDA=%d",
                     args.isEnabledMetalRender ? 1 : 0, args.isEnabledCudaRender ? 1 : 0);
    const auto start = std::chrono::steady_clock::now();

    fetchParametersAndPresetListsOnce();

    OFX::Clip* output = nullptr;
    {
        std::lock_guard<std::mutex> lock(_paramMutex);
        const auto found = _clips.find("output");
        output = found == _clips.end() ? nullptr : found->second;
    }
    if (output == nullptr) {
        log().logMessage(LogLevel::Error, "No output clip found");
        throw OFX::SuiteError(kOfxStatErrValue, "No output clip found");
    }
    if (output->getPixelDepth() != OFX::bitDepthName(OFX::BitDepthEnum::Float) ||
        output->getPixelComponents() != OFX::pixelComponentName(OFX::PixelComponentEnum::RGBA)) {
        log().logMessage(LogLevel::Error, "Unsupported pixel format");
        throw OFX::SuiteError(kOfxStatErrUnsupported, "Unsupported pixel format");
    }
    setupAndProcess(args);
    log().logMessage(LogLevel::Debug, "Render time: %lldms", millisecondsSince(start));
}

void GenericEffect::setupAndProcess(const OFX::RenderArguments& args) {
    try {
        RenderFrame frame;
        frame.stream = renderStream(args);
        useDevice(*frame.stream.device);

        OFX::Clip* outputClip = nullptr;
        {
            std::lock_guard<std::mutex> lock(_paramMutex);
            outputClip = _clips.at("output");
        }
        frame.output = outputClip->fetchImage(args.time);
        if (!frame.output) {
            throw std::runtime_error("Failed to fetch output image");
        }
        const int width = imageWidth(*frame.output);
        const int height = imageHeight(*frame.output);
        auto* outputPixels = static_cast<float*>(frame.output->getPixelData());
        const int outputRowBytes = frame.output->getRowBytes();
        log().logMessage(LogLevel::Info, "Rendering %dx%d at time %g on the %s back-end", width,
                         height, args.time, frame.stream.device->name());
        if (width <= 0 || height <= 0) {
            log().logMessage(LogLevel::Info, "Empty output image (%dx%d): nothing to render", width,
                             height);
            return;
        }
        if (outputPixels == nullptr) {
            throw std::runtime_error("Output image has no pixel data");
        }
        // Hosts may ask for pixels beyond the image; only those inside it
        // are rendered.
        const OfxRectI& bounds = frame.output->getBounds();
        frame.renderWindow = OfxRectI{
            std::max(args.renderWindow.x1, bounds.x1), std::max(args.renderWindow.y1, bounds.y1),
            std::min(args.renderWindow.x2, bounds.x2), std::min(args.renderWindow.y2, bounds.y2)};
        if (frame.renderWindow.x1 >= frame.renderWindow.x2 ||
            frame.renderWindow.y1 >= frame.renderWindow.y2) {
            log().logMessage(LogLevel::Info,
                             "Render window %d,%d to %d,%d holds no pixel of the output: nothing "
                             "to render",
                             args.renderWindow.x1, args.renderWindow.y1, args.renderWindow.x2,
                             args.renderWindow.y2);
            return;
        }

        bool defaultsCreated = false;
        {
            std::lock_guard<std::mutex> lock(_textureMutex);
            defaultsCreated = _defaultTexturesCreated;
        }
        if (!defaultsCreated) {
            log().logMessage(LogLevel::Info, "Creating default textures for noinput feature");
            if (createDefaultTextures(width, height)) {
                log().logMessage(LogLevel::Info, "Default textures created successfully");
            } else {
                log().logMessage(LogLevel::Error, "Failed to create default textures");
            }
        }
        if (!_bundledResourcesLoaded && !loadBundledResources(nullptr, frame.stream.native)) {
            log().logMessage(LogLevel::Error, "Failed to load bundled resources");
        }
        const std::string platform = platformName(args);

        _currentBufferMgr = getOrCreateBufferMgr(outputPixels, width, height);
        log().logMessage(LogLevel::Debug,
                         "Phase B: Using buffer pool for dstImgBuffer=%p (pool size=%zu)",
                         static_cast<void*>(outputPixels), bufferPoolSize());

        const bool multiPipeline = _definition.hasMultiPipeline();
        const int pipelineCount =
            multiPipeline ? static_cast<int>(_definition.getPipelines().size()) : 1;
        prepareFeedbackBuffers(width, height, pipelineCount);

        frame.images["output"] = frame.output.get();
        prepareInputs(args, frame);
        log().logMessage(LogLevel::Debug, "Images: %d, Textures: %d (base inputs only)",
                         static_cast<int>(frame.images.size()),
                         static_cast<int>(frame.textures.size()));

        int pipelineTextures = 0;
        for (gpu::TextureObject texture : _pipelineOutputTextures) {
            pipelineTextures += texture != 0 ? 1 : 0;
        }
        if (_effectOutputTexture != 0 && pipelineTextures > 0) {
            frame.textures["effectOutput"] = _effectOutputTexture;
            for (std::size_t p = 0; p < _pipelineOutputTextures.size(); ++p) {
                if (_pipelineOutputTextures[p] != 0) {
                    frame.textures["pipelineOutput_" + std::to_string(p)] =
                        _pipelineOutputTextures[p];
                }
            }
            log().logMessage(LogLevel::Debug,
                             "Phase 3a.3: Using %d cached CUDA texture objects (effectOutput + %d "
                             "pipelines)",
                             pipelineTextures + 1, pipelineTextures);
        }
        log().logMessage(LogLevel::Debug, "Final texture count: %d",
                         static_cast<int>(frame.textures.size()));

        for (const XMLEffectDefinition::ParameterDef& def : _definition.getParameters()) {
            frame.params[def.name] = getParameterValue(def.name, args.time);
        }

        const int effectExecutions =
            executionCount(_definition.getEffectExecutions(), args.time, true);
        for (int e = 0; e < effectExecutions; ++e) {
            if (effectExecutions > 1) {
                log().logMessage(LogLevel::Debug, "Effect execution %d/%d starting", e + 1,
                                 effectExecutions);
            }
            const auto executionStart = std::chrono::steady_clock::now();
            const bool lastEffectExecution = e == effectExecutions - 1;
            if (multiPipeline) {
                const std::vector<XMLEffectDefinition::PipelineDef> pipelines =
                    _definition.getPipelines();
                log().logMessage(LogLevel::Debug, "Phase 3a.4: Multi-pipeline loop - %zu pipelines",
                                 pipelines.size());
                for (int p = 0; p < pipelineCount; ++p) {
                    const XMLEffectDefinition::PipelineDef& pipeline =
                        pipelines[static_cast<std::size_t>(p)];
                    std::vector<XMLEffectDefinition::KernelDef> kernels;
                    for (const XMLEffectDefinition::KernelDef& kernel : pipeline.kernels) {
                        if (kernel.platform == platform) {
                            kernels.push_back(kernel);
                        }
                    }
                    if (kernels.empty()) {
                        log().logMessage(LogLevel::Error,
                                         "Phase 3a.4: Pipeline %d '%s' has no kernels for %s - "
                                         "skipping",
                                         p, pipeline.name.c_str(), platform.c_str());
                        continue;
                    }
                    const int pipelineExecutions =
                        executionCount(pipeline.executions, args.time, false);
                    log().logMessage(LogLevel::Error,
                                     "🚀 Executing pipeline %d/%zu '%s' (%zu kernels, %d "
                                     "pipeline_executions from '%s')",
                                     p + 1, pipelines.size(), pipeline.name.c_str(), kernels.size(),
                                     pipelineExecutions, pipeline.executions.c_str());
                    for (int n = 0; n < pipelineExecutions; ++n) {
                        if (pipelineExecutions > 1) {
                            log().logMessage(LogLevel::Error,
                                             "🔁 Pipeline '%s' iteration %d/%d (effect iter %d/%d)",
                                             pipeline.name.c_str(), n + 1, pipelineExecutions,
                                             e + 1, effectExecutions);
                        }
                        const bool finalRun = lastEffectExecution && p == pipelineCount - 1 &&
                                              n == pipelineExecutions - 1;
                        float* runOutput = outputPixels;
                        int runRowBytes = outputRowBytes;
                        if (finalRun) {
                            log().logMessage(LogLevel::Debug,
                                             "CUDA Pipeline %d: Writing to _dstImg (final output)",
                                             p);
                        } else {
                            runOutput = _pipelineOutputBuffers[static_cast<std::size_t>(p)];
                            runRowBytes = width * static_cast<int>(kTexelBytes);
                            log().logMessage(LogLevel::Debug,
                                             "CUDA Pipeline %d: Writing to pipelineOutput[%d] "
                                             "array (%p)",
                                             p, p, static_cast<void*>(runOutput));
                        }
                        runSinglePipeline(kernels, frame, runOutput, runRowBytes, width, height,
                                          args, p, pipelineCount, e, effectExecutions, n,
                                          pipelineExecutions);
                    }
                    log().logMessage(LogLevel::Debug,
                                     "Phase 3a.4: Pipeline %d '%s' complete (%d executions)", p,
                                     pipeline.name.c_str(), pipelineExecutions);
                }
                log().logMessage(LogLevel::Debug,
                                 "Phase 3a.4: All %zu pipelines executed successfully",
                                 pipelines.size());
            } else {
                const std::vector<XMLEffectDefinition::KernelDef> kernels =
                    _definition.getKernelsForPlatform(platform);
                log().logMessage(LogLevel::Debug,
                                 "Phase 3a.4: Single pipeline (old format) - %zu kernels",
                                 kernels.size());
                runSinglePipeline(kernels, frame, outputPixels, outputRowBytes, width, height, args,
                                  0, 1, e, effectExecutions, 0, 1);
            }
            if (effectExecutions < 2) {
                log().logMessage(LogLevel::Debug, "Total pipeline execution: %lldms",
                                 millisecondsSince(executionStart));
            } else {
                log().logMessage(LogLevel::Debug,
                                 "Effect execution %d/%d: pipeline execution took %lldms", e + 1,
                                 effectExecutions, millisecondsSince(executionStart));
            }
            if (!lastEffectExecution) {
                if (multiPipeline) {
                    copyPipelineToEffectOutput(pipelineCount - 1, nullptr, frame.stream);
                } else {
                    // This form's runs write the output image, never a
                    // pipeline buffer: feed the next execution from there.
                    copyOutputToEffectOutput(outputPixels, outputRowBytes, frame.stream);
                }
            }
        }

        finalProcessing(args, frame, outputPixels, outputRowBytes, width, height);
        _currentBufferMgr = nullptr;
    } catch (const std::exception& error) {
        log().logMessage(LogLevel::Error, "ERROR in setupAndProcess: %s", error.what());
        _currentBufferMgr = nullptr;
        throw;
    }
}

int GenericEffect::executionCount(const std::string& text, double time, bool effectLevel) {
    if (text.empty() || text == "1") {
        return 1;
    }
    const std::string prefix = "param:";
    if (text.compare(0, prefix.size(), prefix) == 0) {
        const std::string name = text.substr(prefix.size());
        const int count = getIntParameter(name, time);
        if (effectLevel) {
            log().logMessage(LogLevel::Debug, "Dynamic effect executions from parameter '%s': %d",
                             name.c_str(), count);
        }
        return count;
    }
    // A decimal integer: leading blanks and a sign, digits up to the first
    // other character; no digits reads 0. Huge counts saturate.
    const char* cursor = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(cursor, &end, 10);
    if (end == cursor || value < 1) {
        return 1;
    }
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(value);
}

void GenericEffect::runSinglePipeline(const std::vector<XMLEffectDefinition::KernelDef>& kernels,
                                      const RenderFrame& frame, float* output, int rowBytes,
                                      int width, int height, const OFX::RenderArguments& args,
                                      int pipelineIndex, int pipelineCount, int effectExecution,
                                      int effectExecutions, int pipelineExecution,
                                      int pipelineExecutions) {
    log().logMessage(
        LogLevel::Debug, "runSinglePipeline: pipeline %d/%d, output=%p, size=%dx%d, kernels=%zu",
        pipelineIndex, pipelineCount, static_cast<void*>(output), width, height, kernels.size());
    GenericProcessor processor(*this, _definition);
    processor.setOutputBuffer(output, rowBytes);
    processor.setBufferManager(_currentBufferMgr);
    processor.setKernels(kernels);
    processor.setPipelineContext(pipelineIndex, pipelineCount);
    processor.setExecutionContext(effectExecution, effectExecutions, pipelineExecution,
                                  pipelineExecutions);
    processor.setImages(frame.images);
    processor.setParameters(frame.params);
    processor.setTextures(frame.textures);
    processor.setConnectionStatus(frame.connections);
    processor.setGPURenderArgs(args);
    processor.setRenderWindow(frame.renderWindow);
    BundledResources resources{};
    populateBundledResources(resources);
    processor.setBundledResources(resources);
    log().logMessage(LogLevel::Debug, "runSinglePipeline: calling processor->process()");
    processor.process();
    log().logMessage(LogLevel::Debug, "runSinglePipeline: complete");
}

void GenericEffect::releaseFeedbackBuffers() {
    gpu::Device& device = *_device;
    if (_effectOutputTexture != 0) {
        device.destroyTextureObject(_effectOutputTexture);
        _effectOutputTexture = 0;
    }
    for (gpu::TextureObject texture : _pipelineOutputTextures) {
        if (texture != 0) {
            device.destroyTextureObject(texture);
        }
    }
    _pipelineOutputTextures.clear();
    if (_effectOutputBuffer != nullptr) {
        device.free(_effectOutputBuffer);
        _effectOutputBuffer = nullptr;
        log().logMessage(LogLevel::Debug, "Released cached effectOutput CUDA linear buffer");
    }
    if (!_pipelineOutputBuffers.empty()) {
        for (float* buffer : _pipelineOutputBuffers) {
            device.free(buffer);
        }
        log().logMessage(LogLevel::Debug, "Released %zu cached pipeline CUDA linear buffers",
                         _pipelineOutputBuffers.size());
        _pipelineOutputBuffers.clear();
    }
    _cachedWidth = 0;
    _cachedHeight = 0;
    _cachedPipelineCount = 0;
}

void GenericEffect::prepareFeedbackBuffers(int width, int height, int pipelineCount) {
    const double frameMB = static_cast<double>(width) * height * kTexelBytes / kMiB;
    if (_effectOutputBuffer == nullptr || _pipelineOutputBuffers.empty()) {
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

    releaseFeedbackBuffers();
    gpu::Device& device = *_device;
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kTexelBytes;
    log().logMessage(LogLevel::Debug,
                     "Phase 3a.2: Allocating CUDA linear buffers for %d pipelines (%.2f MB total) "
                     "- Metal parity",
                     pipelineCount, (pipelineCount + 1) * frameMB);
    void* made = nullptr;
    gpu::Error error = device.malloc(&made, bytes);
    if (!gpu::succeeded(device, error,
                        "Phase 3a.2: Failed to allocate effectOutput CUDA buffer: %s")) {
        throw std::runtime_error("Failed to allocate effectOutput CUDA buffer");
    }
    _effectOutputBuffer = static_cast<float*>(made);
    log().logMessage(LogLevel::Debug, "Phase 3a.2: Allocated effectOutput linear buffer (%.2f MB)",
                     frameMB);
    for (int p = 0; p < pipelineCount; ++p) {
        error = device.malloc(&made, bytes);
        if (!gpu::succeeded(device, error,
                            "Phase 3a.2: Failed to allocate pipelineOutput[%d] CUDA buffer: %s",
                            p)) {
            releaseFeedbackBuffers();
            throw std::runtime_error("Failed to allocate pipeline CUDA buffer");
        }
        _pipelineOutputBuffers.push_back(static_cast<float*>(made));
        log().logMessage(LogLevel::Debug,
                         "Phase 3a.2: Allocated pipelineOutput[%d] linear buffer (%.2f MB)", p,
                         frameMB);
    }

    // Kernels read the feedback through these textures: a frame without one
    // would render wrong, and the buffers would be kept without it. So a
    // failure releases them all and fails the frame; the next one starts
    // afresh.
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(width) * kTexelBytes;
    const gpu::TextureDesc sampling;
    error = device.createTextureObject(
        &_effectOutputTexture,
        gpu::ResourceDesc::ofPitch2D(_effectOutputBuffer, pitch, width, height), sampling);
    if (!gpu::succeeded(device, error,
                        "Failed to create cached effectOutput pitch2D texture: %s")) {
        _effectOutputTexture = 0;
        releaseFeedbackBuffers();
        throw std::runtime_error("Failed to create the effectOutput texture");
    }
    for (std::size_t p = 0; p < _pipelineOutputBuffers.size(); ++p) {
        gpu::TextureObject texture = 0;
        error = device.createTextureObject(
            &texture, gpu::ResourceDesc::ofPitch2D(_pipelineOutputBuffers[p], pitch, width, height),
            sampling);
        if (!gpu::succeeded(device, error,
                            "Failed to create cached pipelineOutput_%zu pitch2D texture: %s", p)) {
            releaseFeedbackBuffers();
            throw std::runtime_error("Failed to create a pipelineOutput texture");
        }
        _pipelineOutputTextures.push_back(texture);
    }
    log().logMessage(LogLevel::Debug,
                     "Phase 3a.2: Created %d cached pitch2D texture objects (Metal parity, reused "
                     "across frames)",
                     static_cast<int>(_pipelineOutputTextures.size()) + 1);
    _cachedWidth = width;
    _cachedHeight = height;
    _cachedPipelineCount = pipelineCount;
    log().logMessage(LogLevel::Debug,
                     "Phase 3a.2: All CUDA arrays allocated successfully (%d pipeline arrays + 1 "
                     "effectOutput)",
                     pipelineCount);
}

void GenericEffect::prepareInputs(const OFX::RenderArguments& args, RenderFrame& frame) {
    for (const XMLEffectDefinition::InputDef& input : _definition.getInputs()) {
        log().logMessage(LogLevel::Debug, "Processing input: %s", input.name.c_str());
        OFX::Clip* clip = nullptr;
        {
            std::lock_guard<std::mutex> lock(_paramMutex);
            const auto found = _clips.find(input.name);
            clip = found == _clips.end() ? nullptr : found->second;
        }
        if (clip == nullptr) {
            if (!input.optional) {
                throw std::runtime_error("Required input " + input.name + " not available");
            }
            continue;
        }
        const bool connected = clip->isConnected();
        frame.connections[input.name] = connected;
        if (input.optional && !connected) {
            log().logMessage(LogLevel::Debug, "Optional input %s not connected",
                             input.name.c_str());
            continue;
        }
        std::unique_ptr<OFX::Image> image = clip->fetchImage(args.time);
        if (!image || image->getPixelData() == nullptr || imageWidth(*image) <= 0 ||
            imageHeight(*image) <= 0) {
            // A required input without a picture cannot render; an optional
            // one renders as if it were not connected.
            if (!input.optional) {
                throw std::runtime_error("Failed to fetch image of required input " + input.name);
            }
            log().logMessage(LogLevel::Error,
                             "No image from optional input %s: treated as not connected",
                             input.name.c_str());
            frame.connections[input.name] = false;
            continue;
        }
        // Kernels sample every input over the output's frame.
        const gpu::MemoryType memory = memoryTypeOf(image->getPixelData(), false, input.name);
        const std::optional<PlacedPixels> placed = _placedInputs.place(
            *_device, input.name, static_cast<const float*>(image->getPixelData()),
            image->getRowBytes(), image->getBounds(), frame.output->getBounds(),
            memory == gpu::MemoryType::Device);
        if (!placed) {
            throw std::runtime_error("Failed to place input " + input.name +
                                     " on the output's pixels");
        }
        const float* pixels = placed->pixels;
        const int rowBytes = placed->rowBytes;
        const int width = imageWidth(*frame.output);
        const int height = imageHeight(*frame.output);
        frame.images[input.name] = image.get();
        frame.ownedInputs[input.name] = std::move(image);
        frame.placedInputs[input.name] = *placed;

        const bool inPlace = _device->texturesReadInPlace(memoryTypeOf(pixels, false, input.name));
        const std::optional<TextureCache> cached = textureCacheEntry(input.name);
        bool made = false;
        if (!cached || (inPlace && !cached->isZeroCopy)) {
            made = createTexture(input.name, width, height, pixels, rowBytes);
            if (made) {
                log().logMessage(LogLevel::Debug, "Created texture for: %s", input.name.c_str());
            } else {
                log().logMessage(LogLevel::Error, "Failed to create texture for: %s",
                                 input.name.c_str());
            }
        } else {
            if (cached->sourcePointer != pixels) {
                log().logMessage(LogLevel::Debug,
                                 "⚠️  Source pointer changed for '%s' (Resolve buffer reuse "
                                 "detected!)",
                                 input.name.c_str());
            }
            if (cached->sourcePointer != pixels || cached->width != width ||
                cached->height != height) {
                made = createTexture(input.name, width, height, pixels, rowBytes);
                if (made) {
                    log().logMessage(LogLevel::Debug, "Recreated texture for dimension change: %s",
                                     input.name.c_str());
                }
            } else {
                made = updateTextureData(input.name, pixels, rowBytes);
            }
        }
        // Without its texture the input would render as if unconnected: a
        // wrong picture, so the frame fails instead.
        const std::optional<TextureCache> entry =
            made ? textureCacheEntry(input.name) : std::nullopt;
        if (!entry || entry->texture == 0) {
            throw std::runtime_error("No texture for input " + input.name);
        }
        frame.textures[input.name] = entry->texture;
    }
}

void GenericEffect::copyPipelineToEffectOutput(int index, void*, const gpu::Stream& stream) {
    if (index < 0 || index >= static_cast<int>(_pipelineOutputBuffers.size())) {
        log().logMessage(LogLevel::Error, "Invalid pipeline index %d for feedback copy", index);
        return;
    }
    gpu::Device& device = *stream.device;
    const std::size_t bytes = static_cast<std::size_t>(_cachedWidth) *
                              static_cast<std::size_t>(_cachedHeight) * kTexelBytes;
    gpu::Error error = device.memcpyAsync(_effectOutputBuffer,
                                          _pipelineOutputBuffers[static_cast<std::size_t>(index)],
                                          bytes, gpu::CopyKind::DeviceToDevice, stream.native);
    if (!gpu::succeeded(device, error, "CUDA feedback copy failed (pipeline %d → effectOutput): %s",
                        index)) {
        return;
    }
    error = device.streamSynchronize(stream.native);
    if (!gpu::succeeded(device, error, "CUDA stream sync after feedback copy failed: %s")) {
        return;
    }
    log().logMessage(LogLevel::Error,
                     "✅ Feedback: Copied pipeline %d output to effectOutput (%.2f MB, CUDA, linear "
                     "buffers)",
                     index, static_cast<double>(bytes) / kMiB);
}

void GenericEffect::copyOutputToEffectOutput(const float* output, int rowBytes,
                                             const gpu::Stream& stream) {
    if (_effectOutputBuffer == nullptr) {
        return;
    }
    gpu::Device& device = *stream.device;
    const std::size_t packedRow = static_cast<std::size_t>(_cachedWidth) * kTexelBytes;
    gpu::Error error = device.memcpy2DAsync(
        _effectOutputBuffer, static_cast<std::ptrdiff_t>(packedRow), output, rowBytes, packedRow,
        static_cast<std::size_t>(_cachedHeight), gpu::CopyKind::DeviceToDevice, stream.native);
    if (error == gpu::kSuccess) {
        error = device.streamSynchronize(stream.native);
    }
    if (!gpu::succeeded(device, error, "CUDA feedback copy failed (output → effectOutput): %s")) {
        return;
    }
    log().logMessage(
        LogLevel::Error, "✅ Feedback: Copied the output image to effectOutput (%.2f MB)",
        static_cast<double>(packedRow * static_cast<std::size_t>(_cachedHeight)) / kMiB);
}

void GenericEffect::finalProcessing(const OFX::RenderArguments& args, const RenderFrame& frame,
                                    float* output, int rowBytes, int width, int height) {
    SystemParameters params{};
    params.width = width;
    params.height = height;
    params.timeTick = timeTickOf(args.time);
    params.blend = static_cast<float>(fetchDoubleParam("Blend")->getValueAtTime(args.time));

    // The source: the first required input with an image, else the first
    // optional one, on the output's pixel grid.
    const PlacedPixels* source = nullptr;
    for (const bool optional : {false, true}) {
        for (const XMLEffectDefinition::InputDef& input : _definition.getInputs()) {
            const auto found = frame.placedInputs.find(input.name);
            if (source == nullptr && input.optional == optional &&
                found != frame.placedInputs.end()) {
                source = &found->second;
            }
        }
    }

    // Only the render window of the output is the plug-in's to write. The
    // blend is queued on the host's stream like the rest of the frame.
    const OfxRectI& bounds = frame.output->getBounds();
    const OfxRectI& window = frame.renderWindow;
    if (_currentBufferMgr == nullptr || output == nullptr) {
        return;
    }
    const FrameRegion written{window.x1 - bounds.x1, window.y1 - bounds.y1, window.x2 - window.x1,
                              window.y2 - window.y1};
    if (!_currentBufferMgr->applyFinalProcessing(
            frame.stream, params, source != nullptr ? source->pixels : nullptr, output, width,
            height, source != nullptr ? source->rowBytes : 0, rowBytes, written)) {
        log().logMessage(LogLevel::Error,
                         "Final processing failed; the output keeps the effect "
                         "result without the global blend");
    }
}
