#pragma once

// The attributes that let one function serve both compilers: nvcc builds it
// for the GPU and the host, the host compiler only for the CPU back-end.
// GPU_INLINE marks the small helpers kernels call per pixel: a call costs
// more than their work, on the CPU back-end too.
#if defined(__CUDACC__)
#define GPU_HOST_DEVICE __host__ __device__
#define GPU_INLINE __forceinline__
#else
#define GPU_HOST_DEVICE
#define GPU_INLINE inline __attribute__((always_inline))
#endif
