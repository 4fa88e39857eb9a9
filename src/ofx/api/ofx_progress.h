/*
 * Function tables through which a plug-in tells the host that it started, advanced and finished a
 * long task on an effect instance.
 */
#pragma once

// The progress suite, versions 1 and 2 (not interchangeable).

#include "ofx/api/ofx_core.h"

static const char kOfxProgressSuite[] = "OfxProgressSuite";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxProgressSuiteV1 {
    OfxStatus (*progressStart)(void* effectInstance, const char* label);
    OfxStatus (*progressUpdate)(void* effectInstance, double progress);
    OfxStatus (*progressEnd)(void* effectInstance);
} OfxProgressSuiteV1;

// Differs from V1 only in progressStart, which takes a message and a message id in place of one
// label.
typedef struct OfxProgressSuiteV2 {
    OfxStatus (*progressStart)(void* effectInstance, const char* message, const char* messageid);
    OfxStatus (*progressUpdate)(void* effectInstance, double progress);
    OfxStatus (*progressEnd)(void* effectInstance);
} OfxProgressSuiteV2;

#ifdef __cplusplus
}  // extern "C"
#endif
