#include "probe_launcher.h"

// The third probe kernel: its passes carry kernel id 3.
void call_probe_c_kernel_Pass(const gpu::Stream& stream, const SystemParameters& system,
                              const PipelineParameters&, const SourceConnections& sources,
                              const AnimatedParameters& params, const BundledResources& resources,
                              const char*, gpu::TextureObject inputTexture,
                              gpu::SurfaceObject outputSurface) {
    probe::launch(3, stream, system, sources, params, resources, inputTexture, outputSurface);
}
