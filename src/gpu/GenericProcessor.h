#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "definition/ParameterValue.h"
#include "definition/XMLEffectDefinition.h"
#include "gpu/Device.h"
#include "gpu/FrameBackEnd.h"
#include "gpu/KernelParameters.h"
#include "gpu/RenderBufferManager.h"
#include "ofx/support/ImageProcessor.h"

// Runs one process of the effect's pipeline for one frame: its kernels, each
// as often as its executions count says, as a chain of passes through the
// ping-pong storage of a RenderBufferManager, then copies the last pass's
// result to the output buffer. Configured through the setters, then
// `run()` once; everything it is given is borrowed and must outlive that
// call.
//
// The same pass chain runs on whichever back-end the frame chose. Failures
// are logged. A failing fetch of the "Blend" parameter and failures that
// leave the output unwritten (render buffers that cannot be made, a final
// copy that fails) are also thrown, failing the render.
class GenericProcessor : public OFX::ImageProcessor {
  public:
    GenericProcessor(OFX::ImageEffect& effect, const XMLEffectDefinition& definition);
    ~GenericProcessor() override;

    void setOutputBuffer(float* buffer, int rowBytes);
    void setBufferManager(RenderBufferManager* manager);
    // The process's kernels; empty: the definition's kernels for "cuda".
    // Without this call there are none.
    void setKernels(const std::vector<XMLEffectDefinition::KernelDef>& kernels);
    void setPipelineContext(int currentPipeline, int totalPipelines);
    void setExecutionContext(int currentPipelineExecution, int totalPipelineExecutions,
                             int currentProcessExecution, int totalProcessExecutions);
    // Host images by input name; "output" is the destination image.
    void setImages(const std::map<std::string, OFX::Image*>& images);
    void setParameters(const std::map<std::string, ParameterValue>& parameters);
    void setTextures(const std::map<std::string, gpu::TextureObject>& textures);
    void setConnectionStatus(const std::map<std::string, bool>& connections);
    void setGPURenderArgs(const OFX::RenderArguments& args);
    void setBundledResources(const BundledResources& resources);

    // The records of a pass, from what the setters gave.
    SystemParameters createSystemParameters(int width, int height);
    PipelineParameters createPipelineParameters();
    SourceConnections createSourceConnections();
    AnimatedParameters createAnimatedParameters();

    // Runs the passes as the frame's back-end says.
    void run(const gpu::FrameBackEnd& backEnd);

  private:
    // Where the passes' result goes: the output buffer given, else the
    // destination image.
    struct PassOutput {
        float* pixels;
        int rowBytes;
        int width;
        int height;
    };

    void runPasses(const gpu::Stream& stream);
    // The passes of all kernels together (logged).
    int countPasses() const;
    PassOutput passOutput(const gpu::Stream& stream) const;
    static void logOutputLayout(gpu::Device& device, const PassOutput& output);
    // The part of the output the passes' result is copied into.
    FrameRegion writtenRegion(const PassOutput& output) const;
    void runKernels(const gpu::Stream& stream, const PassOutput& output, int totalPasses,
                    gpu::SurfaceObject directOutput);
    void runPass(const gpu::Stream& stream, const XMLEffectDefinition::KernelDef& kernel,
                 const SystemParameters& system, gpu::SurfaceObject outputSurface);
    // Copies the last pass's array to the output unless it wrote the output
    // directly; throws when the copy fails.
    void finishOutput(const gpu::Stream& stream, const PassOutput& output, int totalPasses,
                      const FrameRegion& region, bool writtenDirectly);

    const XMLEffectDefinition& _definition;
    std::map<std::string, OFX::Image*> _images;
    std::map<std::string, ParameterValue> _parameters;
    std::map<std::string, gpu::TextureObject> _textures;
    std::map<std::string, bool> _connectionStatus;
    std::string _effectNameText;
    // Names of the pipeline-output sources; a deque keeps each text in place.
    std::deque<std::string> _sourceNames;
    OFX::RenderArguments _renderArgs;
    bool _hasRenderArgs = false;
    RenderBufferManager* _bufferManager = nullptr;
    float* _outputBuffer = nullptr;
    int _outputRowBytes = 0;
    std::vector<XMLEffectDefinition::KernelDef> _kernels;
    int _currentPipeline = 0;
    int _totalPipelines = 1;
    int _currentPipelineExecution = 0;
    int _totalPipelineExecutions = 1;
    int _currentProcessExecution = 0;
    int _totalProcessExecutions = 1;
    BundledResources _bundledResources{};
};
