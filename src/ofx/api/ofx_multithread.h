/*
 * Declares the suite through which a plug-in runs work on host-managed threads and guards shared
 * state with host mutexes.
 */
#pragma once

// The multi-thread suite: host thread pools and mutexes.

#include "ofx/api/ofx_core.h"

static const char kOfxMultiThreadSuite[] = "OfxMultiThreadSuite";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxMutex* OfxMutexHandle;

// Each spawned call gets its threadIndex and the threadMax, so it can pick its share of the work.
// With threadMax 4, the indices run from 0 to 3.
typedef void OfxThreadFunctionV1(unsigned int threadIndex, unsigned int threadMax, void* customArg);

typedef struct OfxMultiThreadSuiteV1 {
    // func runs on nThreads threads, each receiving the same customArg.
    OfxStatus (*multiThread)(OfxThreadFunctionV1 func, unsigned int nThreads, void* customArg);
    OfxStatus (*multiThreadNumCPUs)(unsigned int* nCPUs);
    OfxStatus (*multiThreadIndex)(unsigned int* threadIndex);
    int (*multiThreadIsSpawnedThread)(void);
    // lockCount gives the new mutex's starting count; mutexLock and mutexUnLock are used in
    // matching pairs.
    OfxStatus (*mutexCreate)(OfxMutexHandle* mutex, int lockCount);
    OfxStatus (*mutexDestroy)(const OfxMutexHandle mutex);
    OfxStatus (*mutexLock)(const OfxMutexHandle mutex);
    OfxStatus (*mutexUnLock)(const OfxMutexHandle mutex);
    OfxStatus (*mutexTryLock)(const OfxMutexHandle mutex);
} OfxMultiThreadSuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif
