#pragma once

#include "gpu/Device.h"
#include "gpu/KernelParameters.h"

// The global blend as a kernel: every pixel of the output surface becomes
// blend x effect + (1 - blend) x source in its colour channels, keeping the
// effect's alpha. A blend of 1 or more, NaN, or no source surface leaves the
// effect result. Errors are left for the stream's getLastError.
void launchFinalProcessing(const gpu::Stream& stream, gpu::SurfaceObject outputSurface,
                           gpu::SurfaceObject sourceSurface, const SystemParameters& params);
