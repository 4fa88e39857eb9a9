// The render action: one frame of the definition's pipelines of kernel
// passes, on the back-end the host's render arguments select, with the GPU
// caches kept in step with the frame size and the definition.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <stdexcept>

#include "effect/GenericEffect.h"
#include "gpu/FrameBackEnd.h"
#include "gpu/GenericProcessor.h"
#include "ofx/support/BitDepthEnum.h"
#include "ofx/support/PixelComponentEnum.h"
#include "ofx/support/SuiteError.h"
#include "util/Elapsed.h"
#include "util/Logger.h"

namespace {

// Pipeline buffers hold packed RGBA float texels, so a row of one is width times this many bytes.
constexpr std::size_t kTexelBytes = sizeof(gpu::Float4);

Logger& log() {
    return *Logger::getInstance();
}

// Width and height come from the bounds. For example, x1 = 100 and x2 = 2020 give 1920.
int imageWidth(const OFX::Image& image) {
    return image.getBounds().x2 - image.getBounds().x1;
}

int imageHeight(const OFX::Image& image) {
    return image.getBounds().y2 - image.getBounds().y1;
}

}  // namespace

// What one render works with: chosen once at its start, handed down to
// every step.
struct GenericEffect::RenderFrame {
    // The arguments are held by reference, so a frame must not outlive the render call. It lives
    // only inside setupAndProcess.
    explicit RenderFrame(const OFX::RenderArguments& renderArgs) : args(renderArgs) {}

    const OFX::RenderArguments& args;
    gpu::FrameBackEnd backEnd;
    // The frame owns the output image and the fetched inputs. The raw pointers in images stay
    // valid for the whole frame.
    std::unique_ptr<OFX::Image> output;
    float* pixels = nullptr;
    int rowBytes = 0;
    int width = 0;
    int height = 0;
    // The host's render window within the output image.
    OfxRectI renderWindow{0, 0, 0, 0};
    std::map<std::string, OFX::Image*> images;
    std::map<std::string, std::unique_ptr<OFX::Image>> ownedInputs;
    // Each fetched input's pixels on the output's pixel grid.
    std::map<std::string, PlacedPixels> placedInputs;
    std::map<std::string, gpu::TextureObject> textures;
    // False for an optional input that is unconnected or that gave no image. An optional input
    // with no clip gets no entry at all.
    std::map<std::string, bool> connections;
    std::map<std::string, ParameterValue> params;
};

// Where one run of a pipeline stands in the frame.
struct GenericEffect::RunPosition {
    // The defaults describe one run of one pipeline, which is what the single-pipeline form uses.
    // runOutput treats only the last of each count as the final run.
    int effectExecution = 0;
    int effectExecutions = 1;
    int pipeline = 0;
    int pipelines = 1;
    int pipelineExecution = 0;
    int pipelineExecutions = 1;
};

GenericEffect::~GenericEffect() {
    releaseGpuCaches();
}

// The caches are released before the pointer changes, because releaseGpuCaches frees them through
// the device that made them.
void GenericEffect::useDevice(gpu::Device& device) {
    if (_device != &device) {
        releaseGpuCaches();
        _device = &device;
    }
}

// Every cache tied to the device or to the frame size is released, so the next frame rebuilds
// them.
void GenericEffect::releaseGpuCaches() {
    _inputTextures.cleanup(*_device);
    _bundledTextures.unload();
    releaseFeedbackBuffers();
    _placedInputs.release();
    _bufferPool.clear();
}

void GenericEffect::render(const OFX::RenderArguments& args) {
    std::fputs("🚨🚨🚨 RENDER() CALLED! 🚨🚨🚨\n", stderr);
    std::fflush(stderr);
    log().logMessage(LogLevel::Error, "🟢 RENDER CALLED! Metal=%d, CUDA=%d",
                     args.isEnabledMetalRender ? 1 : 0, args.isEnabledCudaRender ? 1 : 0);
    const auto start = std::chrono::steady_clock::now();

    // This ensures the parameter handles are fetched and the preset lists filled before the first
    // frame reads any of them.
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
    // Only 32-bit float RGBA output is rendered. Any other format goes back to the host as an
    // unsupported-format error.
    if (output->getPixelDepth() != OFX::bitDepthName(OFX::BitDepthEnum::Float) ||
        output->getPixelComponents() != OFX::pixelComponentName(OFX::PixelComponentEnum::RGBA)) {
        log().logMessage(LogLevel::Error, "Unsupported pixel format");
        throw OFX::SuiteError(kOfxStatErrUnsupported, "Unsupported pixel format");
    }
    setupAndProcess(args);
    log().logMessage(LogLevel::Debug, "Render time: %lldms", millisecondsSince(start));
}

// _currentBufferMgr is cleared whether the frame finishes or throws, so no later call sees a
// manager from an earlier frame. The error is rethrown to the host.
void GenericEffect::setupAndProcess(const OFX::RenderArguments& args) {
    try {
        RenderFrame frame(args);
        if (openFrame(frame)) {
            prepareCaches(frame);
            prepareInputs(frame);
            log().logMessage(LogLevel::Debug, "Images: %d, Textures: %d (base inputs only)",
                             static_cast<int>(frame.images.size()),
                             static_cast<int>(frame.textures.size()));
            // The feedback buffers' textures join the inputs' textures in the one map the kernels
            // receive.
            _feedback.addTextures(frame.textures);
            log().logMessage(LogLevel::Debug, "Final texture count: %d",
                             static_cast<int>(frame.textures.size()));
            // Parameters are sampled once, at the frame's time, and every execution and pipeline
            // of the frame uses the same values.
            for (const XMLEffectDefinition::ParameterDef& def : _definition.getParameters()) {
                frame.params[def.name] = getParameterValue(def.name, args.time);
            }
            runEffectExecutions(frame);
            finalProcessing(frame);
        }
        _currentBufferMgr = nullptr;
    } catch (const std::exception& error) {
        log().logMessage(LogLevel::Error, "ERROR in setupAndProcess: %s", error.what());
        _currentBufferMgr = nullptr;
        throw;
    }
}

// Returns false when there is nothing to draw, that is, an empty image or window. It throws when
// the output image or its pixels are missing.
bool GenericEffect::openFrame(RenderFrame& frame) {
    const OFX::RenderArguments& args = frame.args;
    // The device is switched before any cache is touched, so the caches below are built on this
    // frame's back-end.
    frame.backEnd = gpu::chooseFrameBackEnd(args);
    useDevice(*frame.backEnd.stream.device);

    OFX::Clip* outputClip = nullptr;
    {
        std::lock_guard<std::mutex> lock(_paramMutex);
        // at() throws if the clip is missing, even though render has already checked for it.
        outputClip = _clips.at("output");
    }
    frame.output = outputClip->fetchImage(args.time);
    if (!frame.output) {
        throw std::runtime_error("Failed to fetch output image");
    }
    frame.width = imageWidth(*frame.output);
    frame.height = imageHeight(*frame.output);
    frame.pixels = static_cast<float*>(frame.output->getPixelData());
    frame.rowBytes = frame.output->getRowBytes();
    log().logMessage(LogLevel::Info, "Rendering %dx%d at time %g on the %s back-end", frame.width,
                     frame.height, args.time, frame.backEnd.stream.device->name());
    if (frame.width <= 0 || frame.height <= 0) {
        log().logMessage(LogLevel::Info, "Empty output image (%dx%d): nothing to render",
                         frame.width, frame.height);
        return false;
    }
    if (frame.pixels == nullptr) {
        throw std::runtime_error("Output image has no pixel data");
    }
    // Hosts may ask for pixels beyond the image; only those inside it are
    // rendered.
    const OfxRectI& bounds = frame.output->getBounds();
    // Clipping the window to the bounds turns a window of (-10,0)-(2000,1080) on bounds
    // (0,0)-(1920,1080) into (0,0)-(1920,1080).
    frame.renderWindow = OfxRectI{
        std::max(args.renderWindow.x1, bounds.x1), std::max(args.renderWindow.y1, bounds.y1),
        std::min(args.renderWindow.x2, bounds.x2), std::min(args.renderWindow.y2, bounds.y2)};
    if (frame.renderWindow.x1 >= frame.renderWindow.x2 ||
        frame.renderWindow.y1 >= frame.renderWindow.y2) {
        log().logMessage(LogLevel::Info,
                         "Render window %d,%d to %d,%d holds no pixel of the output: nothing to "
                         "render",
                         args.renderWindow.x1, args.renderWindow.y1, args.renderWindow.x2,
                         args.renderWindow.y2);
        return false;
    }
    frame.images["output"] = frame.output.get();
    return true;
}

// Default and bundled textures are made once and then kept until the caches are released. A
// failure is only logged and the frame goes on. The feedback buffers follow the current size and
// pipeline count.
void GenericEffect::prepareCaches(const RenderFrame& frame) {
    if (!_inputTextures.defaultsCreated()) {
        log().logMessage(LogLevel::Info, "Creating default textures for noinput feature");
        if (createDefaultTextures(frame.width, frame.height)) {
            log().logMessage(LogLevel::Info, "Default textures created successfully");
        } else {
            log().logMessage(LogLevel::Error, "Failed to create default textures");
        }
    }
    if (!_bundledTextures.loaded() && !loadBundledResources(nullptr, frame.backEnd.stream.native)) {
        log().logMessage(LogLevel::Error, "Failed to load bundled resources");
    }
    _currentBufferMgr = getOrCreateBufferMgr(frame.pixels, frame.width, frame.height);
    log().logMessage(LogLevel::Debug,
                     "Phase B: Using buffer pool for dstImgBuffer=%p (pool size=%zu)",
                     static_cast<void*>(frame.pixels), bufferPoolSize());
    prepareFeedbackBuffers(frame.width, frame.height, pipelineCount());
}

// The single-pipeline form counts as one pipeline for the feedback buffers and the final-run test.
int GenericEffect::pipelineCount() const {
    return _definition.hasMultiPipeline() ? static_cast<int>(_definition.getPipelines().size()) : 1;
}

// Feedback happens only between executions, never after the last. With 3 executions it runs after
// the 1st and the 2nd.
void GenericEffect::runEffectExecutions(const RenderFrame& frame) {
    RunPosition position;
    position.effectExecutions =
        executionCount(_definition.getEffectExecutions(), frame.args.time, true);
    for (int e = 0; e < position.effectExecutions; ++e) {
        position.effectExecution = e;
        if (position.effectExecutions > 1) {
            log().logMessage(LogLevel::Debug, "Effect execution %d/%d starting", e + 1,
                             position.effectExecutions);
        }
        const auto executionStart = std::chrono::steady_clock::now();
        if (_definition.hasMultiPipeline()) {
            runPipelines(frame, position);
        } else {
            const std::vector<XMLEffectDefinition::KernelDef> kernels =
                _definition.getKernelsForPlatform(frame.backEnd.kernelPlatform);
            log().logMessage(LogLevel::Debug,
                             "Phase 3a.4: Single pipeline (old format) - %zu kernels",
                             kernels.size());
            // Every run of this form writes the output image directly. feedBackEffectExecution
            // copies it from there.
            runSinglePipeline(kernels, frame, RunOutput{frame.pixels, frame.rowBytes}, position);
        }
        if (position.effectExecutions < 2) {
            log().logMessage(LogLevel::Debug, "Total pipeline execution: %lldms",
                             millisecondsSince(executionStart));
        } else {
            log().logMessage(LogLevel::Debug,
                             "Effect execution %d/%d: pipeline execution took %lldms", e + 1,
                             position.effectExecutions, millisecondsSince(executionStart));
        }
        if (e < position.effectExecutions - 1) {
            feedBackEffectExecution(frame);
        }
    }
}

void GenericEffect::feedBackEffectExecution(const RenderFrame& frame) {
    if (_definition.hasMultiPipeline()) {
        copyPipelineToEffectOutput(pipelineCount() - 1, nullptr, frame.backEnd.stream);
    } else {
        // This form's runs write the output image, never a pipeline buffer:
        // feed the next execution from there.
        _feedback.copyOutputToEffectOutput(frame.pixels, frame.rowBytes, frame.backEnd.stream);
    }
}

// The position is taken by value, so the pipeline fields set here never reach the caller's copy.
void GenericEffect::runPipelines(const RenderFrame& frame, RunPosition position) {
    const std::vector<XMLEffectDefinition::PipelineDef> pipelines = _definition.getPipelines();
    log().logMessage(LogLevel::Debug, "Phase 3a.4: Multi-pipeline loop - %zu pipelines",
                     pipelines.size());
    position.pipelines = static_cast<int>(pipelines.size());
    for (int p = 0; p < position.pipelines; ++p) {
        position.pipeline = p;
        runPipeline(frame, pipelines[static_cast<std::size_t>(p)], position);
    }
    log().logMessage(LogLevel::Debug, "Phase 3a.4: All %zu pipelines executed successfully",
                     pipelines.size());
}

// Kernels for other platforms are dropped. A pipeline left with none is skipped without writing
// its buffer or the output.
void GenericEffect::runPipeline(const RenderFrame& frame,
                                const XMLEffectDefinition::PipelineDef& pipeline,
                                RunPosition position) {
    const int p = position.pipeline;
    const std::string& platform = frame.backEnd.kernelPlatform;
    std::vector<XMLEffectDefinition::KernelDef> kernels;
    for (const XMLEffectDefinition::KernelDef& kernel : pipeline.kernels) {
        if (kernel.platform == platform) {
            kernels.push_back(kernel);
        }
    }
    if (kernels.empty()) {
        log().logMessage(LogLevel::Error,
                         "Phase 3a.4: Pipeline %d '%s' has no kernels for %s - skipping", p,
                         pipeline.name.c_str(), platform.c_str());
        return;
    }
    // Counts read for a pipeline are not logged, because effectLevel is false.
    position.pipelineExecutions = executionCount(pipeline.executions, frame.args.time, false);
    log().logMessage(LogLevel::Error,
                     "🚀 Executing pipeline %d/%d '%s' (%zu kernels, %d pipeline_executions from "
                     "'%s')",
                     p + 1, position.pipelines, pipeline.name.c_str(), kernels.size(),
                     position.pipelineExecutions, pipeline.executions.c_str());
    for (int n = 0; n < position.pipelineExecutions; ++n) {
        position.pipelineExecution = n;
        if (position.pipelineExecutions > 1) {
            log().logMessage(LogLevel::Error, "🔁 Pipeline '%s' iteration %d/%d (effect iter %d/%d)",
                             pipeline.name.c_str(), n + 1, position.pipelineExecutions,
                             position.effectExecution + 1, position.effectExecutions);
        }
        runSinglePipeline(kernels, frame, runOutput(frame, position), position);
    }
    log().logMessage(LogLevel::Debug, "Phase 3a.4: Pipeline %d '%s' complete (%d executions)", p,
                     pipeline.name.c_str(), position.pipelineExecutions);
}

// Only the very last run writes the output image. For example, with 2 effect executions, 3
// pipelines and 2 runs of the last pipeline, only e=1, p=2, n=1 does. Every other run writes
// pipeline buffer p, whose rows are packed.
GenericEffect::RunOutput GenericEffect::runOutput(const RenderFrame& frame,
                                                  const RunPosition& position) const {
    const int p = position.pipeline;
    const bool finalRun = position.effectExecution == position.effectExecutions - 1 &&
                          p == position.pipelines - 1 &&
                          position.pipelineExecution == position.pipelineExecutions - 1;
    if (finalRun) {
        log().logMessage(LogLevel::Debug, "CUDA Pipeline %d: Writing to _dstImg (final output)", p);
        return RunOutput{frame.pixels, frame.rowBytes};
    }
    float* buffer = _feedback.pipelineBuffer(p);
    log().logMessage(LogLevel::Debug, "CUDA Pipeline %d: Writing to pipelineOutput[%d] array (%p)",
                     p, p, static_cast<void*>(buffer));
    return RunOutput{buffer, frame.width * static_cast<int>(kTexelBytes)};
}

// "" and "1" give 1. "param:iters" gives that int parameter's value unchanged. "3" gives 3 and "
// 5x" gives 5. "0", "-2" and "abc" give 1. A value above INT_MAX gives INT_MAX.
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

// Each run builds a new processor and hands it the frame's images, textures, parameters and
// window, plus this run's output and position, before running it on the frame's back-end.
void GenericEffect::runSinglePipeline(const std::vector<XMLEffectDefinition::KernelDef>& kernels,
                                      const RenderFrame& frame, const RunOutput& output,
                                      const RunPosition& position) {
    log().logMessage(LogLevel::Debug,
                     "runSinglePipeline: pipeline %d/%d, output=%p, size=%dx%d, kernels=%zu",
                     position.pipeline, position.pipelines, static_cast<void*>(output.pixels),
                     frame.width, frame.height, kernels.size());
    GenericProcessor processor(*this, _definition);
    processor.setOutputBuffer(output.pixels, output.rowBytes);
    processor.setBufferManager(_currentBufferMgr);
    processor.setKernels(kernels);
    processor.setPipelineContext(position.pipeline, position.pipelines);
    processor.setExecutionContext(position.effectExecution, position.effectExecutions,
                                  position.pipelineExecution, position.pipelineExecutions);
    processor.setImages(frame.images);
    processor.setParameters(frame.params);
    processor.setTextures(frame.textures);
    processor.setConnectionStatus(frame.connections);
    processor.setGPURenderArgs(frame.args);
    processor.setRenderWindow(frame.renderWindow);
    BundledResources resources{};
    populateBundledResources(resources);
    processor.setBundledResources(resources);
    log().logMessage(LogLevel::Debug, "runSinglePipeline: calling processor->process()");
    processor.run(frame.backEnd);
    log().logMessage(LogLevel::Debug, "runSinglePipeline: complete");
}

void GenericEffect::releaseFeedbackBuffers() {
    _feedback.release();
}

void GenericEffect::prepareFeedbackBuffers(int width, int height, int pipelineCount) {
    _feedback.prepare(*_device, width, height, pipelineCount);
}

// A required input with no clip or no image fails the frame. An optional one is skipped and marked
// unconnected, so kernels can tell it apart.
void GenericEffect::prepareInputs(RenderFrame& frame) {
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
        std::unique_ptr<OFX::Image> image = clip->fetchImage(frame.args.time);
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
        const gpu::MemoryType memory =
            memoryTypeOf(*_device, image->getPixelData(), false, input.name);
        const std::optional<PlacedPixels> placed = _placedInputs.place(
            *_device, input.name, static_cast<const float*>(image->getPixelData()),
            image->getRowBytes(), image->getBounds(), frame.output->getBounds(),
            memory == gpu::MemoryType::Device);
        if (!placed) {
            throw std::runtime_error("Failed to place input " + input.name +
                                     " on the output's pixels");
        }
        // The raw pointer is taken before the move, and it stays valid because moving a unique_ptr
        // does not move the image.
        frame.images[input.name] = image.get();
        frame.ownedInputs[input.name] = std::move(image);
        frame.placedInputs[input.name] = *placed;
        frame.textures[input.name] = inputTexture(input.name, *placed, frame.width, frame.height);
    }
}

// Makes a new texture when none is cached, when the memory can be read in place but the cached one
// is not zero-copy, or when the source pointer or size changed. Otherwise it updates the existing
// texture. It then re-reads the cache and throws if no texture resulted.
gpu::TextureObject GenericEffect::inputTexture(const std::string& name, const PlacedPixels& placed,
                                               int width, int height) {
    const float* pixels = placed.pixels;
    const int rowBytes = placed.rowBytes;
    const bool inPlace = _device->texturesReadInPlace(memoryTypeOf(*_device, pixels, false, name));
    const std::optional<TextureCache> cached = textureCacheEntry(name);
    bool made = false;
    if (!cached || (inPlace && !cached->isZeroCopy)) {
        made = createTexture(name, width, height, pixels, rowBytes);
        if (made) {
            log().logMessage(LogLevel::Debug, "Created texture for: %s", name.c_str());
        } else {
            log().logMessage(LogLevel::Error, "Failed to create texture for: %s", name.c_str());
        }
    } else {
        if (cached->sourcePointer != pixels) {
            log().logMessage(
                LogLevel::Debug,
                "⚠️  Source pointer changed for '%s' (Resolve buffer reuse detected!)",
                name.c_str());
        }
        if (cached->sourcePointer != pixels || cached->width != width || cached->height != height) {
            made = createTexture(name, width, height, pixels, rowBytes);
            if (made) {
                log().logMessage(LogLevel::Debug, "Recreated texture for dimension change: %s",
                                 name.c_str());
            }
        } else {
            made = updateTextureData(name, pixels, rowBytes);
        }
    }
    // Without its texture the input would render as if unconnected: a wrong
    // picture, so the frame fails instead.
    const std::optional<TextureCache> entry = made ? textureCacheEntry(name) : std::nullopt;
    if (!entry || entry->texture == 0) {
        throw std::runtime_error("No texture for input " + name);
    }
    return entry->texture;
}

void GenericEffect::copyPipelineToEffectOutput(int index, void*, const gpu::Stream& stream) {
    _feedback.copyPipelineToEffectOutput(index, stream);
}

// The blend amount comes from the "Blend" parameter at the frame's time.
void GenericEffect::finalProcessing(const RenderFrame& frame) {
    SystemParameters params{};
    params.width = frame.width;
    params.height = frame.height;
    params.timeTick = timeTickOf(frame.args.time);
    params.blend = static_cast<float>(fetchDoubleParam("Blend")->getValueAtTime(frame.args.time));

    // The source: the first required input with an image, else the first
    // optional one, on the output's pixel grid.
    const PlacedPixels* source = nullptr;
    // The outer loop tries required inputs before optional ones. Within each pass, the
    // definition's order decides, and the first placed input found wins.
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
    // Without a buffer manager or output pixels, final processing is skipped and the output keeps
    // the pipelines' result.
    if (_currentBufferMgr == nullptr || frame.pixels == nullptr) {
        return;
    }
    // The region is taken relative to the image origin. Bounds (100,50)-(2020,1130) with window
    // (100,50)-(1060,1130) give {0, 0, 960, 1080}.
    const FrameRegion written{window.x1 - bounds.x1, window.y1 - bounds.y1, window.x2 - window.x1,
                              window.y2 - window.y1};
    if (!_currentBufferMgr->applyFinalProcessing(
            frame.backEnd.stream, params, source != nullptr ? source->pixels : nullptr,
            frame.pixels, frame.width, frame.height, source != nullptr ? source->rowBytes : 0,
            frame.rowBytes, written)) {
        log().logMessage(LogLevel::Error,
                         "Final processing failed; the output keeps the effect "
                         "result without the global blend");
    }
}
