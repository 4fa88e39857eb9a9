#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "definition/ParameterTypes.h"
#include "definition/ParameterValue.h"
#include "definition/XMLEffectDefinition.h"
#include "effect/BundledTextures.h"
#include "effect/DocumentationOpener.h"
#include "effect/FeedbackBuffers.h"
#include "effect/InputTextures.h"
#include "effect/PlacedInputs.h"
#include "effect/RenderBufferPool.h"
#include "gpu/DefaultTextureProvider.h"
#include "gpu/Device.h"
#include "gpu/KernelParameters.h"
#include "gpu/RenderBufferManager.h"
#include "ofx/support/Image.h"
#include "ofx/support/ImageEffect.h"

// The plug-in's effect instance: everything it does comes from its own parsed
// copy of the embedded effect definition. It fetches its clips at
// construction and its parameter handles lazily, reads parameter values for
// the render path and identity decisions, answers identity requests from the
// definition's identity conditions, and drives the preset controls of the
// panel (save, load, delete, factory presets, defaults, documentation).
//
// It renders the definition's pipelines of kernel passes through the GPU
// layer: on the CUDA back-end when the host enables CUDA rendering, on the
// CPU back-end when it enables no GPU path. Its GPU caches are parts with
// one job each (input and default textures, copies of inputs that do not
// cover the output, bundled resources, feedback buffers and the pool of
// render buffer managers), which own their objects; they live on the
// back-end of the last render and are released by the destructor, or when
// the back-end changes.
//
// Images line up by pixel coordinates, whatever bounds the host gives
// them; only the part of the render window inside the output is rendered.
//
// Threads: parameter changes arrive on the host's interface thread, identity
// requests and renders on render threads; renders of one instance do not
// overlap. `_paramMutex` guards the handle maps and the preset name lists. It
// is never held while a value is set in the host: a host may report the
// change back at once, on the same thread, through changedParam, whose
// handlers take the mutex themselves. The input textures and the pool each
// have a mutex of their own; no two are held together.
class GenericEffect : public OFX::ImageEffect, public DefaultTextureProvider {
  public:
    using TextureCache = ::TextureCache;
    using BundledResourceCache = ::BundledResourceCache;

    // Parses the embedded definition and fetches the clips its inputs name.
    // Throws std::runtime_error "Failed to parse embedded XML" when the
    // definition does not parse.
    GenericEffect(OfxImageEffectHandle handle, const std::string& definitionPath);
    ~GenericEffect() override;

    // Renders one frame: checks the output format, then setupAndProcess.
    // Fails with kOfxStatErrValue without an output clip and with
    // kOfxStatErrUnsupported for an output that is not RGBA 32-bit float.
    void render(const OFX::RenderArguments& args) override;

    bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip,
                    double& identityTime) override;
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) override;

    // Parameter access.
    // Fetches the handle of every definition parameter and of the preset
    // section's parameters; failures are logged and leave the name out.
    void fetchParametersLazily();
    // The value at `time`; Double 0.0 when the parameter has no handle or a
    // type without a value.
    ParameterValue getParameterValue(const std::string& name, double time);
    // An execution count of at least 1 from an integer or double parameter.
    int getIntParameter(const std::string& name, double time);

    // Identity.
    bool evaluateIdentityCondition(const XMLEffectDefinition::IdentityConditionDef& condition,
                                   double time);

    // Textures of the input images, on the back-end of the current render
    // (see InputTextures).
    bool createTexture(const std::string& name, int width, int height, const float* pixels,
                       int rowBytes);
    bool updateTextureData(const std::string& name, const float* pixels, int rowBytes);
    void cleanupTextures();
    // The three 1 x 1 defaults (black, white, transparent); the size is only
    // logged.
    bool createDefaultTextures(int width, int height);
    gpu::TextureObject getDefaultTexture(int mode) override;
    // The cache entry of an input, if any (a copy, taken under the lock).
    std::optional<TextureCache> textureCacheEntry(const std::string& name);

    // The definition's texture resources, decoded from the embedded EXR
    // files and uploaded once; always true. A load the device failed part
    // of is done again, in full, at the next call. The arguments are not
    // used.
    bool loadBundledResources(void* deviceHandle, void* stream);
    void freeBundledResources();
    void populateBundledResources(BundledResources& record) const;
    const std::vector<BundledResourceCache>& bundledResources() const {
        return _bundledTextures.resources();
    }

    // The render buffer pool: one manager per output buffer address, at most
    // calculateMaxPoolSize of them, the least recently used evicted first.
    std::size_t calculateMaxPoolSize(int width, int height) const;
    RenderBufferManager* getOrCreateBufferMgr(const void* outputBuffer, int width, int height);
    std::size_t bufferPoolSize();

    // The back-end the caches live on; a render on another one releases
    // them first.
    gpu::Device& device() const { return *_device; }
    void useDevice(gpu::Device& device);

    // Presets.
    // The definition file's name without its directory and ".xml".
    static std::string deriveBundleName(const std::string& path);
    std::map<std::string, ParameterValue> collectAllParameterValues();
    // The values of a preset file checked as a user's edit of the parameters
    // they name (checkPresetValue): non-finite numbers are left out, others
    // clamped to the declared range. Names the definition lacks pass as they are.
    std::map<std::string, ParameterValue> checkPresetValues(
        const std::map<std::string, ParameterValue>& values) const;
    void applyParameterValues(const std::map<std::string, ParameterValue>& values);
    void loadDefaultValues();
    void refreshPresetList();
    void refreshFactoryPresetList();
    // Each handler logs why it failed and returns false; none throws. A save
    // that fails also shows why through the host's message suite.
    bool handlePresetSave();
    bool handlePresetLoad();
    bool handleFactoryPresetLoad();
    bool handlePresetDelete();

    // The factory preset folder of the bundle this binary was loaded from.
    std::string factoryPresetDirectory() const;
    // The documentation page shipped in that bundle, as a file:// address.
    std::string documentationAddress() const;
    // What the documentation button starts; tests substitute a harmless program.
    void setDocumentationOpener(DocumentationOpener opener);

  private:
    struct RenderFrame;
    struct RunPosition;
    // Where a run of a pipeline writes.
    struct RunOutput {
        float* pixels;
        int rowBytes;
    };

    // The whole render, in the order of its steps; throws on failure.
    void setupAndProcess(const OFX::RenderArguments& args);
    // Chooses the back-end and fetches the output; false when the frame has
    // nothing to render.
    bool openFrame(RenderFrame& frame);
    // Default textures, bundled resources, the buffer manager and the
    // feedback buffers, ready for the frame.
    void prepareCaches(const RenderFrame& frame);
    // Fetches the inputs' images and keeps their textures in step.
    void prepareInputs(RenderFrame& frame);
    // The input's texture over its placed pixels, made, remade or refreshed
    // as the cache entry requires; throws when there is none.
    gpu::TextureObject inputTexture(const std::string& name, const PlacedPixels& placed, int width,
                                    int height);
    void runEffectExecutions(const RenderFrame& frame);
    // What an effect execution leaves for the next to read.
    void feedBackEffectExecution(const RenderFrame& frame);
    void runPipelines(const RenderFrame& frame, RunPosition position);
    void runPipeline(const RenderFrame& frame, const XMLEffectDefinition::PipelineDef& pipeline,
                     RunPosition position);
    // The output image for the frame's last run, else the pipeline's buffer.
    RunOutput runOutput(const RenderFrame& frame, const RunPosition& position) const;
    void runSinglePipeline(const std::vector<XMLEffectDefinition::KernelDef>& kernels,
                           const RenderFrame& frame, const RunOutput& output,
                           const RunPosition& position);
    // The global blend of the output with the source, within the render
    // window.
    void finalProcessing(const RenderFrame& frame);
    // The definition's pipelines, a definition without any counting as one.
    int pipelineCount() const;
    // The count an executions text names at `time`: a number, or
    // "param:<name>"; at least 1.
    int executionCount(const std::string& text, double time, bool effectLevel);

    // Copies pipeline buffer `index` into the effect-output buffer.
    void copyPipelineToEffectOutput(int index, void* ignored, const gpu::Stream& stream);
    // (Re)makes the feedback buffers and their textures for the frame size
    // and pipeline count; throws when a buffer cannot be made.
    void prepareFeedbackBuffers(int width, int height, int pipelineCount);
    void releaseFeedbackBuffers();
    // Releases every GPU cache of the current back-end.
    void releaseGpuCaches();

    // What render and identity decisions do first: fetch the handles while
    // none are held, and fill both preset lists once per instance.
    void fetchParametersAndPresetListsOnce();
    bool hasParams();
    // Preset controls used before the first render or identity request still
    // find their handles.
    void fetchParametersIfNone();
    // Fetches `name` as a host parameter of `kind`; null, without fetching,
    // for HostParamKind::None. Throws what the fetch throws.
    OFX::Param* fetchParamOfKind(HostParamKind kind, const std::string& name);
    // The handle stored under `name`, or null. The caller holds `_paramMutex`.
    OFX::Param* paramLocked(const std::string& name) const;
    template <class T>
    T* findParamAs(const std::string& name);

    // The host's value of a parameter of the definition, at `time` or the
    // current one; empty for a type that has no value to read.
    static std::optional<ParameterValue> readValue(const XMLEffectDefinition::ParameterDef& def,
                                                   const OFX::Param& param,
                                                   std::optional<double> time);
    // Sets the host's value by the definition's type; other types are left.
    static void writeValue(const XMLEffectDefinition::ParameterDef& def, OFX::Param& param,
                           const ParameterValue& value);

    // The index selected in a preset list, fetched afresh; 0 (the
    // placeholder) when the host has no such list.
    int selectedIndex(const std::string& listName);
    // Selects `index` of a preset list; failures are logged, never thrown.
    void selectListEntry(const std::string& listName, int index);
    static void fillChoice(OFX::ChoiceParam& list, const std::vector<std::string>& entries);
    // The names of the ".xml" files of `directory`, without the suffix, sorted.
    static std::vector<std::string> listPresetNames(const std::string& directory);
    std::string userPresetDirectory() const;
    void openDocumentation();

    XMLEffectDefinition _definition;
    std::map<std::string, OFX::Param*> _params;
    std::map<std::string, OFX::Clip*> _clips;
    std::mutex _paramMutex;
    std::vector<std::string> _presetFiles;
    std::vector<std::string> _factoryPresetFiles;
    std::string _bundleName;
    std::atomic<bool> _presetListsRefreshed{false};
    // One refresh of a preset list at a time, from listing the folder to the
    // last option: a refresh that listed earlier cannot overwrite a later one
    // (the first identity request's lazy fill against a save, say).
    std::recursive_mutex _presetListMutex;
    DocumentationOpener _documentationOpener;

    // GPU state (see the class comment), in parts, each on the back-end of
    // `_device`.
    gpu::Device* _device;
    InputTextures _inputTextures;
    BundledTextures _bundledTextures;
    PlacedInputs _placedInputs;
    FeedbackBuffers _feedback;
    RenderBufferPool _bufferPool;
    RenderBufferManager* _currentBufferMgr = nullptr;
};

template <class T>
T* GenericEffect::findParamAs(const std::string& name) {
    std::lock_guard<std::mutex> lock(_paramMutex);
    return dynamic_cast<T*>(paramLocked(name));
}
