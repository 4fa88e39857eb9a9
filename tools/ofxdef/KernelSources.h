#pragma once

#include <set>
#include <string>
#include <vector>

class XMLEffectDefinition;

// The sources the build generates from a definition for its kernels.

// The header "effect_parameters.h": for every parameter that reaches the
// kernels, a type in namespace `param` with its array, slot and value type,
// placed by the same rule the kernel records are filled by.
std::string parameterHeader(const XMLEffectDefinition& definition, const std::string& fileName);

// The stems of the definition's CUDA kernels ("blur.cu" gives "blur"), each
// once, in document order.
std::vector<std::string> cudaKernelStems(const XMLEffectDefinition& definition);

// What a folder of kernels provides for each stem S: S_bridge.cu, a launcher
// written by hand, or S.cuh, a kernel the build writes the launcher for.
struct KernelFolder {
    std::set<std::string> bridges;
    std::set<std::string> kernels;

    static KernelFolder scan(const std::string& folder, const std::vector<std::string>& stems);
    std::set<std::string> launchers() const;
};

// The launchers of the kernels (S.cuh) in `folder` that the definition
// uses, compiled as kernels are.
std::string launcherSource(const XMLEffectDefinition& definition, const std::string& fileName,
                           const KernelFolder& folder);

// The kernel registry: a row for every kernel of the definition that has a
// launcher in `folder`, written or generated.
std::string registrySource(const XMLEffectDefinition& definition, const std::string& fileName,
                           const KernelFolder& folder);
