#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "gpu/Device.h"
#include "gpu/DeviceObjects.h"

// The feedback buffers of an instance: one frame-sized linear buffer per
// pipeline (what each pipeline's runs write, but the last) and the
// effect-output buffer (what an effect execution leaves for the next),
// each with a pitch-2D texture the kernels read it through. Kept across
// frames while the frame size and the pipeline count stay the same.
class FeedbackBuffers {
  public:
    // (Re)makes them for the frame size and pipeline count where either
    // changed; throws when one cannot be made, leaving none.
    void prepare(gpu::Device& device, int width, int height, int pipelineCount);
    void release();

    // Adds "effectOutput" and "pipelineOutput_<p>" to `textures`.
    void addTextures(std::map<std::string, gpu::TextureObject>& textures) const;
    std::size_t pipelineCount() const { return _pipelineOutputBuffers.size(); }
    float* pipelineBuffer(int index) const;

    // Copies pipeline buffer `index` into the effect-output buffer.
    void copyPipelineToEffectOutput(int index, const gpu::Stream& stream);
    // Copies the output image into the effect-output buffer (the
    // single-pipeline form's feedback).
    void copyOutputToEffectOutput(const float* output, int rowBytes, const gpu::Stream& stream);

  private:
    // Makes the buffers, then the textures over them; throws when one
    // cannot be made (logged, all released).
    void allocate(gpu::Device& device, int width, int height, int pipelineCount);

    gpu::UniqueBuffer _effectOutputBuffer;
    std::vector<gpu::UniqueBuffer> _pipelineOutputBuffers;
    gpu::UniqueTexture _effectOutputTexture;
    std::vector<gpu::UniqueTexture> _pipelineOutputTextures;
    int _cachedPipelineCount = 0;
    int _cachedWidth = 0;
    int _cachedHeight = 0;
};
