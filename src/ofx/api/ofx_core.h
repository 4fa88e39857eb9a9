#pragma once

// Core of our OFX C API declarations: scalar types, the property set handle,
// geometry records, the plug-in and host bootstrap records, status codes,
// generic actions and properties. Layout follows the OFX binary interface for
// Linux x86-64 exactly; never reorder or insert members.

#include <limits.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int OfxStatus;
typedef double OfxTime;

typedef struct OfxPropertySetStruct* OfxPropertySetHandle;

typedef struct OfxRangeI {
    int min;
    int max;
} OfxRangeI;

typedef struct OfxRangeD {
    double min;
    double max;
} OfxRangeD;

typedef struct OfxPointI {
    int x;
    int y;
} OfxPointI;

typedef struct OfxPointD {
    double x;
    double y;
} OfxPointD;

// Upper bounds are exclusive.
typedef struct OfxRectI {
    int x1;
    int y1;
    int x2;
    int y2;
} OfxRectI;

typedef struct OfxRectD {
    double x1;
    double y1;
    double x2;
    double y2;
} OfxRectD;

// Receives every action of a plug-in (also the signature of interact entries).
typedef OfxStatus OfxPluginEntryPoint(const char* action, const void* handle,
                                      OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs);

// What the host hands to a plug-in: its descriptor and the way to its suites.
typedef struct OfxHost {
    OfxPropertySetHandle host;
    const void* (*fetchSuite)(OfxPropertySetHandle host, const char* suiteName, int suiteVersion);
} OfxHost;

// One plug-in of a binary, as returned by OfxGetPlugin.
typedef struct OfxPlugin {
    const char* pluginApi;
    int apiVersion;
    const char* pluginIdentifier;
    unsigned int pluginVersionMajor;
    unsigned int pluginVersionMinor;
    void (*setHost)(OfxHost* host);
    OfxPluginEntryPoint* mainEntry;
} OfxPlugin;

#ifdef __cplusplus
}  // extern "C"
#endif

// Status codes. General codes occupy 1..999; image-effect and GPU codes live in
// their own headers.
static const OfxStatus kOfxStatOK = 0;
static const OfxStatus kOfxStatFailed = 1;
static const OfxStatus kOfxStatErrFatal = 2;
static const OfxStatus kOfxStatErrUnknown = 3;
static const OfxStatus kOfxStatErrMissingHostFeature = 4;
static const OfxStatus kOfxStatErrUnsupported = 5;
static const OfxStatus kOfxStatErrExists = 6;
static const OfxStatus kOfxStatErrFormat = 7;
static const OfxStatus kOfxStatErrMemory = 8;
static const OfxStatus kOfxStatErrBadHandle = 9;
static const OfxStatus kOfxStatErrBadIndex = 10;
static const OfxStatus kOfxStatErrValue = 11;
static const OfxStatus kOfxStatReplyYes = 12;
static const OfxStatus kOfxStatReplyNo = 13;
static const OfxStatus kOfxStatReplyDefault = 14;
static const OfxStatus kOfxStatUnlicensed = 15;

// Bounds of infinite rectangles (stored as doubles in OfxRectD).
static const int kOfxFlagInfiniteMin = INT_MIN;
static const int kOfxFlagInfiniteMax = INT_MAX;

// Generic actions.
static const char kOfxActionLoad[] = "OfxActionLoad";
static const char kOfxActionDescribe[] = "OfxActionDescribe";
static const char kOfxActionUnload[] = "OfxActionUnload";
static const char kOfxActionPurgeCaches[] = "OfxActionPurgeCaches";
static const char kOfxActionSyncPrivateData[] = "OfxActionSyncPrivateData";
static const char kOfxActionCreateInstance[] = "OfxActionCreateInstance";
static const char kOfxActionDestroyInstance[] = "OfxActionDestroyInstance";
static const char kOfxActionBeginInstanceChanged[] = "OfxActionBeginInstanceChanged";
static const char kOfxActionInstanceChanged[] = "OfxActionInstanceChanged";
static const char kOfxActionEndInstanceChanged[] = "OfxActionEndInstanceChanged";
static const char kOfxActionBeginInstanceEdit[] = "OfxActionBeginInstanceEdit";
static const char kOfxActionEndInstanceEdit[] = "OfxActionEndInstanceEdit";

// General properties.
static const char kOfxPluginPropFilePath[] = "OfxPluginPropFilePath";
static const char kOfxPropAPIVersion[] = "OfxPropAPIVersion";
static const char kOfxPropChangeReason[] = "OfxPropChangeReason";
static const char kOfxPropEffectInstance[] = "OfxPropEffectInstance";
static const char kOfxPropHostOSHandle[] = "OfxPropHostOSHandle";
static const char kOfxPropIcon[] = "OfxPropIcon";
static const char kOfxPropInstanceData[] = "OfxPropInstanceData";
static const char kOfxPropIsInteractive[] = "OfxPropIsInteractive";
static const char kOfxPropLabel[] = "OfxPropLabel";
static const char kOfxPropLongLabel[] = "OfxPropLongLabel";
static const char kOfxPropName[] = "OfxPropName";
static const char kOfxPropPluginDescription[] = "OfxPropPluginDescription";
static const char kOfxPropShortLabel[] = "OfxPropShortLabel";
static const char kOfxPropTime[] = "OfxPropTime";
static const char kOfxPropType[] = "OfxPropType";
static const char kOfxPropVersion[] = "OfxPropVersion";
static const char kOfxPropVersionLabel[] = "OfxPropVersionLabel";

// Values of kOfxPropChangeReason.
static const char kOfxChangeUserEdited[] = "OfxChangeUserEdited";
static const char kOfxChangePluginEdited[] = "OfxChangePluginEdited";
static const char kOfxChangeTime[] = "OfxChangeTime";

// Values of kOfxPropType.
static const char kOfxTypeImageEffectHost[] = "OfxTypeImageEffectHost";
static const char kOfxTypeImageEffect[] = "OfxTypeImageEffect";
static const char kOfxTypeImageEffectInstance[] = "OfxTypeImageEffectInstance";
static const char kOfxTypeClip[] = "OfxTypeClip";
static const char kOfxTypeImage[] = "OfxTypeImage";
static const char kOfxTypeParameter[] = "OfxTypeParameter";
static const char kOfxTypeParameterInstance[] = "OfxTypeParameterInstance";

// Bit depths (pixel depth properties).
static const char kOfxBitDepthNone[] = "OfxBitDepthNone";
static const char kOfxBitDepthByte[] = "OfxBitDepthByte";
static const char kOfxBitDepthShort[] = "OfxBitDepthShort";
static const char kOfxBitDepthHalf[] = "OfxBitDepthHalf";
static const char kOfxBitDepthFloat[] = "OfxBitDepthFloat";
