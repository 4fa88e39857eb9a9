#include "gpu/Devices.h"
#include "util/Logger.h"

// This build has no CUDA toolkit: the CPU back-end renders everything.
namespace gpu {

Device* cudaDevice() {
    return nullptr;
}

bool cudaBackendCompiledIn() {
    return false;
}

void warmUpCudaContext() {
    Logger::getInstance()->logMessage(LogLevel::Debug,
                                      "CUDA back-end not compiled in; no CUDA context to warm up");
}

}  // namespace gpu
