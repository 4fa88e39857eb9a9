#include "HandWrittenOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gpu/cpu/ThreadPool.h"

namespace {

constexpr int kBandRows = 16;

template <class Rows>
void forBands(gpu::cpu::ThreadPool& pool, int height, const Rows& rows) {
    const int bands = (height + kBandRows - 1) / kBandRows;
    pool.run(bands,
             [&](int band) { rows(band * kBandRows, std::min(height, (band + 1) * kBandRows)); });
}

}  // namespace

void handWrittenOverlay(gpu::cpu::ThreadPool& pool, const ofxhost::RgbaImage& source,
                        ofxhost::RgbaImage& output, float blend) {
    // The Overlay Test's defaults.
    const float centerX = 0.0f;
    const float centerY = 0.0f;
    const float radiusX = 0.2f;
    const float radiusY = 0.2f;
    const float colour[3] = {1.0f, 0.5f, 0.0f};
    const float opacity = 0.5f;

    const int width = source.width();
    const int height = source.height();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float rest = 1.0f - blend;
    forBands(pool, height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            const float py = (v - 0.5f) - centerY;
            const float* in = source.at(0, y);
            float* out = output.at(0, y);
            for (int x = 0; x < width; ++x, in += 4, out += 4) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
                const float px = (u - 0.5f) * aspect - centerX;
                const float d =
                    std::sqrt((px * px) / (radiusX * radiusX) + (py * py) / (radiusY * radiusY));
                const float t = std::min(std::max((d - 0.98f) / (1.02f - 0.98f), 0.0f), 1.0f);
                const float alpha = opacity * (1.0f - t * t * (3.0f - 2.0f * t));
                for (int c = 0; c < 3; ++c) {
                    const float effect = std::fma(colour[c] - in[c], alpha, in[c]);
                    out[c] = blend < 1.0f ? std::fma(blend, effect, rest * in[c]) : effect;
                }
                out[3] = in[3];
            }
        }
    });
}

void parallelCopy(gpu::cpu::ThreadPool& pool, const ofxhost::RgbaImage& source,
                  ofxhost::RgbaImage& output) {
    const std::size_t rowBytes = static_cast<std::size_t>(source.width()) * 4 * sizeof(float);
    forBands(pool, source.height(), [&](int first, int end) {
        std::memcpy(output.at(0, first), source.at(0, first),
                    rowBytes * static_cast<std::size_t>(end - first));
    });
}
