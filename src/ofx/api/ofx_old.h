/*
 * Keeps string constants for deprecated or removed properties, component types and
 * double-parameter types, so older plug-ins and hosts still compile and can match these strings.
 */
#pragma once

// Deprecated and removed names still met in older plug-ins and hosts.

static const char kOfxImageEffectPropInAnalysis[] = "OfxImageEffectPropInAnalysis";
static const char kOfxInteractPropViewportSize[] = "OfxInteractPropViewport";
static const char kOfxImageComponentYUVA[] = "OfxImageComponentYUVA";

static const char kOfxParamDoubleTypeNormalisedX[] = "OfxParamDoubleTypeNormalisedX";
static const char kOfxParamDoubleTypeNormalisedY[] = "OfxParamDoubleTypeNormalisedY";
static const char kOfxParamDoubleTypeNormalisedXAbsolute[] =
    "OfxParamDoubleTypeNormalisedXAbsolute";
static const char kOfxParamDoubleTypeNormalisedYAbsolute[] =
    "OfxParamDoubleTypeNormalisedYAbsolute";
static const char kOfxParamDoubleTypeNormalisedXY[] = "OfxParamDoubleTypeNormalisedXY";
static const char kOfxParamDoubleTypeNormalisedXYAbsolute[] =
    "OfxParamDoubleTypeNormalisedXYAbsolute";
