#include <stdexcept>

#include "gpu/KernelRegistry.h"

// A launcher that fails: it throws instead of launching anything.
void call_probe_throw_kernel_Pass(const gpu::Stream&, const SystemParameters&,
                                  const PipelineParameters&, const SourceConnections&,
                                  const AnimatedParameters&, const BundledResources&, const char*,
                                  gpu::TextureObject, gpu::SurfaceObject) {
    throw std::runtime_error("probe_throw launches nothing");
}
