#pragma once

#include <gtest/gtest.h>

#include "gpu/cpu/CpuDevice.h"

// What tests of the GPU layer check on the CPU back-end: the objects it
// holds and failures it is told to inject.

inline gpu::cpu::CpuDevice& cpuBackEnd() {
    return gpu::cpu::CpuDevice::instance();
}

// Work queued on the CPU back-end (done when a call returns).
inline gpu::Stream cpuStream() {
    return gpu::Stream{&cpuBackEnd(), nullptr};
}

// Passes when the back-end holds no object of any kind; otherwise names
// what is left.
inline testing::AssertionResult noLiveObjects() {
    const gpu::cpu::LiveObjects live = cpuBackEnd().liveObjects();
    if (live.total() == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "live objects: " << live.buffers << " buffers, " << live.arrays << " arrays, "
           << live.textures << " textures, " << live.surfaces << " surfaces";
}

// Makes the n-th creation from now fail for the life of this object; the
// destructor disarms it, so a fault an operation did not reach never
// reaches the next test.
class ScopedCreationFault {
  public:
    // The n-th creation from now fails, and the `count` - 1 after it.
    explicit ScopedCreationFault(long n, long count = 1) { cpuBackEnd().failNthCreation(n, count); }
    ~ScopedCreationFault() { cpuBackEnd().failNthCreation(0); }
    ScopedCreationFault(const ScopedCreationFault&) = delete;
    ScopedCreationFault& operator=(const ScopedCreationFault&) = delete;
};
