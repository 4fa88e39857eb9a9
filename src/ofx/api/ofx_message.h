/*
 * Declares the message suite in two layouts under one name. The layout is chosen by the
 * suiteVersion argument to fetchSuite. Each call takes a handle, one of the kOfxMessage* strings
 * as messageType, an id, and a printf-style format followed by its arguments.
 */
#pragma once

// The message suite (versions 1 and 2) and its message types.

#include "ofx/api/ofx_core.h"

static const char kOfxMessageSuite[] = "OfxMessageSuite";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxMessageSuiteV1 {
    OfxStatus (*message)(void* handle, const char* messageType, const char* messageId,
                         const char* format, ...);
} OfxMessageSuiteV1;

// A strict superset of version 1.
typedef struct OfxMessageSuiteV2 {
    // Because message stays first with an identical signature, a V2 table read through a V1
    // pointer still reaches message. The persistent pair sets and clears a message kept on the
    // handle.
    OfxStatus (*message)(void* handle, const char* messageType, const char* messageId,
                         const char* format, ...);
    OfxStatus (*setPersistentMessage)(void* handle, const char* messageType, const char* messageId,
                                      const char* format, ...);
    OfxStatus (*clearPersistentMessage)(void* handle);
} OfxMessageSuiteV2;

#ifdef __cplusplus
}  // extern "C"
#endif

// Values for the messageType argument.
static const char kOfxMessageFatal[] = "OfxMessageFatal";
static const char kOfxMessageError[] = "OfxMessageError";
static const char kOfxMessageWarning[] = "OfxMessageWarning";
static const char kOfxMessageMessage[] = "OfxMessageMessage";
static const char kOfxMessageLog[] = "OfxMessageLog";
static const char kOfxMessageQuestion[] = "OfxMessageQuestion";
