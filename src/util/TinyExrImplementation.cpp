// The OpenEXR codec's implementation, compiled once here (with the system
// zlib) for the plug-in, which needs no library beside it, and the host.
// NDEBUG: the codec asserts on some malformed headers; a file must never
// abort the process. The decoder (ExrDecoder.cpp) checks what those asserts
// guard before the codec sees a file, and the fuzzers look for the rest, the
// same in every build type.
#ifndef NDEBUG
#define NDEBUG
#endif
// No PIZ: its decoder reads past the end of damaged data; such files are
// refused with the codec's "PIZ compression is not supported".
#define TINYEXR_USE_PIZ 0
#define TINYEXR_IMPLEMENTATION
#include <tinyexr.h>
