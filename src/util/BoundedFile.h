#pragma once

#include <cstddef>
#include <string>

#include "util/Failure.h"

// Reads the regular file at `path` whole into `text`, refusing anything else
// (a directory, a device, a FIFO, a socket) and files over `limit` bytes
// without reading them, and without blocking.
Outcome readBoundedFile(const std::string& path, std::size_t limit, std::string& text);
