#pragma once

#include <cstddef>
#include <string>

// The largest definition `ofxdef` reads. A definition is compiled into the
// plug-in as a text constant; a few kilobytes is usual.
inline constexpr std::size_t MAX_DEFINITION_BYTES = 1024 * 1024;

// Reads the regular file at `path` whole into `text`. Anything else (a
// directory, a device, a FIFO, a socket) and files over MAX_DEFINITION_BYTES
// are refused without reading, and without blocking. False with `error`
// saying why.
bool readDefinitionFile(const std::string& path, std::string& text, std::string& error);

// Whether `first` and `second` name the same existing file.
bool isSameFile(const std::string& first, const std::string& second);
