/*
 * Renders the Overlay Test's default spot with the global blend as an author would write it,
 * recomputing every term per pixel. It also provides a parallel copy as the floor. Both overlay
 * loops and the copy split rows into bands through forBands. The overlay picks its AVX2/FMA or
 * portable build once per call, from the same check the framework's kernels use.
 */
#include "HandWrittenOverlay.h"

#include <cmath>
#include <cstring>

#include "OverlayLoops.h"
#include "gpu/cpu/ThreadPool.h"

namespace {

using namespace bench;

// Rows [first, end) of the hand loop: the kernel's arithmetic per pixel, as
// an author would write it. Inlined into one build per instruction set.
inline __attribute__((always_inline)) void handRows(const ofxhost::RgbaImage& source,
                                                    ofxhost::RgbaImage& output, float blend,
                                                    int first, int end) {
    const int width = source.width();
    const int height = source.height();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Only used when blend < 1; the inner branch takes the effect alone otherwise.
    const float rest = 1.0f - blend;
    for (int y = first; y < end; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        const float py = (v - 0.5f) - kCenterY;
        const float* in = source.at(0, y);
        float* out = output.at(0, y);
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            // Unlike the fastest loop, u and px are recomputed for every pixel of every row.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float px = (u - 0.5f) * aspect - kCenterX;
            // The distance in radii from the centre; at d = 1.0 the smoothstep below gives t = 0.5
            // and alpha 0.25.
            const float d =
                std::sqrt((px * px) / (kRadiusX * kRadiusX) + (py * py) / (kRadiusY * kRadiusY));
            const float t = std::min(std::max((d - 0.98f) / (1.02f - 0.98f), 0.0f), 1.0f);
            const float alpha = kOpacity * (1.0f - t * t * (3.0f - 2.0f * t));
            for (int c = 0; c < 3; ++c) {
                const float effect = std::fma(kColour[c] - in[c], alpha, in[c]);
                // With blend 0.5 and a source channel of 0.2 where alpha is 0.5 and the colour is
                // 1.0: effect = 0.6, out = 0.5 * 0.6 + 0.5 * 0.2 = 0.4.
                out[c] = blend < 1.0f ? std::fma(blend, effect, rest * in[c]) : effect;
            }
            // Alpha is copied unchanged.
            out[3] = in[3];
        }
    }
}

// Compiled with AVX2 and FMA, so it is only chosen when withFma() holds.
__attribute__((target("avx2,fma"))) void handRowsWithFma(const ofxhost::RgbaImage& source,
                                                         ofxhost::RgbaImage& output, float blend,
                                                         int first, int end) {
    handRows(source, output, blend, first, end);
}

void handRowsPortable(const ofxhost::RgbaImage& source, ofxhost::RgbaImage& output, float blend,
                      int first, int end) {
    handRows(source, output, blend, first, end);
}

}  // namespace

void handWrittenOverlay(gpu::cpu::ThreadPool& pool, const ofxhost::RgbaImage& source,
                        ofxhost::RgbaImage& output, float blend) {
    const auto rows = withFma() ? &handRowsWithFma : &handRowsPortable;
    forBands(pool, source.height(),
             [&](int first, int end) { rows(source, output, blend, first, end); });
}

void parallelCopy(gpu::cpu::ThreadPool& pool, const ofxhost::RgbaImage& source,
                  ofxhost::RgbaImage& output) {
    // Four floats per pixel: 1920 wide gives 30720 bytes per row.
    const std::size_t rowBytes = static_cast<std::size_t>(source.width()) * 4 * sizeof(float);
    forBands(pool, source.height(), [&](int first, int end) {
        // One block per band, which relies on rows lying back to back at rowBytes apart; at 1080
        // rows, the last band covers rows 1072 to 1079.
        std::memcpy(output.at(0, first), source.at(0, first),
                    rowBytes * static_cast<std::size_t>(end - first));
    });
}
