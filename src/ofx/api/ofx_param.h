/*
 * Defines the parameter API. At describe time a plug-in calls paramDefine on the effect's
 * OfxParamSetHandle with a kOfxParamType* string and a name, then fills the returned property set
 * with kOfxParamProp* entries. At instance time paramGetHandle finds the parameter by that same
 * name. Values are read and written through variadic calls whose trailing arguments depend on the
 * parameter's type. Keyframe calls, paramCopy and the paramEditBegin/paramEditEnd bracket act on
 * animation. The other strings are the allowed property values.
 */
#pragma once

// The parameter API: handles, the parameter suite, parameter types and
// parameter properties with their values.

#include <stddef.h>

#include "ofx/api/ofx_core.h"

// Suite name handed to OfxHost::fetchSuite.
static const char kOfxParameterSuite[] = "OfxParameterSuite";

#ifdef __cplusplus
extern "C" {
#endif

// Opaque handles; the parameter-set handle comes from the image effect suite's getParamSet.
typedef struct OfxParamStruct* OfxParamHandle;
typedef struct OfxParamSetStruct* OfxParamSetHandle;

// Value of a kOfxParamTypeBytes parameter.
typedef struct OfxBytes {
    // length, not a terminating zero, marks the end of the value, since the bytes may themselves
    // contain zeros.
    const unsigned char* data;
    size_t length;
} OfxBytes;

// Signature of the callback stored under kOfxParamPropCustomInterpCallbackV1 for custom
// parameters; it receives the parameter set and in- and out-argument property sets.
typedef OfxStatus OfxCustomParamInterpFuncV1(OfxParamSetHandle instance,
                                             OfxPropertySetHandle inArgs,
                                             OfxPropertySetHandle outArgs);

// Function table the host fills. The variadic calls rely on C varargs, which carry no types, so
// the pointers or values passed must match the parameter's type exactly.
typedef struct OfxParameterSuiteV1 {
    OfxStatus (*paramDefine)(OfxParamSetHandle paramSet, const char* paramType, const char* name,
                             OfxPropertySetHandle* propertySet);
    OfxStatus (*paramGetHandle)(OfxParamSetHandle paramSet, const char* name, OfxParamHandle* param,
                                OfxPropertySetHandle* propertySet);
    OfxStatus (*paramSetGetPropertySet)(OfxParamSetHandle paramSet,
                                        OfxPropertySetHandle* propHandle);
    OfxStatus (*paramGetPropertySet)(OfxParamHandle param, OfxPropertySetHandle* propHandle);
    // Getters take pointers: an int* for an integer, a double* for a double, and two double* for a
    // Double2D.
    OfxStatus (*paramGetValue)(OfxParamHandle paramHandle, ...);
    OfxStatus (*paramGetValueAtTime)(OfxParamHandle paramHandle, OfxTime time, ...);
    OfxStatus (*paramGetDerivative)(OfxParamHandle paramHandle, OfxTime time, ...);
    // Takes two times bounding the interval, then the same kind of out-pointers as the getters.
    OfxStatus (*paramGetIntegral)(OfxParamHandle paramHandle, OfxTime time1, OfxTime time2, ...);
    // Setters take values, not pointers: a double parameter gets one double, and a Double2D gets
    // two.
    OfxStatus (*paramSetValue)(OfxParamHandle paramHandle, ...);
    OfxStatus (*paramSetValueAtTime)(OfxParamHandle paramHandle, OfxTime time, ...);
    OfxStatus (*paramGetNumKeys)(OfxParamHandle paramHandle, unsigned int* numberOfKeys);
    // nthKey counts from 0 up to one less than the count paramGetNumKeys reports.
    OfxStatus (*paramGetKeyTime)(OfxParamHandle paramHandle, unsigned int nthKey, OfxTime* time);
    // direction selects the search: 0 asks for a key exactly at time, a negative value for the
    // nearest key before it, and a positive value for the nearest key after it.
    OfxStatus (*paramGetKeyIndex)(OfxParamHandle paramHandle, OfxTime time, int direction,
                                  int* index);
    OfxStatus (*paramDeleteKey)(OfxParamHandle paramHandle, OfxTime time);
    OfxStatus (*paramDeleteAllKeys)(OfxParamHandle paramHandle);
    // dstOffset shifts copied keys in time; with an offset of 10, a key at frame 5 lands at 15.
    // frameRange limits which span is copied.
    OfxStatus (*paramCopy)(OfxParamHandle paramTo, OfxParamHandle paramFrom, OfxTime dstOffset,
                           const OfxRangeD* frameRange);
    // Opens a group of changes on the set that paramEditEnd closes; name labels the group.
    OfxStatus (*paramEditBegin)(OfxParamSetHandle paramSet, const char* name);
    OfxStatus (*paramEditEnd)(OfxParamSetHandle paramSet);
} OfxParameterSuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif

// Parameter types.
static const char kOfxParamTypeInteger[] = "OfxParamTypeInteger";
static const char kOfxParamTypeDouble[] = "OfxParamTypeDouble";
static const char kOfxParamTypeBoolean[] = "OfxParamTypeBoolean";
static const char kOfxParamTypeChoice[] = "OfxParamTypeChoice";
// Host support is reported through kOfxParamHostPropSupportsStrChoice.
static const char kOfxParamTypeStrChoice[] = "OfxParamTypeStrChoice";
static const char kOfxParamTypeRGBA[] = "OfxParamTypeRGBA";
static const char kOfxParamTypeRGB[] = "OfxParamTypeRGB";
static const char kOfxParamTypeDouble2D[] = "OfxParamTypeDouble2D";
static const char kOfxParamTypeInteger2D[] = "OfxParamTypeInteger2D";
static const char kOfxParamTypeDouble3D[] = "OfxParamTypeDouble3D";
static const char kOfxParamTypeInteger3D[] = "OfxParamTypeInteger3D";
static const char kOfxParamTypeString[] = "OfxParamTypeString";
static const char kOfxParamTypeCustom[] = "OfxParamTypeCustom";
// Values of this type travel as an OfxBytes record.
static const char kOfxParamTypeBytes[] = "OfxParamTypeBytes";
// Group, page and push-button entries are layout and trigger items, defined through the same
// paramDefine call.
static const char kOfxParamTypeGroup[] = "OfxParamTypeGroup";
static const char kOfxParamTypePage[] = "OfxParamTypePage";
static const char kOfxParamTypePushButton[] = "OfxParamTypePushButton";

// Host capabilities for parameters.
static const char kOfxParamHostPropMaxPages[] = "OfxParamHostPropMaxPages";
static const char kOfxParamHostPropMaxParameters[] = "OfxParamHostPropMaxParameters";
// Host capabilities are read from the host descriptor before deciding which types and layouts to
// define.
static const char kOfxParamHostPropPageRowColumnCount[] = "OfxParamHostPropPageRowColumnCount";
static const char kOfxParamHostPropSupportsBooleanAnimation[] =
    "OfxParamHostPropSupportsBooleanAnimation";
static const char kOfxParamHostPropSupportsChoiceAnimation[] =
    "OfxParamHostPropSupportsChoiceAnimation";
static const char kOfxParamHostPropSupportsCustomAnimation[] =
    "OfxParamHostPropSupportsCustomAnimation";
static const char kOfxParamHostPropSupportsCustomInteract[] =
    "OfxParamHostPropSupportsCustomInteract";
static const char kOfxParamHostPropSupportsStrChoice[] = "OfxParamHostPropSupportsStrChoice";
static const char kOfxParamHostPropSupportsStrChoiceAnimation[] =
    "OfxParamHostPropSupportsStrChoiceAnimation";
static const char kOfxParamHostPropSupportsStringAnimation[] =
    "OfxParamHostPropSupportsStringAnimation";

// Parameter and parameter-set properties.
static const char kOfxParamInterpType[] = "OfxParamInterpType";
static const char kOfxParamPropAnimates[] = "OfxParamPropAnimates";
// Takes one of the kOfxParamInvalidate* values below.
static const char kOfxParamPropCacheInvalidation[] = "OfxParamPropCacheInvalidation";
static const char kOfxParamPropCanUndo[] = "OfxParamPropCanUndo";
static const char kOfxParamPropChoiceEnum[] = "OfxParamPropChoiceEnum";
static const char kOfxParamPropChoiceOption[] = "OfxParamPropChoiceOption";
static const char kOfxParamPropChoiceOrder[] = "OfxParamPropChoiceOrder";
// Holds a pointer to an OfxCustomParamInterpFuncV1.
static const char kOfxParamPropCustomInterpCallbackV1[] = "OfxParamPropCustomCallbackV1";
static const char kOfxParamPropCustomValue[] = "OfxParamPropCustomValue";
static const char kOfxParamPropDataPtr[] = "OfxParamPropDataPtr";
static const char kOfxParamPropDefault[] = "OfxParamPropDefault";
// Takes kOfxParamCoordinatesCanonical or kOfxParamCoordinatesNormalised.
static const char kOfxParamPropDefaultCoordinateSystem[] = "OfxParamPropDefaultCoordinateSystem";
static const char kOfxParamPropDigits[] = "OfxParamPropDigits";
static const char kOfxParamPropDimensionLabel[] = "OfxParamPropDimensionLabel";
static const char kOfxParamPropDisplayMax[] = "OfxParamPropDisplayMax";
static const char kOfxParamPropDisplayMin[] = "OfxParamPropDisplayMin";
// Takes one of the kOfxParamDoubleType* strings below.
static const char kOfxParamPropDoubleType[] = "OfxParamPropDoubleType";
static const char kOfxParamPropEnabled[] = "OfxParamPropEnabled";
static const char kOfxParamPropEvaluateOnChange[] = "OfxParamPropEvaluateOnChange";
static const char kOfxParamPropGroupOpen[] = "OfxParamPropGroupOpen";
static const char kOfxParamPropHasHostOverlayHandle[] = "OfxParamPropHasHostOverlayHandle";
static const char kOfxParamPropHint[] = "OfxParamPropHint";
static const char kOfxParamPropIncrement[] = "OfxParamPropIncrement";
static const char kOfxParamPropInteractMinimumSize[] = "OfxParamPropInteractMinimumSize";
static const char kOfxParamPropInteractPreferedSize[] = "OfxParamPropInteractPreferedSize";
static const char kOfxParamPropInteractSize[] = "OfxParamPropInteractSize";
static const char kOfxParamPropInteractSizeAspect[] = "OfxParamPropInteractSizeAspect";
static const char kOfxParamPropInteractV1[] = "OfxParamPropInteractV1";
static const char kOfxParamPropInterpolationAmount[] = "OfxParamPropInterpolationAmount";
static const char kOfxParamPropInterpolationTime[] = "OfxParamPropInterpolationTime";
static const char kOfxParamPropIsAnimating[] = "OfxParamPropIsAnimating";
static const char kOfxParamPropIsAutoKeying[] = "OfxParamPropIsAutoKeying";
static const char kOfxParamPropMax[] = "OfxParamPropMax";
static const char kOfxParamPropMin[] = "OfxParamPropMin";
// Child entries may include kOfxParamPageSkipRow and kOfxParamPageSkipColumn as layout spacers.
static const char kOfxParamPropPageChild[] = "OfxParamPropPageChild";
static const char kOfxParamPropParent[] = "OfxParamPropParent";
static const char kOfxParamPropPersistant[] = "OfxParamPropPersistant";
static const char kOfxParamPropPluginMayWrite[] = "OfxParamPropPluginMayWrite";
static const char kOfxParamPropScriptName[] = "OfxParamPropScriptName";
static const char kOfxParamPropSecret[] = "OfxParamPropSecret";
static const char kOfxParamPropShowTimeMarker[] = "OfxParamPropShowTimeMarker";
static const char kOfxParamPropStringFilePathExists[] = "OfxParamPropStringFilePathExists";
// Takes one of the kOfxParamString* modes below.
static const char kOfxParamPropStringMode[] = "OfxParamPropStringMode";
static const char kOfxParamPropType[] = "OfxParamPropType";
static const char kOfxPluginPropParamPageOrder[] = "OfxPluginPropParamPageOrder";
static const char kOfxPropParamSetNeedsSyncing[] = "OfxPropParamSetNeedsSyncing";
static const char kOfxParamPropUseHostOverlayHandle[] = "kOfxParamPropUseHostOverlayHandle";

// Double types.
static const char kOfxParamDoubleTypePlain[] = "OfxParamDoubleTypePlain";
static const char kOfxParamDoubleTypeAngle[] = "OfxParamDoubleTypeAngle";
static const char kOfxParamDoubleTypeScale[] = "OfxParamDoubleTypeScale";
static const char kOfxParamDoubleTypeTime[] = "OfxParamDoubleTypeTime";
static const char kOfxParamDoubleTypeAbsoluteTime[] = "OfxParamDoubleTypeAbsoluteTime";
// Plain X and Y describe sizes, while the Absolute variants describe positions, in each axis and
// in the XY pair.
static const char kOfxParamDoubleTypeX[] = "OfxParamDoubleTypeX";
static const char kOfxParamDoubleTypeXAbsolute[] = "OfxParamDoubleTypeXAbsolute";
static const char kOfxParamDoubleTypeY[] = "OfxParamDoubleTypeY";
static const char kOfxParamDoubleTypeYAbsolute[] = "OfxParamDoubleTypeYAbsolute";
static const char kOfxParamDoubleTypeXY[] = "OfxParamDoubleTypeXY";
static const char kOfxParamDoubleTypeXYAbsolute[] = "OfxParamDoubleTypeXYAbsolute";

// Default coordinate systems.
static const char kOfxParamCoordinatesCanonical[] = "OfxParamCoordinatesCanonical";
// With normalised coordinates, defaults are fractions of the project size. For example, 0.5 on a
// project 1920 wide stands for 960.
static const char kOfxParamCoordinatesNormalised[] = "OfxParamCoordinatesNormalised";

// String modes.
static const char kOfxParamStringIsSingleLine[] = "OfxParamStringIsSingleLine";
static const char kOfxParamStringIsMultiLine[] = "OfxParamStringIsMultiLine";
static const char kOfxParamStringIsFilePath[] = "OfxParamStringIsFilePath";
static const char kOfxParamStringIsDirectoryPath[] = "OfxParamStringIsDirectoryPath";
static const char kOfxParamStringIsLabel[] = "OfxParamStringIsLabel";
static const char kOfxParamStringIsRichTextFormat[] = "OfxParamStringIsRichTextFormat";

// Cache invalidation and interpolation types.
static const char kOfxParamInvalidateValueChange[] = "OfxParamInvalidateValueChange";
static const char kOfxParamInvalidateValueChangeToEnd[] = "OfxParamInvalidateValueChangeToEnd";
static const char kOfxParamInvalidateAll[] = "OfxParamInvalidateAll";
// These three are values of kOfxParamInterpType.
static const char kOfxParamInterpTypeConstantStep[] = "OfxParamInterpTypeConstantStep";
static const char kOfxParamInterpTypeLinear[] = "OfxParamInterpTypeLinear";
static const char kOfxParamInterpTypeSmooth[] = "OfxParamInterpTypeSmooth";

// Page layout pseudo parameters.
static const char kOfxParamPageSkipRow[] = "OfxParamPageSkipRow";
// Pseudo names placed among a page's children to leave an empty row or column rather than naming a
// real parameter.
static const char kOfxParamPageSkipColumn[] = "OfxParamPageSkipColumn";
