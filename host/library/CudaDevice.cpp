/*
 * Wraps the CUDA runtime for one device and one stream. The constructor selects device 0 and
 * creates the stream. Allocations return blocks that cudaFree releases when they are dropped.
 * Uploads and downloads queue asynchronous copies on that stream and then wait for it, so they
 * also wait for work the plug-in queued there. Every failing call goes through check, which clears
 * the runtime's last error and throws HostError with the call name and CUDA's error text.
 */
#include "library/CudaDevice.h"

#include <cuda_runtime_api.h>

#include <string>

#include "library/HostError.h"

namespace ofxhost {

namespace {

void check(cudaError_t status, const std::string& call) {
    if (status != cudaSuccess) {
        // Clears the error so that later calls, the plug-in's too, start clean.
        static_cast<void>(cudaGetLastError());
        throw HostError("CUDA: " + call + " failed: " + cudaGetErrorString(status));
    }
}

void freeDeviceMemory(void* block) {
    // The status is dropped because this runs as the unique_ptr deleter, which has no way to
    // report it.
    static_cast<void>(cudaFree(block));
}

cudaStream_t asStream(void* stream) {
    return static_cast<cudaStream_t>(stream);
}

}  // namespace

CudaDevice::CudaDevice() {
    int devices = 0;
    const cudaError_t found = cudaGetDeviceCount(&devices);
    // A successful count of zero devices is treated like a failed call, and in both cases the
    // runtime's error state is cleared before throwing.
    if (found != cudaSuccess || devices == 0) {
        static_cast<void>(cudaGetLastError());
        const std::string why =
            found != cudaSuccess ? std::string("cudaGetDeviceCount: ") + cudaGetErrorString(found)
                                 : std::string("the runtime finds none");
        throw HostError("CUDA: no usable CUDA device (" + why + ")");
    }
    check(cudaSetDevice(0), "cudaSetDevice(0)");
    cudaStream_t stream = nullptr;
    // If creation throws, the destructor does not run, so no stream is ever destroyed that was not
    // made.
    check(cudaStreamCreate(&stream), "cudaStreamCreate");
    _stream = stream;
}

CudaDevice::~CudaDevice() {
    // Waits before destroying so that queued plug-in work and copies finish; statuses are ignored
    // because a destructor must not throw.
    static_cast<void>(cudaStreamSynchronize(asStream(_stream)));
    static_cast<void>(cudaStreamDestroy(asStream(_stream)));
}

CudaDevice::Memory CudaDevice::allocate(std::size_t size) {
    void* block = nullptr;
    check(cudaMalloc(&block, size), "cudaMalloc of " + std::to_string(size) + " bytes");
    return Memory(block, size, freeDeviceMemory);
}

void CudaDevice::upload(Memory& target, const unsigned char* source) {
    // Copies target.size() bytes, so the source must hold at least that many. The wait that
    // follows means the source can be reused as soon as this returns.
    check(cudaMemcpyAsync(target.data(), source, target.size(), cudaMemcpyHostToDevice,
                          asStream(_stream)),
          "cudaMemcpyAsync to the device");
    synchronize();
}

void CudaDevice::download(unsigned char* target, const Memory& source) {
    check(cudaMemcpyAsync(target, source.data(), source.size(), cudaMemcpyDeviceToHost,
                          asStream(_stream)),
          "cudaMemcpyAsync from the device");
    synchronize();
}

void CudaDevice::synchronize() {
    check(cudaStreamSynchronize(asStream(_stream)), "cudaStreamSynchronize");
}

}  // namespace ofxhost
