#pragma once

#include "image/RgbaImage.h"

namespace gpu::cpu {
class ThreadPool;
}

// What an effect author would write without the framework: the Overlay Test
// with its default parameters and the global blend, as one parallel loop
// over the host's buffers (packed float RGBA, rows in bands on the pool).
// Built for the instruction set the framework's CPU kernels use (AVX2 and
// FMA where the CPU has them), so that both pay the same for arithmetic.
void handWrittenOverlay(gpu::cpu::ThreadPool& pool, const ofxhost::RgbaImage& source,
                        ofxhost::RgbaImage& output, float blend);

// The same picture as fast as a loop can make it: per-row values hoisted,
// the inner loop over the row's pixels vectorised, same instruction set.
void fastestOverlay(gpu::cpu::ThreadPool& pool, const ofxhost::RgbaImage& source,
                    ofxhost::RgbaImage& output, float blend);

// The floor: one parallel copy of a frame, read once and written once.
void parallelCopy(gpu::cpu::ThreadPool& pool, const ofxhost::RgbaImage& source,
                  ofxhost::RgbaImage& output);
