#include "probe_launcher.h"

// The first probe kernel: its passes carry kernel id 1.
void call_probe_a_kernel_Pass(const gpu::Stream& stream, const SystemParameters& system,
                              const PipelineParameters&, const SourceConnections& sources,
                              const AnimatedParameters& params, const BundledResources& resources,
                              const char*, gpu::TextureObject inputTexture,
                              gpu::SurfaceObject outputSurface) {
    probe::launch(1, stream, system, sources, params, resources, inputTexture, outputSurface);
}
