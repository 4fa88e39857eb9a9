#pragma once

#include <cstdint>

#include "gpu/GpuTypes.h"
#include "gpu/KernelAttributes.h"
#include "gpu/KernelParameters.h"

// How kernels read parameters by name. The build writes, from each effect's
// definition, the header "effect_parameters.h": one type per parameter in
// namespace `param`, holding its array and slot and reading its value, e.g.
//
//     const float opacity = gpu::param<param::opacity>(animatedParameters);
//
// A parameter the definition no longer has, or one read as another type,
// fails to compile at the read.
namespace gpu {

GPU_HOST_DEVICE GPU_INLINE float parameterValue(const float& value) {
    return value;
}

GPU_HOST_DEVICE GPU_INLINE int parameterValue(const std::int32_t& value) {
    return value;
}

GPU_HOST_DEVICE GPU_INLINE bool parameterValue(const bool& value) {
    return value;
}

GPU_HOST_DEVICE GPU_INLINE Float2 parameterValue(const float (&value)[2]) {
    return Float2{value[0], value[1]};
}

GPU_HOST_DEVICE GPU_INLINE Float3 parameterValue(const float (&value)[3]) {
    return Float3{value[0], value[1], value[2]};
}

GPU_HOST_DEVICE GPU_INLINE Float4 parameterValue(const float (&value)[4]) {
    return Float4{value[0], value[1], value[2], value[3]};
}

// The value of parameter `P` (a type of namespace `param`).
template <class P>
GPU_HOST_DEVICE GPU_INLINE typename P::type param(const AnimatedParameters& parameters) {
    return P::read(parameters);
}

}  // namespace gpu
