#pragma once

// The capacities of the kernels' animated-parameter arrays. Plain constants,
// so that host code, the definition tools and device code share one set.
namespace kernel_arrays {

constexpr int FLOAT_CAPACITY = 64;
constexpr int INT_CAPACITY = 32;
constexpr int BOOL_CAPACITY = 32;
// vec2, vec3, color and color_rgba each.
constexpr int VECTOR_CAPACITY = 16;

}  // namespace kernel_arrays
