// CudaDevice for a host built without the CUDA toolkit: no device can be
// made, so the other members are never reached.

#include "library/CudaDevice.h"

#include "library/HostError.h"

namespace ofxhost {

namespace {

[[noreturn]] void unavailable() {
    throw HostError("CUDA: this ofxhost was built without the CUDA toolkit");
}

}  // namespace

CudaDevice::CudaDevice() {
    unavailable();
}

CudaDevice::~CudaDevice() = default;

CudaDevice::Memory CudaDevice::allocate(std::size_t) {
    unavailable();
}

void CudaDevice::upload(Memory&, const unsigned char*) {
    unavailable();
}

void CudaDevice::download(unsigned char*, const Memory&) {
    unavailable();
}

void CudaDevice::synchronize() {
    unavailable();
}

}  // namespace ofxhost
