#pragma once

// The dialog suite and the action it asks the host to send.

#include "ofx/api/ofx_core.h"

static const char kOfxDialogSuite[] = "OfxDialogSuite";
static const char kOfxActionDialog[] = "OfxActionDialog";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxDialogSuiteV1 {
    OfxStatus (*RequestDialog)(void* user_data);
    OfxStatus (*NotifyRedrawPending)(void);
} OfxDialogSuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif
