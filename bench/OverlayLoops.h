#pragma once

// What the benchmark's reference loops share: the Overlay Test's defaults,
// bands of rows on the pool and the instruction set to build for.
#include <algorithm>

#include "gpu/cpu/CpuDevice.h"
#include "gpu/cpu/ThreadPool.h"

namespace bench {

inline constexpr int kBandRows = 16;

template <class Rows>
void forBands(gpu::cpu::ThreadPool& pool, int height, const Rows& rows) {
    const int bands = (height + kBandRows - 1) / kBandRows;
    pool.run(bands,
             [&](int band) { rows(band * kBandRows, std::min(height, (band + 1) * kBandRows)); });
}

// The Overlay Test's defaults.
inline constexpr float kCenterX = 0.0f;
inline constexpr float kCenterY = 0.0f;
inline constexpr float kRadiusX = 0.2f;
inline constexpr float kRadiusY = 0.2f;
inline constexpr float kColour[3] = {1.0f, 0.5f, 0.0f};
inline constexpr float kOpacity = 0.5f;

// Whether the framework's CPU kernels run with AVX2 and FMA on this CPU: the
// reference loops then use the same build.
inline bool withFma() {
    return gpu::cpu::CpuDevice::instance().hasFma();
}

}  // namespace bench
