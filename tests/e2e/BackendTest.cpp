/*
 * Decides per parameter whether a test runs: CPU always does, while CUDA is skipped when the
 * plug-in lacks that back-end or constructing a CudaDevice throws HostError.
 */
#include "BackendTest.h"

#include <ostream>

#include "E2ePaths.h"
#include "library/CudaDevice.h"
#include "library/HostError.h"

void PrintTo(Backend backend, std::ostream* os) {
    *os << (backend == Backend::Cuda ? "cuda" : "cpu");
}

void BackendTest::SetUp() {
    if (GetParam() == Backend::Cpu) {
        return;
    }
    if (!kCudaBackendBuilt) {
        GTEST_SKIP() << "the plug-in is built without the CUDA back-end";
    }
    try {
        const ofxhost::CudaDevice device;
    } catch (const ofxhost::HostError& error) {
        GTEST_SKIP() << error.what();
    }
}
