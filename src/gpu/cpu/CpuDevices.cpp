/*
 * Returns the CPU back-end's shared device as the generic Device.
 */
#include "gpu/Devices.h"
#include "gpu/cpu/CpuDevice.h"

namespace gpu {

Device& cpuDevice() {
    return cpu::CpuDevice::instance();
}

}  // namespace gpu
