#pragma once

#include "gpu/Device.h"

namespace gpu {

// True when `error` is success. Otherwise logs the failed operation at
// error level, as the formatted message, ": " and the back-end's error text,
// clears the calling thread's last error, which would otherwise surface in a
// later, unrelated check (the host's own included, on a CUDA stream it shares
// with the plug-in), and returns false.
bool succeeded(Device& device, Error error, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace gpu
