#pragma once

#include <string>

#include "definition/XMLEffectDefinition.h"
#include "gpu/Device.h"
#include "gpu/KernelParameters.h"

// One kernel pass: finds the kernel's launcher in the registry, runs it on
// `stream` and checks the launch and the execution, waiting for the stream
// so that errors are attributed to this pass. Errors, a missing launcher and
// exceptions from the launcher are logged, never thrown.
void RunGenericCudaKernelPass(const gpu::Stream& stream, const SystemParameters& systemParameters,
                              const PipelineParameters& pipelineParameters,
                              const SourceConnections& sourceConnections,
                              const AnimatedParameters& animatedParameters,
                              const BundledResources& bundledResources,
                              const XMLEffectDefinition& definition, const std::string& kernelName,
                              gpu::TextureObject inputTexture, gpu::SurfaceObject outputSurface);
