// The OpenEXR codec's implementation, compiled once here (with the system
// zlib) for the plug-in, which needs no library beside it, and the host.
// NDEBUG: the codec asserts on some malformed headers; a file must never
// abort the process. The decoder (ExrDecoder.cpp) checks what those asserts
// guard before the codec sees a file, and the fuzzers look for the rest, the
// same in every build type.
#ifndef NDEBUG
#define NDEBUG
#endif
#define TINYEXR_IMPLEMENTATION
#include <tinyexr.h>
