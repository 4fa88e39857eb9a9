#pragma once

// What an effect kernel is written against, for both back-ends: the kernel
// records, texture and surface access, the portable attributes and the
// Gaussian table.
#include <math.h>

#include "gpu/DeviceApi.h"
#include "gpu/GaussianLut.h"
#include "gpu/GpuTypes.h"
#include "gpu/KernelAttributes.h"
#include "gpu/KernelParameters.h"
