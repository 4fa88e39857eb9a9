/*
 * Defines the image-effect API that plug-in and host share. A plug-in declares
 * kOfxImageEffectPluginApi with version 1 in its OfxPlugin record and fetches
 * OfxImageEffectSuiteV1 under kOfxImageEffectSuite. From an OfxImageEffectHandle it reaches its
 * property set, its parameter set and its clips. Clips are defined with clipDefine and later found
 * by the same name with clipGetHandle. Images from clipGetImage arrive as property-set handles
 * that clipReleaseImage gives back. All other constants are the strings exchanged as action names,
 * property names and property values. Host and plug-in compare them as text, so each string, not
 * its identifier, is what must match.
 */
#pragma once

// The image-effect API: handles, the image effect suite, its actions,
// descriptor/instance/clip/image/render-argument properties and their values.

#include <stddef.h>

#include "ofx/api/ofx_core.h"
#include "ofx/api/ofx_param.h"

// Suite name handed to OfxHost::fetchSuite.
static const char kOfxImageEffectSuite[] = "OfxImageEffectSuite";

#ifdef __cplusplus
extern "C" {
#endif

// Opaque handles, only ever passed as pointers into the suite's functions.
typedef struct OfxImageEffectStruct* OfxImageEffectHandle;
typedef struct OfxImageClipStruct* OfxImageClipHandle;
// Names a block from imageMemoryAlloc; its bytes are reached only through imageMemoryLock.
typedef struct OfxImageMemoryStruct* OfxImageMemoryHandle;

// Function table the host fills. The calls come in pairs that must be matched: clipGetImage with
// clipReleaseImage, imageMemoryAlloc with imageMemoryFree, and imageMemoryLock with
// imageMemoryUnlock. Results come back through out-pointers while the return value is an
// OfxStatus.
typedef struct OfxImageEffectSuiteV1 {
    // getParamSet yields the handle that the parameter suite in ofx_param.h takes for paramDefine
    // and paramGetHandle.
    OfxStatus (*getPropertySet)(OfxImageEffectHandle imageEffect, OfxPropertySetHandle* propHandle);
    OfxStatus (*getParamSet)(OfxImageEffectHandle imageEffect, OfxParamSetHandle* paramSet);
    // Defines a clip by name and returns its property set for the plug-in to fill; the name is
    // later used again with clipGetHandle.
    OfxStatus (*clipDefine)(OfxImageEffectHandle imageEffect, const char* name,
                            OfxPropertySetHandle* propertySet);
    // Returns both the clip handle and its property set in one call.
    OfxStatus (*clipGetHandle)(OfxImageEffectHandle imageEffect, const char* name,
                               OfxImageClipHandle* clip, OfxPropertySetHandle* propertySet);
    OfxStatus (*clipGetPropertySet)(OfxImageClipHandle clip, OfxPropertySetHandle* propHandle);
    // time is a double, so fractional times can be asked for; region is a pointer, so the request
    // can name a sub-area rather than the whole clip.
    OfxStatus (*clipGetImage)(OfxImageClipHandle clip, OfxTime time, const OfxRectD* region,
                              OfxPropertySetHandle* imageHandle);
    // Takes the image property-set handle that clipGetImage wrote, not the clip handle.
    OfxStatus (*clipReleaseImage)(OfxPropertySetHandle imageHandle);
    OfxStatus (*clipGetRegionOfDefinition)(OfxImageClipHandle clip, OfxTime time, OfxRectD* bounds);
    // Returns a plain int rather than an OfxStatus, read as a C truth value: non-zero means true.
    int (*abort)(OfxImageEffectHandle imageEffect);
    // nBytes is a size_t; the handle written to memoryHandle is what imageMemoryLock turns into a
    // usable pointer.
    OfxStatus (*imageMemoryAlloc)(OfxImageEffectHandle instanceHandle, size_t nBytes,
                                  OfxImageMemoryHandle* memoryHandle);
    OfxStatus (*imageMemoryFree)(OfxImageMemoryHandle memoryHandle);
    // The pointer written to returnedPtr is used between this call and the matching
    // imageMemoryUnlock.
    OfxStatus (*imageMemoryLock)(OfxImageMemoryHandle memoryHandle, void** returnedPtr);
    OfxStatus (*imageMemoryUnlock)(OfxImageMemoryHandle memoryHandle);
} OfxImageEffectSuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif

// First image-effect status code. It is 1000, just past the general 1..999 range of ofx_core.h,
// and the GPU codes follow at 1001 and 1002.
static const OfxStatus kOfxStatErrImageFormat = 1000;

// The pluginApi string and apiVersion that an image-effect plug-in puts in its OfxPlugin record.
static const char kOfxImageEffectPluginApi[] = "OfxImageEffectPluginAPI";
static const int kOfxImageEffectPluginApiVersion = 1;

// Image effect actions.
static const char kOfxImageEffectActionDescribeInContext[] =
    "OfxImageEffectActionDescribeInContext";
// Region-of-definition, regions-of-interest, frames-needed and clip-preferences actions each
// exchange their results through the outArgs property set of the entry point.
static const char kOfxImageEffectActionGetRegionOfDefinition[] =
    "OfxImageEffectActionGetRegionOfDefinition";
static const char kOfxImageEffectActionGetRegionsOfInterest[] =
    "OfxImageEffectActionGetRegionsOfInterest";
static const char kOfxImageEffectActionGetFramesNeeded[] = "OfxImageEffectActionGetFramesNeeded";
static const char kOfxImageEffectActionGetClipPreferences[] =
    "OfxImageEffectActionGetClipPreferences";
static const char kOfxImageEffectActionIsIdentity[] = "OfxImageEffectActionIsIdentity";
// Render's in-arguments include the time, render window and render scale named in the
// render-argument group below.
static const char kOfxImageEffectActionRender[] = "OfxImageEffectActionRender";
static const char kOfxImageEffectActionBeginSequenceRender[] =
    "OfxImageEffectActionBeginSequenceRender";
static const char kOfxImageEffectActionEndSequenceRender[] =
    "OfxImageEffectActionEndSequenceRender";
static const char kOfxImageEffectActionGetTimeDomain[] = "OfxImageEffectActionGetTimeDomain";

// Effect descriptor, host descriptor and instance properties.
static const char kOfxImageEffectHostPropIsBackground[] = "OfxImageEffectHostPropIsBackground";
// Takes one of the kOfxHostNativeOrigin* values defined near the end of this header.
static const char kOfxImageEffectHostPropNativeOrigin[] = "OfxImageEffectHostPropNativeOrigin";
static const char kOfxImageEffectInstancePropEffectDuration[] =
    "OfxImageEffectInstancePropEffectDuration";
static const char kOfxImageEffectInstancePropSequentialRender[] =
    "OfxImageEffectInstancePropSequentialRender";
static const char kOfxImageEffectPluginPropFieldRenderTwiceAlways[] =
    "OfxImageEffectPluginPropFieldRenderTwiceAlways";
static const char kOfxImageEffectPluginPropGrouping[] = "OfxImageEffectPluginPropGrouping";
static const char kOfxImageEffectPluginPropHostFrameThreading[] =
    "OfxImageEffectPluginPropHostFrameThreading";
static const char kOfxImageEffectPluginPropObsolete[] = "OfxImageEffectPluginPropObsolete";
static const char kOfxImageEffectPluginPropOverlayInteractV1[] =
    "OfxImageEffectPluginPropOverlayInteractV1";
static const char kOfxImageEffectPluginPropOverlayInteractV2[] =
    "OfxImageEffectPluginPropOverlayInteractV2";
static const char kOfxImageEffectPluginPropSingleInstance[] =
    "OfxImageEffectPluginPropSingleInstance";
// Takes one of the kOfxImageEffectRender* values from the render thread safety group below.
static const char kOfxImageEffectPluginRenderThreadSafety[] =
    "OfxImageEffectPluginRenderThreadSafety";
static const char kOfxImageEffectPropClipPreferencesSlaveParam[] =
    "OfxImageEffectPropClipPreferencesSlaveParam";
// Holds one of the kOfxImageEffectContext* strings from the contexts group below.
static const char kOfxImageEffectPropContext[] = "OfxImageEffectPropContext";
static const char kOfxImageEffectPropSupportsMultipleClipDepths[] =
    "OfxImageEffectPropMultipleClipDepths";
static const char kOfxImageEffectPropProjectPixelAspectRatio[] =
    "OfxImageEffectPropPixelAspectRatio";
static const char kOfxImageEffectPropPluginHandle[] = "OfxImageEffectPropPluginHandle";
static const char kOfxImageEffectPropProjectExtent[] = "OfxImageEffectPropProjectExtent";
static const char kOfxImageEffectPropProjectOffset[] = "OfxImageEffectPropProjectOffset";
static const char kOfxImageEffectPropProjectSize[] = "OfxImageEffectPropProjectSize";
static const char kOfxImageEffectPropSetableFielding[] = "OfxImageEffectPropSetableFielding";
static const char kOfxImageEffectPropSetableFrameRate[] = "OfxImageEffectPropSetableFrameRate";
// Lists values drawn from the same context strings.
static const char kOfxImageEffectPropSupportedContexts[] = "OfxImageEffectPropSupportedContexts";
// Lists kOfxBitDepth* strings from ofx_core.h.
static const char kOfxImageEffectPropSupportedPixelDepths[] =
    "OfxImageEffectPropSupportedPixelDepths";
static const char kOfxImageEffectPropSupportsMultiResolution[] =
    "OfxImageEffectPropSupportsMultiResolution";
static const char kOfxImageEffectPropSupportsMultipleClipPARs[] =
    "OfxImageEffectPropSupportsMultipleClipPARs";
static const char kOfxImageEffectPropSupportsOverlays[] = "OfxImageEffectPropSupportsOverlays";
static const char kOfxImageEffectPropSupportsTiles[] = "OfxImageEffectPropSupportsTiles";
static const char kOfxImageEffectPropTemporalClipAccess[] = "OfxImageEffectPropTemporalClipAccess";

// Clip properties.
static const char kOfxImageClipPropConnected[] = "OfxImageClipPropConnected";
static const char kOfxImageClipPropContinuousSamples[] = "OfxImageClipPropContinuousSamples";
static const char kOfxImageClipPropFieldExtraction[] = "OfxImageClipPropFieldExtraction";
// Takes a field value from the kOfxImageField* group.
static const char kOfxImageClipPropFieldOrder[] = "OfxImageClipPropFieldOrder";
static const char kOfxImageClipPropIsMask[] = "OfxImageClipPropIsMask";
static const char kOfxImageClipPropOptional[] = "OfxImageClipPropOptional";
static const char kOfxImageClipPropUnmappedComponents[] = "OfxImageClipPropUnmappedComponents";
static const char kOfxImageClipPropUnmappedPixelDepth[] = "OfxImageClipPropUnmappedPixelDepth";
static const char kOfxImageEffectFrameVarying[] = "OfxImageEffectFrameVarying";
// Takes kOfxImageComponent* strings; clip and image properties share this key.
static const char kOfxImageEffectPropComponents[] = "OfxImageEffectPropComponents";
static const char kOfxImageEffectPropFrameRange[] = "OfxImageEffectPropFrameRange";
static const char kOfxImageEffectPropFrameRate[] = "OfxImageEffectPropFrameRate";
// Takes a kOfxBitDepth* string from ofx_core.h.
static const char kOfxImageEffectPropPixelDepth[] = "OfxImageEffectPropPixelDepth";
// Takes kOfxImageOpaque, kOfxImagePreMultiplied or kOfxImageUnPreMultiplied.
static const char kOfxImageEffectPropPreMultiplication[] = "OfxImageEffectPropPreMultiplication";
static const char kOfxImageEffectPropSupportedComponents[] =
    "OfxImageEffectPropSupportedComponents";
static const char kOfxImageEffectPropUnmappedFrameRange[] = "OfxImageEffectPropUnmappedFrameRange";
static const char kOfxImageEffectPropUnmappedFrameRate[] = "OfxImageEffectPropUnmappedFrameRate";
static const char kOfxImagePropPixelAspectRatio[] = "OfxImagePropPixelAspectRatio";

// Image properties.
static const char kOfxImagePropBounds[] = "OfxImagePropBounds";
// Image properties are read from the handle that clipGetImage returns.
static const char kOfxImagePropData[] = "OfxImagePropData";
static const char kOfxImagePropField[] = "OfxImagePropField";
static const char kOfxImagePropRegionOfDefinition[] = "OfxImagePropRegionOfDefinition";
// Byte distance between rows. Together with Bounds and Data it locates a pixel at data + (y - y1)
// * rowBytes + (x - x1) * bytesPerPixel. For example, with bounds starting at (0,0), rowBytes 4096
// and 16-byte RGBA float pixels, pixel (10,3) starts at byte 3*4096 + 10*16 = 12448.
static const char kOfxImagePropRowBytes[] = "OfxImagePropRowBytes";
static const char kOfxImagePropUniqueIdentifier[] = "OfxImagePropUniqueIdentifier";

// Render and region action arguments.
static const char kOfxImageEffectPropBehaviourWhenUnlicensed[] =
    "OfxImageEffectPropBehaviourWhenUnlicensed";
static const char kOfxImageEffectPropFieldToRender[] = "OfxImageEffectPropFieldToRender";
static const char kOfxImageEffectPropFrameStep[] = "OfxImageEffectPropFrameStep";
static const char kOfxImageEffectPropInteractiveRenderStatus[] =
    "OfxImageEffectPropInteractiveRenderStatus";
static const char kOfxImageEffectPropNoSpatialAwareness[] = "OfxImageEffectPropNoSpatialAwareness";
static const char kOfxImageEffectPropRegionOfDefinition[] = "OfxImageEffectPropRegionOfDefinition";
static const char kOfxImageEffectPropRegionOfInterest[] = "OfxImageEffectPropRegionOfInterest";
static const char kOfxImageEffectPropRenderQualityDraft[] = "OfxImageEffectPropRenderQualityDraft";
static const char kOfxImageEffectPropRenderScale[] = "OfxImageEffectPropRenderScale";
// The render window is a rectangle, and by the OfxRectI rule its x2 and y2 are exclusive.
static const char kOfxImageEffectPropRenderWindow[] = "OfxImageEffectPropRenderWindow";
static const char kOfxImageEffectPropSequentialRenderStatus[] =
    "OfxImageEffectPropSequentialRenderStatus";
static const char kOfxImageEffectPropThumbnailRender[] = "OfxImageEffectPropThumbnailRender";

// Contexts.
static const char kOfxImageEffectContextGenerator[] = "OfxImageEffectContextGenerator";
// Values of kOfxImageEffectPropContext; a plug-in is described once per context it supports.
static const char kOfxImageEffectContextFilter[] = "OfxImageEffectContextFilter";
static const char kOfxImageEffectContextTransition[] = "OfxImageEffectContextTransition";
static const char kOfxImageEffectContextPaint[] = "OfxImageEffectContextPaint";
static const char kOfxImageEffectContextGeneral[] = "OfxImageEffectContextGeneral";
static const char kOfxImageEffectContextRetimer[] = "OfxImageEffectContextRetimer";

// Pixel components.
static const char kOfxImageComponentNone[] = "OfxImageComponentNone";
// Values of kOfxImageEffectPropComponents and kOfxImageEffectPropSupportedComponents.
static const char kOfxImageComponentRGBA[] = "OfxImageComponentRGBA";
static const char kOfxImageComponentRGB[] = "OfxImageComponentRGB";
static const char kOfxImageComponentAlpha[] = "OfxImageComponentAlpha";

// Premultiplication states.
static const char kOfxImageOpaque[] = "OfxImageOpaque";
// These identifiers differ from their strings ("Alpha" is inserted), so matching must use the
// constants, not text built from the names.
static const char kOfxImagePreMultiplied[] = "OfxImageAlphaPremultiplied";
static const char kOfxImageUnPreMultiplied[] = "OfxImageAlphaUnPremultiplied";

// Fields.
static const char kOfxImageFieldNone[] = "OfxFieldNone";
// Values for kOfxImageClipPropFieldOrder, kOfxImagePropField and kOfxImageEffectPropFieldToRender.
static const char kOfxImageFieldLower[] = "OfxFieldLower";
static const char kOfxImageFieldUpper[] = "OfxFieldUpper";
static const char kOfxImageFieldBoth[] = "OfxFieldBoth";
static const char kOfxImageFieldSingle[] = "OfxFieldSingle";
static const char kOfxImageFieldDoubled[] = "OfxFieldDoubled";

// Render thread safety.
static const char kOfxImageEffectRenderUnsafe[] = "OfxImageEffectRenderUnsafe";
static const char kOfxImageEffectRenderInstanceSafe[] = "OfxImageEffectRenderInstanceSafe";
static const char kOfxImageEffectRenderFullySafe[] = "OfxImageEffectRenderFullySafe";

// Host native origin.
static const char kOfxHostNativeOriginBottomLeft[] =
    "kOfxImageEffectHostPropNativeOriginBottomLeft";
static const char kOfxHostNativeOriginTopLeft[] = "kOfxImageEffectHostPropNativeOriginTopLeft";
static const char kOfxHostNativeOriginCenter[] = "kOfxImageEffectHostPropNativeOriginCenter";

// Unlicensed behaviour.
static const char kOfxUnlicensedContinue[] = "OfxUnlicensedContinue";
static const char kOfxUnlicensedFail[] = "OfxUnlicensedFail";

// Mandated clip and parameter names.
static const char kOfxImageEffectOutputClipName[] = "Output";
static const char kOfxImageEffectSimpleSourceClipName[] = "Source";
static const char kOfxImageEffectTransitionSourceFromClipName[] = "SourceFrom";
static const char kOfxImageEffectTransitionSourceToClipName[] = "SourceTo";
static const char kOfxImageEffectTransitionParamName[] = "Transition";
static const char kOfxImageEffectRetimerParamName[] = "SourceTime";
