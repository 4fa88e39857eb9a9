// The fake plug-in without CUDA: it never gets device images from a host
// built the same way, and refuses them if it does.

#include "FakeDeviceCopy.h"

bool fakeCopyFromDevice(void*, const void*, std::size_t, void*) {
    return false;
}

bool fakeCopyToDevice(void*, const void*, std::size_t, void*) {
    return false;
}
