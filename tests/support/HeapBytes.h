#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Every sanitizer runtime that replaces malloc keeps this count.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the process holds on its heap right now: the sanitizer's count when
// one replaces malloc, glibc's otherwise.
inline std::size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
