/*
 * Logs a failed back-end call as the printf-style description plus the device's error text, then
 * clears the device's last error. Success returns true without formatting anything.
 */
#include "gpu/GpuErrors.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "util/Logger.h"

namespace gpu {

namespace {

void report(Device& device, Error error, const char* format, std::va_list arguments) {
    std::va_list measuring;
    va_copy(measuring, arguments);
    // The list is measured through a copy because vsnprintf consumes it. The write uses size + 1
    // so the terminator fits, and a negative length logs an empty message.
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(message.data(), message.size() + 1, format, arguments);
    }
    Logger::getInstance()->logMessage(LogLevel::Error, "%s: %s", message.c_str(),
                                      device.getErrorString(error));
    static_cast<void>(device.getLastError());
}

}  // namespace

bool succeeded(Device& device, Error error, const char* format, ...) {
    if (error == kSuccess) {
        return true;
    }
    std::va_list arguments;
    va_start(arguments, format);
    report(device, error, format, arguments);
    va_end(arguments);
    return false;
}

}  // namespace gpu
