#pragma once

#include "effect_parameters.h"
#include "gpu/EffectKernel.h"

// The kernel of the probe effects, which exist to be tested: every pass
// writes something a test can predict from the source picture and the
// records alone. The `probe` choice picks what:
//
//   add       the working image plus `step` in red, green and
//             blue; alpha stays.
//   trace     the working image times 8 plus one digit per channel, so that
//             on a black plate each channel holds, in octal, one digit per
//             pass run so far. The frame's thirds trace different fields:
//               left    kernel id, currentKernel + 1, currentExecution + 1,
//                       totalExecutions
//               middle  currentPass + 1, totalPasses, currentPipeline + 1,
//                       totalPipelines
//               right   currentProcessExecution + 1, totalProcessExecutions,
//                       currentPipelineExecution + 1, totalPipelineExecutions
//   stamp     (currentPass + 1, totalPasses, timeTick, source count).
//   layer     source 1 ("Layer") as sampled; alpha 1 when it is connected,
//             0 when not.
//   resource  bundled resource 0 as sampled, transparent black without one.
//
// The kernel id tells the kernels apart: each kernel file's launcher passes
// its own.
struct ProbeKernel {
    static constexpr int LAYER_SOURCE = 1;

    static constexpr int ADD = 0;
    static constexpr int TRACE = 1;
    static constexpr int STAMP = 2;
    static constexpr int LAYER = 3;
    static constexpr int RESOURCE = 4;

    GPU_HOST_DEVICE static void pixel(int x, int y, int id, const SystemParameters& system,
                                      gpu::TextureObject working, const SourceConnections& sources,
                                      gpu::SurfaceObject output, const AnimatedParameters& params,
                                      const BundledResources& resources) {
        if (x >= system.width || y >= system.height) {
            return;
        }
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(system.width);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(system.height);
        gpu::Float4 result{0.0f, 0.0f, 0.0f, 0.0f};
        switch (gpu::param<param::probe>(params)) {
            case ADD: {
                const gpu::Float4 image = gpu::sampleTexture(working, u, v);
                const float step = gpu::param<param::step>(params);
                result = gpu::Float4{image.x + step, image.y + step, image.z + step, image.w};
                break;
            }
            case TRACE: {
                const gpu::Float4 image = gpu::sampleTexture(working, u, v);
                int digits[4];
                traceDigits(x * 3 / system.width, id, system, digits);
                result = gpu::Float4{image.x * 8.0f + static_cast<float>(digits[0]),
                                     image.y * 8.0f + static_cast<float>(digits[1]),
                                     image.z * 8.0f + static_cast<float>(digits[2]),
                                     image.w * 8.0f + static_cast<float>(digits[3])};
                break;
            }
            case STAMP:
                result = gpu::Float4{static_cast<float>(system.currentPass + 1),
                                     static_cast<float>(system.totalPasses),
                                     static_cast<float>(system.timeTick),
                                     static_cast<float>(sources.count)};
                break;
            case LAYER:
                if (sources.count > LAYER_SOURCE) {
                    const SourceEntry& layer = sources.sources[LAYER_SOURCE];
                    const gpu::Float4 texel = gpu::sampleTexture(layer.texture, u, v);
                    result =
                        gpu::Float4{texel.x, texel.y, texel.z, layer.isConnected ? 1.0f : 0.0f};
                }
                break;
            case RESOURCE:
                if (resources.count > 0) {
                    result = gpu::sampleTexture(resources.resources[0].texture, u, v);
                }
                break;
            default:
                break;
        }
        gpu::writeSurface(result, output, x * static_cast<int>(sizeof(gpu::Float4)), y);
    }

    // The four fields the trace of one third of the frame records.
    GPU_HOST_DEVICE static void traceDigits(int third, int id, const SystemParameters& system,
                                            int digits[4]) {
        if (third == 0) {
            digits[0] = id;
            digits[1] = system.currentKernel + 1;
            digits[2] = system.currentExecution + 1;
            digits[3] = system.totalExecutions;
        } else if (third == 1) {
            digits[0] = system.currentPass + 1;
            digits[1] = system.totalPasses;
            digits[2] = system.currentPipeline + 1;
            digits[3] = system.totalPipelines;
        } else {
            digits[0] = system.currentProcessExecution + 1;
            digits[1] = system.totalProcessExecutions;
            digits[2] = system.currentPipelineExecution + 1;
            digits[3] = system.totalPipelineExecutions;
        }
    }
};
