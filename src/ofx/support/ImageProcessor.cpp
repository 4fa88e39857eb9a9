/*
 * Copies a render's GPU switches into the processor, then runs the processing hooks once for the
 * render window.
 */
#include "ofx/support/ImageProcessor.h"

namespace OFX {

void ImageProcessor::setGPURenderArgs(const RenderArguments& args) {
    _isEnabledOpenCLRender = args.isEnabledOpenCLRender;
    _isEnabledCudaRender = args.isEnabledCudaRender;
    _isEnabledMetalRender = args.isEnabledMetalRender;
    // The stream is kept only when CUDA is enabled; otherwise it is cleared even if the arguments
    // carry one.
    _pCudaStream = args.isEnabledCudaRender ? args.pCudaStream : nullptr;
}

void ImageProcessor::process() {
    // With no destination image, these checks are skipped. Window {0,0,0,10} is empty because x2
    // <= x1, and {0,0,100,100} reaches outside bounds {0,0,50,50}; both return before preProcess.
    if (_dstImg != nullptr) {
        const OfxRectI& bounds = _dstImg->getBounds();
        const OfxRectI& window = _renderWindow;
        const bool empty = window.x2 <= window.x1 || window.y2 <= window.y1;
        const bool inside = window.x1 >= bounds.x1 && window.y1 >= bounds.y1 &&
                            window.x2 <= bounds.x2 && window.y2 <= bounds.y2;
        if (empty || !inside) {
            return;
        }
    }
    preProcess();
    // Only one path runs; if several switches are set, OpenCL wins over CUDA and CUDA wins over
    // Metal.
    if (_isEnabledOpenCLRender) {
        processImagesOpenCL();
    } else if (_isEnabledCudaRender) {
        processImagesCUDA();
    } else if (_isEnabledMetalRender) {
        processImagesMetal();
    } else {
        processImagesCPU();
    }
    postProcess();
}

}  // namespace OFX
