/*
 * Copies between host and device memory with CUDA, waiting on the given stream so each copy has
 * finished before returning true.
 */
#include "FakeDeviceCopy.h"

#include <cuda_runtime_api.h>

namespace {

bool copy(void* target, const void* source, std::size_t bytes, cudaMemcpyKind kind, void* stream) {
    const auto cudaStream = static_cast<cudaStream_t>(stream);
    // The stream is synchronized only when the asynchronous copy started successfully.
    return cudaMemcpyAsync(target, source, bytes, kind, cudaStream) == cudaSuccess &&
           cudaStreamSynchronize(cudaStream) == cudaSuccess;
}

}  // namespace

bool fakeCopyFromDevice(void* host, const void* device, std::size_t bytes, void* stream) {
    return copy(host, device, bytes, cudaMemcpyDeviceToHost, stream);
}

bool fakeCopyToDevice(void* device, const void* host, std::size_t bytes, void* stream) {
    return copy(device, host, bytes, cudaMemcpyHostToDevice, stream);
}
