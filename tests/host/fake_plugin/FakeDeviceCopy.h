#pragma once

#include <cstddef>

// Copies between host and device memory for the fake plug-in's CUDA renders,
// on the host's stream (null: the default stream), finished before they
// return. False when the copy failed or the plug-in was built without CUDA.
bool fakeCopyFromDevice(void* host, const void* device, std::size_t bytes, void* stream);
bool fakeCopyToDevice(void* device, const void* host, std::size_t bytes, void* stream);
