#pragma once

#include "gpu/Device.h"
#include "util/Logger.h"

namespace gpu {

// Logs a failed operation at error level and clears the calling thread's
// last error, which would otherwise surface in a later, unrelated check (the
// host's own included, on a CUDA stream it shares with the plug-in).
// `format` has the conversions of `arguments`, then one %s for the
// back-end's error text.
template <class... Arguments>
void reportError(Device& device, Error error, const char* format, Arguments... arguments) {
    Logger::getInstance()->logMessage(LogLevel::Error, format, arguments...,
                                      device.getErrorString(error));
    static_cast<void>(device.getLastError());
}

// True when `error` is success; otherwise reportError and false.
template <class... Arguments>
bool succeeded(Device& device, Error error, const char* format, Arguments... arguments) {
    if (error == kSuccess) {
        return true;
    }
    reportError(device, error, format, arguments...);
    return false;
}

}  // namespace gpu
