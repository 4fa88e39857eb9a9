/*
 * Declares what overlay interacts and parameter interacts share: the opaque OfxInteractHandle, the
 * suite fetched under kOfxInteractSuite, and the action and property strings sent to an interact's
 * entry point, which has the OfxPluginEntryPoint signature. interactGetPropertySet is how an
 * interact reaches its own properties. interactRedraw and interactSwapBuffers ask the host to act
 * on the drawing surface.
 */
#pragma once

// Interacts (overlays and parameter GUIs): the handle, the interact suite,
// interact actions and properties.

#include "ofx/api/ofx_core.h"

static const char kOfxInteractSuite[] = "OfxInteractSuite";

#ifdef __cplusplus
extern "C" {
#endif

// Opaque handle, passed only into the three suite functions.
typedef struct OfxInteract* OfxInteractHandle;

typedef struct OfxInteractSuiteV1 {
    OfxStatus (*interactSwapBuffers)(OfxInteractHandle interactInstance);
    OfxStatus (*interactRedraw)(OfxInteractHandle interactInstance);
    // Writes the interact's property set into property, which is where the kOfxInteractProp*
    // values below are read.
    OfxStatus (*interactGetPropertySet)(OfxInteractHandle interactInstance,
                                        OfxPropertySetHandle* property);
} OfxInteractSuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif

// Interact actions; the first three share the generic action strings.
static const char kOfxActionDescribeInteract[] = "OfxActionDescribe";
// Because these strings equal the generic ones, an interact's entry point receives the same text
// as an effect's for describe, create and destroy. A dispatcher that compares strings cannot tell
// them apart by name alone.
static const char kOfxActionCreateInstanceInteract[] = "OfxActionCreateInstance";
static const char kOfxActionDestroyInstanceInteract[] = "OfxActionDestroyInstance";
// Draw carries kOfxInteractPropDrawContext from ofx_draw.h among its in-arguments, the context the
// draw suite's calls take.
static const char kOfxInteractActionDraw[] = "OfxInteractActionDraw";
// The pen actions carry their position through kOfxInteractPropPenPosition and
// kOfxInteractPropPenViewportPosition, and their pressure through kOfxInteractPropPenPressure.
static const char kOfxInteractActionPenMotion[] = "OfxInteractActionPenMotion";
static const char kOfxInteractActionPenDown[] = "OfxInteractActionPenDown";
static const char kOfxInteractActionPenUp[] = "OfxInteractActionPenUp";
// The key actions pass the pressed key through kOfxPropKeyString and kOfxPropKeySym.
static const char kOfxInteractActionKeyDown[] = "OfxInteractActionKeyDown";
static const char kOfxInteractActionKeyUp[] = "OfxInteractActionKeyUp";
static const char kOfxInteractActionKeyRepeat[] = "OfxInteractActionKeyRepeat";
static const char kOfxInteractActionGainFocus[] = "OfxInteractActionGainFocus";
static const char kOfxInteractActionLoseFocus[] = "OfxInteractActionLoseFocus";

// Interact properties and key event arguments.
static const char kOfxInteractPropBackgroundColour[] = "OfxInteractPropBackgroundColour";
static const char kOfxInteractPropBitDepth[] = "OfxInteractPropBitDepth";
static const char kOfxInteractPropHasAlpha[] = "OfxInteractPropHasAlpha";
static const char kOfxInteractPropPenPosition[] = "OfxInteractPropPenPosition";
static const char kOfxInteractPropPenPressure[] = "OfxInteractPropPenPressure";
static const char kOfxInteractPropPenViewportPosition[] = "OfxInteractPropPenViewportPosition";
static const char kOfxInteractPropPixelScale[] = "OfxInteractPropPixelScale";
static const char kOfxInteractPropSlaveToParam[] = "OfxInteractPropSlaveToParam";
static const char kOfxInteractPropSuggestedColour[] = "OfxInteractPropSuggestedColour";
static const char kOfxPropKeyString[] = "kOfxPropKeyString";
static const char kOfxPropKeySym[] = "kOfxPropKeySym";
