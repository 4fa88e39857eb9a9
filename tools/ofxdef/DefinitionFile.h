#pragma once

#include <string>

// Whether `first` and `second` name the same existing file.
bool isSameFile(const std::string& first, const std::string& second);
