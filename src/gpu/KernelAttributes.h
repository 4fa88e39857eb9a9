#pragma once

// The attributes that let one function serve both compilers: nvcc builds it
// for the GPU and the host, the host compiler only for the CPU back-end.
#if defined(__CUDACC__)
#define GPU_HOST_DEVICE __host__ __device__
#define GPU_DEVICE_DATA __device__
#else
#define GPU_HOST_DEVICE
#define GPU_DEVICE_DATA
#endif
