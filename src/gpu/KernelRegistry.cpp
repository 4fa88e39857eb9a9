/*
 * Looks up a kernel file's launcher by cutting the name to its stem and matching it exactly
 * against the registry rows, in order.
 */
#include "gpu/KernelRegistry.h"

#include "definition/XMLEffectDefinition.h"

KernelPassFunction getKernelPassFunction(const std::string& kernelName) {
    const std::string stem = XMLEffectDefinition::kernelStem(kernelName);
    for (int row = 0; row < registrySize; ++row) {
        if (stem == kernelRegistry[row].stem) {
            return kernelRegistry[row].launcher;
        }
    }
    return nullptr;
}
