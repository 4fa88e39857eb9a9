/*
 * Drives an effect instance through one render sequence, the way a host plays a single source
 * picture. FrameRenderer::State builds everything in member order. It checks the render window,
 * applies the clip preferences and warns about undeclared depths, picks CUDA use, creates the
 * ClipImages, and finally sends BeginSequenceRender through Sequence, whose destructor sends
 * EndSequenceRender. Each render call asks IsIdentity, then either passes the named clip's image
 * through or sends Render with the clips bound and an optional edit block open, timing both
 * actions. renderFrames loops render over the frames and stops at the first failed Render.
 */
#include "library/RenderFrames.h"

#include <algorithm>
#include <chrono>

#include "library/ClipImages.h"
#include "library/ClipPreferences.h"
#include "library/Host.h"
#include "library/HostError.h"
#include "library/ImageBuffer.h"
#include "library/ParamSet.h"
#include "ofx/api/ofx_gpu_render.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/api/ofx_message.h"

namespace ofxhost {

namespace {

using Clock = std::chrono::steady_clock;

// "true" or "needed" in one of the plug-in's GPU support properties.
bool pluginSupports(const EffectInstance& instance, const char* property) {
    // getString throws HostError when the descriptor lacks the property. Any value other than
    // these two, such as "false", counts as unsupported.
    const std::string value = instance.plugin().descriptor->properties().getString(property);
    return value == "true" || value == "needed";
}

std::string rectText(const OfxRectI& rect) {
    return std::to_string(rect.x1) + "," + std::to_string(rect.y1) + "," + std::to_string(rect.x2) +
           "," + std::to_string(rect.y2);
}

// For a 100x50 picture, {0,0,100,50} passes. {10,10,10,20} throws with "the render window
// 10,10,10,20 is not inside the 100x50 picture" because x1 is not below x2. With
// uncheckedRenderWindows, any window, including an empty or outside one, is returned as given.
OfxRectI renderWindow(const RenderSettings& settings, const RgbaImage& source,
                      const HostOptions& options) {
    const OfxRectI whole{0, 0, source.width(), source.height()};
    const OfxRectI window = settings.window.value_or(whole);
    if (options.uncheckedRenderWindows) {
        return window;
    }
    if (window.x1 < 0 || window.y1 < 0 || window.x2 > whole.x2 || window.y2 > whole.y2 ||
        window.x1 >= window.x2 || window.y1 >= window.y2) {
        throw HostError("the render window " + rectText(window) + " is not inside the " +
                        std::to_string(whole.x2) + "x" + std::to_string(whole.y2) + " picture");
    }
    return window;
}

// A plug-in that did not declare a depth still gets images of it, as from a
// host that works in that depth; saying so explains the plug-in's refusal.
void warnUndeclaredDepths(EffectInstance& instance, std::vector<std::string>& warnings) {
    const std::vector<std::string> declared = instance.plugin().descriptor->properties().getStrings(
        kOfxImageEffectPropSupportedPixelDepths);
    // Remembers depths already reported, so two connected byte clips on a plug-in that declares
    // only float give one warning. Unconnected clips are skipped.
    std::vector<std::string> warned;
    for (const auto& clip : instance.effect().clips()) {
        const std::string depth = clip->properties().getString(kOfxImageEffectPropPixelDepth);
        if (!clip->connected() ||
            std::find(declared.begin(), declared.end(), depth) != declared.end() ||
            std::find(warned.begin(), warned.end(), depth) != warned.end()) {
            continue;
        }
        warned.push_back(depth);
        warnings.push_back(instance.plugin().identifier + " does not declare " + depth +
                           " images; the host hands them over all the same");
    }
}

// Where the plug-in's images live and which stream it gets.
struct GpuUse {
    // Null means images in host memory.
    CudaDevice* device = nullptr;
    // Set only when the plug-in also supports CUDA streams.
    void* stream = nullptr;
};

void addGpuArguments(PropertySet& args, const HostOptions& options, const GpuUse& gpu) {
    // The two "supported" strings follow the host options alone, while CudaEnabled tells whether
    // this render actually uses the device. Metal, OpenCL and OpenGL are always reported off.
    const std::string offered = options.cuda ? "true" : "false";
    args.addInt(kOfxImageEffectPropCudaEnabled, {gpu.device != nullptr ? 1 : 0})
        .addString(kOfxImageEffectPropCudaRenderSupported, {offered})
        .addString(kOfxImageEffectPropCudaStreamSupported, {offered})
        .addInt(kOfxImageEffectPropMetalEnabled, {0})
        .addInt(kOfxImageEffectPropOpenCLEnabled, {0})
        .addInt(kOfxImageEffectPropOpenGLEnabled, {0});
    if (gpu.stream != nullptr) {
        args.addPointer(kOfxImageEffectPropCudaStream, {gpu.stream});
    }
}

void addSequenceArguments(PropertySet& args, const RenderSettings& settings) {
    // The range is inclusive: time 10 with 3 frames gives {10, 12}, and a single frame gives {t,
    // t}.
    args.addDouble(kOfxImageEffectPropFrameRange,
                   {settings.time, settings.time + settings.frames - 1})
        .addDouble(kOfxImageEffectPropFrameStep, {1.0})
        .addInt(kOfxPropIsInteractive, {0})
        .addDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0})
        .addInt(kOfxImageEffectPropSequentialRenderStatus, {1})
        .addInt(kOfxImageEffectPropInteractiveRenderStatus, {0});
}

void addRenderArguments(PropertySet& args, double time, const OfxRectI& window) {
    args.addDouble(kOfxPropTime, {time})
        .addString(kOfxImageEffectPropFieldToRender, {kOfxImageFieldNone})
        .addInt(kOfxImageEffectPropRenderWindow, {window.x1, window.y1, window.x2, window.y2})
        .addDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0})
        .addInt(kOfxImageEffectPropSequentialRenderStatus, {1})
        .addInt(kOfxImageEffectPropInteractiveRenderStatus, {0})
        .addInt(kOfxImageEffectPropRenderQualityDraft, {0})
        .addString(kOfxImageEffectPropNoSpatialAwareness, {"false"})
        .addString(kOfxImageEffectPropThumbnailRender, {"false"});
}

// BeginSequenceRender now, EndSequenceRender on every way out.
class Sequence {
  public:
    // _args is kept for EndSequenceRender. BeginSequenceRender gets a copy with two extra
    // properties, so End receives only the sequence and GPU ones. kOfxStatReplyDefault counts as
    // success. A throw here means the destructor never runs, so End is not sent after a failed
    // Begin.
    Sequence(EffectInstance& instance, const RenderSettings& settings, const GpuUse& gpu,
             std::vector<std::string>& warnings)
        : _instance(instance), _warnings(warnings) {
        const HostOptions& options = instance.effect().host().options();
        addSequenceArguments(_args, settings);
        addGpuArguments(_args, options, gpu);
        PropertySet beginArgs;
        beginArgs.assign(_args);
        beginArgs.addString(kOfxImageEffectPropNoSpatialAwareness, {"false"})
            .addString(kOfxImageEffectPropThumbnailRender, {"false"});
        const OfxStatus status =
            instance.send(kOfxImageEffectActionBeginSequenceRender, &beginArgs);
        if (status != kOfxStatOK && status != kOfxStatReplyDefault) {
            throw ActionError(instance.failure(kOfxImageEffectActionBeginSequenceRender, status),
                              status);
        }
    }
    // A failed End becomes a warning rather than an exception, since a throw from a destructor
    // would end the program.
    ~Sequence() {
        const OfxStatus status = _instance.send(kOfxImageEffectActionEndSequenceRender, &_args);
        if (status != kOfxStatOK && status != kOfxStatReplyDefault) {
            _warnings.push_back(_instance.failure(kOfxImageEffectActionEndSequenceRender, status));
        }
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

  private:
    EffectInstance& _instance;
    std::vector<std::string>& _warnings;
    PropertySet _args;
};

// An edit block of the instance's parameters, open for as long as it lives,
// when the host options ask for one around renders.
class RenderEditBlock {
  public:
    explicit RenderEditBlock(ImageEffect& effect)
        : _params(effect.host().options().renderInEditBlock ? &effect.params() : nullptr) {
        if (_params != nullptr) {
            _params->beginEdit("host edit during render");
        }
    }
    ~RenderEditBlock() {
        if (_params != nullptr) {
            _params->endEdit();
        }
    }
    RenderEditBlock(const RenderEditBlock&) = delete;
    RenderEditBlock& operator=(const RenderEditBlock&) = delete;

  private:
    ParamSet* _params;
};

// Lets the clips deliver images for as long as it lives.
class ClipBinding {
  public:
    ClipBinding(ImageEffect& effect, ClipImages& images) : _effect(effect) {
        // Every clip, the output clip included, draws from the same ClipImages. The destructor
        // detaches them so no clip can deliver images outside the Render action.
        for (const auto& clip : _effect.clips()) {
            clip->setImages(&images);
        }
    }
    ~ClipBinding() {
        for (const auto& clip : _effect.clips()) {
            clip->setImages(nullptr);
        }
    }
    ClipBinding(const ClipBinding&) = delete;
    ClipBinding& operator=(const ClipBinding&) = delete;

  private:
    ImageEffect& _effect;
};

// The image of the clip an identity names, as that clip would hand it over.
RgbaImage passThrough(EffectInstance& instance, const IdentityAnswer& answer,
                      const RgbaImage& source, std::vector<std::string>& warnings) {
    const Clip* clip = instance.effect().findClip(answer.clip);
    // An unknown name, the output clip or an unconnected clip gives a frame of the source's size
    // with a warning. Otherwise the source goes through a buffer in that clip's depth and
    // components, so the result matches what the clip would deliver.
    if (clip == nullptr || clip->name() == kOfxImageEffectOutputClipName || !clip->connected()) {
        warnings.push_back(instance.plugin().identifier + " is an identity of '" + answer.clip +
                           "', which is no connected input; the frame is transparent black");
        return RgbaImage(source.width(), source.height());
    }
    const PropertySet& properties = clip->properties();
    ImageBuffer image(PixelFormat(properties.getString(kOfxImageEffectPropPixelDepth),
                                  properties.getString(kOfxImageEffectPropComponents)),
                      source.width(), source.height(), RowLayout::Packed);
    image.fill(source);
    return image.read();
}

// The plug-in's last error message among `messages` from `first` on, else its
// last message of any kind.
std::string failureReason(const std::vector<Message>& messages, std::size_t first) {
    // Messages before `first` belong to earlier actions. For example, warning "a", error "b", then
    // message "c" give "b"; without an error they give "c"; with no messages the result is empty.
    std::string last;
    std::string lastError;
    for (std::size_t i = first; i < messages.size(); ++i) {
        last = messages[i].text;
        if (messages[i].type == kOfxMessageError || messages[i].type == kOfxMessageFatal) {
            lastError = messages[i].text;
        }
    }
    return lastError.empty() ? last : lastError;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

struct FrameRenderer::State {
    // Members are built in declaration order, and this list relies on it: window, then gpu (which
    // applies the clip preferences), then images on gpu's device, then sequence.
    State(EffectInstance& instance, const RgbaImage& source, const RenderSettings& settings,
          std::vector<std::string>& warnings)
        : instance(instance),
          source(source),
          window(renderWindow(settings, source, instance.effect().host().options())),
          warnings(warnings),
          gpu(gpuUse(instance, settings, warnings)),
          images(source, instance.effect().host().options(), gpu.device),
          sequence(instance, settings, gpu, warnings) {}

    // The clip preferences come first: they decide the images' formats.
    static GpuUse gpuUse(EffectInstance& instance, const RenderSettings& settings,
                         std::vector<std::string>& warnings) {
        // The preferences set each clip's pixel depth, so they must come before the depth check
        // and before the images are built.
        applyClipPreferences(instance, warnings);
        warnUndeclaredDepths(instance, warnings);
        GpuUse gpu;
        // If a device is given but the plug-in does not support CUDA rendering, a warning is added
        // and images stay in host memory.
        if (settings.device != nullptr) {
            if (pluginSupports(instance, kOfxImageEffectPropCudaRenderSupported)) {
                gpu.device = settings.device;
                if (pluginSupports(instance, kOfxImageEffectPropCudaStreamSupported)) {
                    gpu.stream = settings.device->stream();
                }
            } else {
                warnings.push_back(instance.plugin().identifier +
                                   " does not render with CUDA; images stay in host memory");
            }
        }
        return gpu;
    }

    EffectInstance& instance;
    const RgbaImage& source;
    const OfxRectI window;
    std::vector<std::string>& warnings;
    const GpuUse gpu;
    ClipImages images;
    // Declared after images, so it is destroyed first and EndSequenceRender is sent while the
    // images still exist.
    const Sequence sequence;
    RgbaImage identityImage;
    // Chooses what output() returns: identityImage or the ClipImages output.
    bool lastWasIdentity = false;
};

FrameRenderer::FrameRenderer(EffectInstance& instance, const RgbaImage& source,
                             const RenderSettings& settings, std::vector<std::string>& warnings)
    : _state(std::make_unique<State>(instance, source, settings, warnings)) {}

FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::cuda() const {
    return _state->gpu.device != nullptr;
}

FrameRenderer::Frame FrameRenderer::render(double time) {
    State& state = *_state;
    ImageEffect& effect = state.instance.effect();
    const HostOptions& options = effect.host().options();
    Frame frame;
    const Clock::time_point identityStart = Clock::now();
    // The IsIdentity time is counted in milliseconds. An identity frame returns status OK with
    // renderMilliseconds at 0.
    const IdentityAnswer answer = state.instance.isIdentity(time, state.window);
    frame.milliseconds = millisecondsSince(identityStart);
    frame.identity = answer.identity;
    state.lastWasIdentity = answer.identity;
    if (answer.identity) {
        state.identityImage = passThrough(state.instance, answer, state.source, state.warnings);
        return frame;
    }
    PropertySet args;
    addRenderArguments(args, time, state.window);
    addGpuArguments(args, options, state.gpu);
    state.images.beginFrame(time);
    // Only messages posted from here on can become the failure reason.
    const std::size_t messagesBefore = effect.host().messages().messages().size();
    const Clock::time_point renderStart = Clock::now();
    {
        // The edit block opens before the clips are bound and, being destroyed last, closes after
        // they are detached. Both happen before the GPU wait.
        const RenderEditBlock editBlock(effect);
        const ClipBinding binding(effect, state.images);
        frame.status = state.instance.send(kOfxImageEffectActionRender, &args);
    }
    // Waits for the device, so the render time includes the work the plug-in queued.
    if (state.gpu.device != nullptr) {
        state.gpu.device->synchronize();
    }
    frame.renderMilliseconds = millisecondsSince(renderStart);
    frame.milliseconds += frame.renderMilliseconds;
    // Runs even after a failed Render, so image warnings are collected either way.
    state.images.endAction(kOfxImageEffectActionRender, state.instance.plugin().identifier,
                           state.warnings);
    if (frame.status != kOfxStatOK) {
        frame.reason = failureReason(effect.host().messages().messages(), messagesBefore);
    }
    return frame;
}

RgbaImage FrameRenderer::output() const {
    return _state->lastWasIdentity ? _state->identityImage : _state->images.output();
}

RenderResult renderFrames(EffectInstance& instance, const RgbaImage& source,
                          const RenderSettings& settings, std::vector<std::string>& warnings) {
    // The renderer's destruction sends EndSequenceRender on every way out, including a failed
    // frame or an exception.
    FrameRenderer renderer(instance, source, settings, warnings);
    RenderResult result;
    result.cuda = renderer.cuda();
    // Time 5 with 3 frames renders at 5, 6 and 7. With zero frames, nothing renders and the image
    // is the output from before any frame.
    for (int index = 0; index < settings.frames; ++index) {
        const FrameRenderer::Frame frame = renderer.render(settings.time + index);
        // Overwritten each frame, so it describes the last frame attempted.
        result.identity = frame.identity;
        if (frame.status != kOfxStatOK) {
            result.status = frame.status;
            result.reason = frame.reason;
            // A failed frame adds no milliseconds, no progress call and no image.
            return result;
        }
        result.milliseconds.push_back(frame.milliseconds);
        if (settings.progress) {
            settings.progress(index + 1, settings.frames, frame.milliseconds);
        }
    }
    result.image = renderer.output();
    return result;
}

}  // namespace ofxhost
