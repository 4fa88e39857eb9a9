/*
 * Declares the draw suite, through which an overlay interact draws with the host's help instead of
 * calling a graphics API itself. The plug-in fetches the suite under kOfxDrawSuite and takes the
 * OfxDrawContextHandle from the Draw action's kOfxInteractPropDrawContext in-argument. It then
 * sets colour, line width and stipple on that context and calls draw or drawText, which use the
 * state set so far. The enums fix the integer values these calls carry across the C boundary, so
 * their numbers must not change.
 */
#pragma once

// The draw suite (OFX 1.5): host-side drawing for overlay interacts.

#include "ofx/api/ofx_core.h"
#include "ofx/api/ofx_pixels.h"

static const char kOfxDrawSuite[] = "OfxDrawSuite";

// In-argument of the Draw action carrying the context for the suite's calls.
static const char kOfxInteractPropDrawContext[] = "OfxInteractPropDrawContext";

#ifdef __cplusplus
extern "C" {
#endif

// Opaque handle that the plug-in only passes back into the suite's functions; it is valid within
// the Draw action that supplied it.
typedef struct OfxDrawContext* OfxDrawContextHandle;

// Symbolic colours that getColour turns into a concrete OfxRGBAColourF for the given context.
typedef enum OfxStandardColour {
    kOfxStandardColourOverlayBackground = 0,
    kOfxStandardColourOverlayActive = 1,
    kOfxStandardColourOverlaySelected = 2,
    kOfxStandardColourOverlayDeselected = 3,
    kOfxStandardColourOverlayMarqueeFG = 4,
    kOfxStandardColourOverlayMarqueeBG = 5,
    kOfxStandardColourOverlayText = 6
} OfxStandardColour;

// Passed to setLineStipple; Solid (0) is the plain line.
typedef enum OfxDrawLineStipplePattern {
    kOfxDrawLineStipplePatternSolid = 0,
    kOfxDrawLineStipplePatternDot = 1,
    kOfxDrawLineStipplePatternDash = 2,
    kOfxDrawLineStipplePatternAltDash = 3,
    kOfxDrawLineStipplePatternDotDash = 4
} OfxDrawLineStipplePattern;

typedef enum OfxDrawPrimitive {
    kOfxDrawPrimitiveLines = 0,
    kOfxDrawPrimitiveLineStrip = 1,
    kOfxDrawPrimitiveLineLoop = 2,
    kOfxDrawPrimitiveRectangle = 3,
    kOfxDrawPrimitivePolygon = 4,
    kOfxDrawPrimitiveEllipse = 5
} OfxDrawPrimitive;

// Bit flags, OR-ed into the int alignment of drawText.
typedef enum OfxDrawTextAlignment {
    kOfxDrawTextAlignmentLeft = 0x0001,
    kOfxDrawTextAlignmentRight = 0x0002,
    kOfxDrawTextAlignmentTop = 0x0004,
    kOfxDrawTextAlignmentBottom = 0x0008,
    kOfxDrawTextAlignmentBaseline = 0x0010,
    // Centring is encoded by setting both opposing bits: Left|Right is 0x0003. A bit test for Left
    // alone therefore also matches CenterH.
    kOfxDrawTextAlignmentCenterH = kOfxDrawTextAlignmentLeft | kOfxDrawTextAlignmentRight,
    // Top|Baseline is 0x0014. The two centre flags combine freely, for example CenterH|CenterV
    // gives 0x0017.
    kOfxDrawTextAlignmentCenterV = kOfxDrawTextAlignmentTop | kOfxDrawTextAlignmentBaseline
} OfxDrawTextAlignment;

typedef struct OfxDrawSuiteV1 {
    OfxStatus (*getColour)(OfxDrawContextHandle context, OfxStandardColour std_colour,
                           OfxRGBAColourF* colour);
    // colour is read through a pointer and applies to the drawing calls that follow on the same
    // context.
    OfxStatus (*setColour)(OfxDrawContextHandle context, const OfxRGBAColourF* colour);
    OfxStatus (*setLineWidth)(OfxDrawContextHandle context, float width);
    OfxStatus (*setLineStipple)(OfxDrawContextHandle context, OfxDrawLineStipplePattern pattern);
    // points must hold point_count OfxPointD entries; the primitive value decides how the host
    // joins them.
    OfxStatus (*draw)(OfxDrawContextHandle context, OfxDrawPrimitive primitive,
                      const OfxPointD* points, int point_count);
    // alignment is an int rather than the enum, so OR-ed combinations of OfxDrawTextAlignment
    // flags pass through unchanged.
    OfxStatus (*drawText)(OfxDrawContextHandle context, const char* text, const OfxPointD* pos,
                          int alignment);
} OfxDrawSuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif
