/*
 * Function table to read and set an instance's current time, and to read the first and last times
 * of its time line.
 */
#pragma once

// The time line suite.

#include "ofx/api/ofx_core.h"

static const char kOfxTimeLineSuite[] = "OfxTimeLineSuite";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxTimeLineSuiteV1 {
    OfxStatus (*getTime)(void* instance, double* time);
    OfxStatus (*gotoTime)(void* instance, double time);
    OfxStatus (*getTimeBounds)(void* instance, double* firstTime, double* lastTime);
} OfxTimeLineSuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif
