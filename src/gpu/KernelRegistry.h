#pragma once

#include <string>

#include "gpu/Device.h"
#include "gpu/KernelParameters.h"

// The launcher of one effect kernel: picks the kernel's working image and
// launches it on `stream` (either back-end) over the frame, with the five
// records, for one pass that reads `inputTexture` (0: none) and writes
// `outputSurface`. It checks no errors; the pass runner does.
// Generated sources declare launchers with the signature itself
// (`KernelPassSignature call_S_kernel_Pass;`).
using KernelPassSignature = void(const gpu::Stream& stream,
                                 const SystemParameters& systemParameters,
                                 const PipelineParameters& pipelineParameters,
                                 const SourceConnections& sourceConnections,
                                 const AnimatedParameters& animatedParameters,
                                 const BundledResources& bundledResources, const char* kernelName,
                                 gpu::TextureObject inputTexture, gpu::SurfaceObject outputSurface);
using KernelPassFunction = KernelPassSignature*;

struct KernelRegistryEntry {
    const char* stem;
    KernelPassFunction launcher;
};

// The launchers of the effect's kernels, generated with its kernel sources:
// one row per kernel file stem S with the launcher call_S_kernel_Pass, then
// a row of nulls.
extern const KernelRegistryEntry kernelRegistry[];
extern const int registrySize;

// The launcher of a kernel file ("overlay_test.cu" gives the row
// "overlay_test"; ".metal" is cut the same way), by exact stem; null when
// this build has none.
KernelPassFunction getKernelPassFunction(const std::string& kernelName);
