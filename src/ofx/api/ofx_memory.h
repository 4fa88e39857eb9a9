#pragma once

// The memory suite: general-purpose host allocations.

#include <stddef.h>

#include "ofx/api/ofx_core.h"

static const char kOfxMemorySuite[] = "OfxMemorySuite";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxMemorySuiteV1 {
    OfxStatus (*memoryAlloc)(void* handle, size_t nBytes, void** allocatedData);
    OfxStatus (*memoryFree)(void* allocatedData);
} OfxMemorySuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif
