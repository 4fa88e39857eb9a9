/*
 * Draws the Overlay Test's default spot, an elliptical disc of a fixed colour with a smooth edge,
 * over the source and mixes the result with the source by the blend, like the hand-written loop
 * but faster. fastestOverlay picks one of two builds of the same inlined row routine, one compiled
 * for AVX2 and FMA and one portable. forBands then hands bands of rows to the pool. Each band gets
 * its own scratch buffer of per-column terms, which the routine fills before it walks its rows.
 */
#include <cmath>
#include <vector>

#include "HandWrittenOverlay.h"
#include "OverlayLoops.h"

// Built with -fno-math-errno, so that the square root vectorises.
namespace {

using namespace bench;

// Rows [first, end) of the fastest loop: the ramp's column part computed
// once for the band and its row part once per row, the blend's weights
// hoisted, one straight-line loop over the row's pixels (no errno: this
// file is built with -fno-math-errno).
inline __attribute__((always_inline)) void fastestRows(const ofxhost::RgbaImage& source,
                                                       ofxhost::RgbaImage& output, float blend,
                                                       int first, int end, float* columns) {
    const int width = source.width();
    const int height = source.height();
    // Scales horizontal distances so that the spot is measured in picture heights; at 1920x1080
    // this is about 1.778.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Clamping here gives blend >= 1 weight 1 and keep 0, so the output is the pure effect, as in
    // the hand loop, but without a branch in the inner loop; blend 0.5 gives 0.5 and 0.5.
    const float weight = blend < 1.0f ? blend : 1.0f;
    const float keep = blend < 1.0f ? 1.0f - blend : 0.0f;
    // The column terms depend only on x, so each band computes them once; at 1920 wide, x = 0
    // gives px ≈ -0.889 and a term of about 19.76.
    for (int x = 0; x < width; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
        const float px = (u - 0.5f) * aspect - kCenterX;
        columns[x] = (px * px) / (kRadiusX * kRadiusX);
    }
    for (int y = first; y < end; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        const float py = (v - 0.5f) - kCenterY;
        const float rowTerm = (py * py) / (kRadiusY * kRadiusY);
        // __restrict promises that the two rows never overlap, so source and output must be
        // different images.
        const float* __restrict in = source.at(0, y);
        float* __restrict out = output.at(0, y);
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            // d is the distance in radii from the spot's centre; d below 0.98 gives full opacity
            // and d above 1.02 gives none.
            const float d = std::sqrt(columns[x] + rowTerm);
            const float t = std::min(std::max((d - 0.98f) / (1.02f - 0.98f), 0.0f), 1.0f);
            // Inverted smoothstep: t = 0 gives alpha 0.5 (kOpacity), and d = 1.0 gives t = 0.5 and
            // alpha 0.25.
            const float alpha = kOpacity * (1.0f - t * t * (3.0f - 2.0f * t));
            for (int c = 0; c < 3; ++c) {
                const float effect = std::fma(kColour[c] - in[c], alpha, in[c]);
                // weight * effect + keep * in; at blend 0.5 this is the average of the effect and
                // the source.
                out[c] = std::fma(weight, effect, keep * in[c]);
            }
            // Alpha passes through unchanged.
            out[3] = in[3];
        }
    }
}

// The target attribute compiles the inlined body with AVX2 and FMA, so it is only chosen when
// withFma() holds.
__attribute__((target("avx2,fma"))) void fastestRowsWithFma(const ofxhost::RgbaImage& source,
                                                            ofxhost::RgbaImage& output, float blend,
                                                            int first, int end, float* columns) {
    fastestRows(source, output, blend, first, end, columns);
}

void fastestRowsPortable(const ofxhost::RgbaImage& source, ofxhost::RgbaImage& output, float blend,
                         int first, int end, float* columns) {
    fastestRows(source, output, blend, first, end, columns);
}

}  // namespace

void fastestOverlay(gpu::cpu::ThreadPool& pool, const ofxhost::RgbaImage& source,
                    ofxhost::RgbaImage& output, float blend) {
    const auto rows = withFma() ? &fastestRowsWithFma : &fastestRowsPortable;
    forBands(pool, source.height(), [&](int first, int end) {
        // One buffer per band call, so bands running at the same time share no scratch.
        std::vector<float> columns(static_cast<std::size_t>(source.width()));
        rows(source, output, blend, first, end, columns.data());
    });
}
