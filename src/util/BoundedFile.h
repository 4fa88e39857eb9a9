#pragma once

#include <cstddef>
#include <string>

// Reads the regular file at `path` whole into `text`, refusing anything else
// (a directory, a device, a FIFO, a socket) and files over `limit` bytes
// without reading them, and without blocking. False with `error` saying why.
bool readBoundedFile(const std::string& path, std::size_t limit, std::string& text,
                     std::string& error);
