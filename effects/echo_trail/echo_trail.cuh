#pragma once

#include "effect_parameters.h"
#include "gpu/EffectKernel.h"

// One echo per effect execution. The working image of the first execution is
// the source; of every later one, "effectOutput", the previous execution's
// result. That result, enlarged by `zoom` about the centre and darkened by
// `decay`, is kept where it is brighter than the source, so execution n
// shows n echoes. The last execution adds the grain.
struct echo_trailKernel {
    GPU_HOST_DEVICE static int clampToFrame(int index, int size) {
        return index < 0 ? 0 : (index >= size ? size - 1 : index);
    }

    GPU_HOST_DEVICE static float brighter(float a, float b) { return a > b ? a : b; }

    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        const gpu::Float4 source =
            c.samplePixel(c.source(0), static_cast<float>(c.x), static_cast<float>(c.y));

        // The centre in pixels: given from the frame's centre, in units of
        // its height (y up), as the overlay draws it.
        const gpu::Float2 center = c.param<param::center>();
        const float height = static_cast<float>(c.height());
        const float cx = 0.5f * static_cast<float>(c.width()) - 0.5f + center.x * height;
        const float cy = 0.5f * height - 0.5f + center.y * height;
        // The nearest pixel of the previous result, clamped to the frame.
        const float zoom = c.param<param::zoom>();
        const float px = cx + (static_cast<float>(c.x) - cx) / zoom;
        const float py = cy + (static_cast<float>(c.y) - cy) / zoom;
        const int qx = clampToFrame(static_cast<int>(floorf(px + 0.5f)), c.width());
        const int qy = clampToFrame(static_cast<int>(floorf(py + 0.5f)), c.height());
        const gpu::Float4 echo =
            c.samplePixel(c.working, static_cast<float>(qx), static_cast<float>(qy)) *
            c.param<param::decay>();

        gpu::Float4 result{brighter(source.x, echo.x), brighter(source.y, echo.y),
                           brighter(source.z, echo.z), brighter(source.w, echo.w)};
        const bool lastExecution =
            c.system.currentPipelineExecution == c.system.totalPipelineExecutions - 1;
        if (lastExecution && c.resources.count > 0) {
            result = addGrain(c, result);
        }
        return result;
    }

    // The grain tile repeated over the frame, moved on each frame so that it
    // crawls as film grain does; read at its texel centres.
    GPU_HOST_DEVICE static gpu::Float4 addGrain(const gpu::PixelContext& c, gpu::Float4 colour) {
        const BundledResourceEntry& tile = c.resources.resources[0];
        const int frame = static_cast<int>(floorf(c.system.time));
        const int gx = c.x + 23 * frame;
        const int gy = c.y + 41 * frame;
        const float u = (static_cast<float>(gx) + 0.5f) / static_cast<float>(tile.width);
        const float v = (static_cast<float>(gy) + 0.5f) / static_cast<float>(tile.height);
        const float amount = (c.sample(tile.texture, u, v).x - 0.5f) * c.param<param::grain>();
        return gpu::Float4{colour.x + amount, colour.y + amount, colour.z + amount, colour.w};
    }
};
