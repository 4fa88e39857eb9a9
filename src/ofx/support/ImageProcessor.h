#pragma once

#include "ofx/api/ofx_core.h"
#include "ofx/support/ActionArguments.h"
#include "ofx/support/Image.h"
#include "ofx/support/ImageEffect.h"

namespace OFX {

// Base of the processors that fill a destination image for one render:
// holds the effect, the destination image, the render window and the GPU
// switches of the render arguments, and routes `process()` to the path the
// host enabled.
class ImageProcessor {
  public:
    explicit ImageProcessor(ImageEffect& effect) : _effect(effect) {}
    virtual ~ImageProcessor() = default;
    ImageProcessor(const ImageProcessor&) = delete;
    ImageProcessor& operator=(const ImageProcessor&) = delete;

    void setDstImg(Image* image) { _dstImg = image; }
    void setRenderWindow(const OfxRectI& window) { _renderWindow = window; }
    // Takes the three enable switches and, for each one set, its queue or
    // stream.
    void setGPURenderArgs(const RenderArguments& args);

    // Nothing when the render window is empty or reaches outside the
    // destination image; otherwise preProcess, then the OpenCL, CUDA or
    // Metal path as enabled (in that order), else the CPU path, then
    // postProcess.
    void process();

  protected:
    virtual void preProcess() {}
    virtual void processImagesOpenCL() {}
    virtual void processImagesCUDA() {}
    virtual void processImagesMetal() {}
    virtual void processImagesCPU() {}
    virtual void postProcess() {}

    ImageEffect& _effect;
    Image* _dstImg = nullptr;
    OfxRectI _renderWindow{0, 0, 0, 0};
    bool _isEnabledOpenCLRender = false;
    bool _isEnabledCudaRender = false;
    bool _isEnabledMetalRender = false;
    void* _pCudaStream = nullptr;
};

}  // namespace OFX
