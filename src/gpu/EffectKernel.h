#pragma once

// What an effect kernel is written against, for both back-ends: the kernel
// records, the per-pixel context, texture and surface access, parameters by
// name, the portable attributes and the Gaussian table.
#include <math.h>

#include "gpu/DeviceApi.h"
#include "gpu/EffectParameters.h"
#include "gpu/GaussianLut.h"
#include "gpu/GpuTypes.h"
#include "gpu/KernelAttributes.h"
#include "gpu/KernelParameters.h"
#include "gpu/PixelContext.h"
