// The OpenEXR codec's implementation, compiled once here (with the system
// zlib) for the plug-in, which needs no library beside it, and the host.
// NDEBUG: the codec asserts on some malformed headers; a file must never
// abort the process, and every path past those asserts is checked by the
// fuzzers.
#ifndef NDEBUG
#define NDEBUG
#endif
#define TINYEXR_IMPLEMENTATION
#include <tinyexr.h>
