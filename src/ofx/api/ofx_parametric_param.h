/*
 * Declares the C function table a plug-in uses to read and edit the curves of a parametric
 * parameter, plus the string names of that parameter type, its properties and a host capability.
 * Each suite entry takes the parameter handle and a curve index, reports through an OfxStatus, and
 * returns values through out-pointers. Control points are addressed by their position nthCtl along
 * a curve.
 */
#pragma once

// Parametric (curve) parameters: the suite, the type and its properties.

#include <stdbool.h>

#include "ofx/api/ofx_param.h"

static const char kOfxParametricParameterSuite[] = "OfxParametricParameterSuite";

#ifdef __cplusplus
extern "C" {
#endif

// Get and set entries also take a time, and each setter's addAnimationKey flag decides per call
// whether the edit keys the curve at that time; the delete entries take no time.
typedef struct OfxParametricParameterSuiteV1 {
    OfxStatus (*parametricParamGetValue)(OfxParamHandle param, int curveIndex, OfxTime time,
                                         double parametricPosition, double* returnValue);
    OfxStatus (*parametricParamGetNControlPoints)(OfxParamHandle param, int curveIndex, double time,
                                                  int* returnValue);
    OfxStatus (*parametricParamGetNthControlPoint)(OfxParamHandle param, int curveIndex,
                                                   double time, int nthCtl, double* key,
                                                   double* value);
    OfxStatus (*parametricParamSetNthControlPoint)(OfxParamHandle param, int curveIndex,
                                                   double time, int nthCtl, double key,
                                                   double value, bool addAnimationKey);
    OfxStatus (*parametricParamAddControlPoint)(OfxParamHandle param, int curveIndex, double time,
                                                double key, double value, bool addAnimationKey);
    OfxStatus (*parametricParamDeleteControlPoint)(OfxParamHandle param, int curveIndex,
                                                   int nthCtl);
    OfxStatus (*parametricParamDeleteAllControlPoints)(OfxParamHandle param, int curveIndex);
} OfxParametricParameterSuiteV1;

#ifdef __cplusplus
}  // extern "C"
#endif

static const char kOfxParamTypeParametric[] = "OfxParamTypeParametric";

static const char kOfxParamHostPropSupportsParametricAnimation[] =
    "OfxParamHostPropSupportsParametricAnimation";
static const char kOfxParamPropParametricDimension[] = "OfxParamPropParametricDimension";
static const char kOfxParamPropParametricInteractBackground[] =
    "OfxParamPropParametricInteractBackground";
static const char kOfxParamPropParametricRange[] = "OfxParamPropParametricRange";
static const char kOfxParamPropParametricUIColour[] = "OfxParamPropParametricUIColour";
