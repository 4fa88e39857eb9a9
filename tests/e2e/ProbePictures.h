#pragma once

#include <string>

#include "image/RgbaImage.h"

// Source pictures for the probe effects, and what their kernels write. Every value of these
// pictures is exact in 32-bit floats; with sides that are powers of two, texel centres sample
// exactly too.
ofxhost::RgbaImage uniformPicture(int width, int height, const float (&rgba)[4]);
// Red across, green up, blue in steps of a quarter, alpha 1 and 0.5 in turn.
ofxhost::RgbaImage gradientPicture(int width, int height);
// `picture` with `amount` added to red, green and blue.
ofxhost::RgbaImage plus(const ofxhost::RgbaImage& picture, float amount);

// How many passes one render of Pipeline Probe runs: per effect execution,
// every run of the first pipeline runs probe_a once and probe_b twice, then
// the second pipeline runs probe_c twice.
int pipelineProbePasses(int effectRuns, int firstRuns);

// The digits of a trace channel (tests/effects/pipeline_probe/probe.cuh):
// `value` in octal.
std::string octalDigits(float value);
