#pragma once

// Shared between the fake plug-in and the tests that drive it: the tests find
// fakePluginControl / fakePluginReport with dlsym on the same loaded binary,
// set how the plug-in should behave and read back what it saw.

#include "ofx/api/ofx_core.h"

extern "C" {

struct FakePluginControl {
    int pluginCount;
    OfxStatus setHostStatus;
    // The action (by its string) that answers failingStatus; empty for none.
    char failingAction[64];
    OfxStatus failingStatus;
    // Clip preferences ask for this depth on every clip; empty: no answer.
    char preferredDepth[32];
    // IsIdentity names this clip; empty: never an identity.
    char identityClip[32];
    // Render keeps the source image instead of releasing it.
    int leakSourceImage;
    // Render writes one byte just past the last pixel of each output row.
    int writePastRows;
};

struct FakePluginReport {
    int drawSuiteFetched;
    int parametricSuiteFetched;
    int messageSuiteV2Fetched;
    OfxStatus curveStatus;      // first refused control point, kOfxStatOK if none
    OfxStatus overlayV2Status;  // setting the V2 overlay property
    int overlayDescribes;
    int instancesCreated;
    int instancesDestroyed;
    int unloads;
    int unexpectedFailures;  // property or suite calls that should have worked
    char firstFailure[160];
    double gainAtCreation;  // the "gain" instance value read in CreateInstance
    // What the render actions saw.
    int renders;
    int sequenceBegins;
    int sequenceEnds;
    double renderTime;      // of the last Render
    OfxRectI renderWindow;  // of the last Render
    int outputRowBytes;     // of the last Render's output image
    int cudaEnabled;        // of the last Render
    int cudaStreamGiven;    // the last Render had a CUDA stream
};

typedef FakePluginControl* FakePluginControlFunction();
typedef const FakePluginReport* FakePluginReportFunction();
typedef void FakePluginResetFunction();
}

// What the fake plug-in renders at pixel (x, y) of a frame at `time` from the
// source pixel there (transparent black without a source).
inline void fakeRenderPixel(const float* source, int x, int y, double time, double gain,
                            float* out) {
    out[0] = 0.5f * source[0] + static_cast<float>(time / 16.0);
    out[1] = static_cast<float>(gain) * source[1];
    out[2] = static_cast<float>(x % 64) / 64.0f;
    out[3] = static_cast<float>(y % 64) / 64.0f;
}
