/*
 * Collects the GPU side of the image-effect API: CUDA, Metal, OpenCL and OpenGL. It declares the
 * OpenGL render suite, which loads clip images as textures and frees them, and the OpenCL program
 * suite. It also holds the GPU status codes, the OpenGL context-attach actions, and the property
 * names that host and plug-in exchange for each GPU API. It includes the image-effect header
 * because the texture calls take an OfxImageClipHandle. Each API has a "RenderSupported" property
 * and an "Enabled" property, and Metal, OpenCL and CUDA each add a property naming their queue or
 * stream.
 */
#pragma once

// GPU rendering: CUDA, Metal, OpenCL and OpenGL properties, statuses and
// actions, and the OpenGL render and OpenCL program suites. CUDA has no suite;
// it is negotiated through properties only.

#include "ofx/api/ofx_image_effect.h"

// Suite names passed to fetchSuite; the OpenGL one carries the ImageEffect prefix in its string,
// so look-ups must use these constants rather than text built from the identifiers.
static const char kOfxOpenGLRenderSuite[] = "OfxImageEffectOpenGLRenderSuite";
static const char kOfxOpenCLProgramSuite[] = "OfxOpenCLProgramSuite";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxImageEffectOpenGLRenderSuiteV1 {
    // textureHandle is an out-parameter that receives a property set describing the loaded
    // texture. clipFreeTexture takes that same handle back, so each successful load is paired with
    // one free. region points to the area wanted, and format is a string selecting the texture's
    // depth.
    OfxStatus (*clipLoadTexture)(OfxImageClipHandle clip, OfxTime time, const char* format,
                                 const OfxRectD* region, OfxPropertySetHandle* textureHandle);
    OfxStatus (*clipFreeTexture)(OfxPropertySetHandle textureHandle);
    // Takes no arguments and applies to the host's OpenGL resources as a whole rather than to one
    // texture.
    OfxStatus (*flushResources)(void);
} OfxImageEffectOpenGLRenderSuiteV1;

typedef struct OfxOpenCLProgramSuiteV1 {
    // pResult is untyped and fOptional is an int flag, so any non-zero value counts as set under C
    // rules.
    OfxStatus (*compileProgram)(const char* pszProgramSource, int fOptional, void* pResult);
} OfxOpenCLProgramSuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif

// The GPU and GL names are aliases with equal values, so a status compared against either name
// matches. Both lie above the 1000 of kOfxStatErrImageFormat, outside the general 1..999 range.
static const OfxStatus kOfxStatGPUOutOfMemory = 1001;
static const OfxStatus kOfxStatGLOutOfMemory = 1001;
// Render failure uses 1002 under both names, one past the out-of-memory code.
static const OfxStatus kOfxStatGPURenderFailed = 1002;
static const OfxStatus kOfxStatGLRenderFailed = 1002;

static const char kOfxActionOpenGLContextAttached[] = "OfxActionOpenGLContextAttached";
static const char kOfxActionOpenGLContextDetached[] = "kOfxActionOpenGLContextDetached";

static const char kOfxImageEffectPropCPURenderSupported[] = "OfxImageEffectPropCPURenderSupported";
// CUDA is negotiated only through these string properties, since no CUDA suite is declared: the
// supported flag, the enabled flag, and the stream and stream-support entries.
static const char kOfxImageEffectPropCudaEnabled[] = "OfxImageEffectPropCudaEnabled";
static const char kOfxImageEffectPropCudaRenderSupported[] =
    "OfxImageEffectPropCudaRenderSupported";
static const char kOfxImageEffectPropCudaStream[] = "OfxImageEffectPropCudaStream";
static const char kOfxImageEffectPropCudaStreamSupported[] =
    "OfxImageEffectPropCudaStreamSupported";
// Metal and OpenCL pair their flags with a command-queue property, and OpenCL adds an image
// property alongside.
static const char kOfxImageEffectPropMetalCommandQueue[] = "OfxImageEffectPropMetalCommandQueue";
static const char kOfxImageEffectPropMetalEnabled[] = "OfxImageEffectPropMetalEnabled";
static const char kOfxImageEffectPropMetalRenderSupported[] =
    "OfxImageEffectPropMetalRenderSupported";
static const char kOfxImageEffectPropOpenCLCommandQueue[] = "OfxImageEffectPropOpenCLCommandQueue";
static const char kOfxImageEffectPropOpenCLEnabled[] = "OfxImageEffectPropOpenCLEnabled";
static const char kOfxImageEffectPropOpenCLImage[] = "OfxImageEffectPropOpenCLImage";
static const char kOfxImageEffectPropOpenCLRenderSupported[] =
    "OfxImageEffectPropOpenCLRenderSupported";
static const char kOfxImageEffectPropOpenCLSupported[] = "OfxImageEffectPropOpenCLSupported";
static const char kOfxImageEffectPropOpenGLEnabled[] = "OfxImageEffectPropOpenGLEnabled";
static const char kOfxImageEffectPropOpenGLRenderSupported[] =
    "OfxImageEffectPropOpenGLRenderSupported";
// Index, target and pixel depth of OpenGL textures travel as properties, like every other GPU
// setting here.
static const char kOfxImageEffectPropOpenGLTextureIndex[] = "OfxImageEffectPropOpenGLTextureIndex";
static const char kOfxImageEffectPropOpenGLTextureTarget[] =
    "OfxImageEffectPropOpenGLTextureTarget";
static const char kOfxOpenGLPropPixelDepth[] = "OfxOpenGLPropPixelDepth";
