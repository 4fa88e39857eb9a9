#pragma once

#include "gpu/Device.h"

// The back-ends of this build.
namespace gpu {

Device& cpuDevice();
// The CUDA back-end, or null when this build has none.
Device* cudaDevice();

// Whether this build carries the CUDA back-end. Without it the plug-in must
// not advertise CUDA rendering.
bool cudaBackendCompiledIn();

// Makes the CUDA runtime create its context now, at describe time, instead
// of in the first render. Failures (no driver, no device) are cleared and
// ignored; the time taken is logged. Does nothing without the CUDA back-end.
void warmUpCudaContext();

}  // namespace gpu
