/*
 * Describes each array of the kernels' animated-parameter record and hands out slots in each array
 * in definition order. kernelParameterLayout walks the definition's parameters, takes each type's
 * array from ParameterTypes, and records the slot `next` gives before `take` advances the counter.
 * The rows of kArrays are indexed by the KernelSlot value itself, so their order must follow the
 * enumerators.
 */
#include "definition/KernelParameterLayout.h"

#include "definition/KernelArrays.h"
#include "definition/XMLEffectDefinition.h"

namespace {

using Slot = KernelSlot;

// clang-format off
const std::array<KernelArrayInfo, 8> kArrays = {{
    {Slot::None,      "",                "",            0},
    {Slot::Float,     "floatValues",     "float",       kernel_arrays::FLOAT_CAPACITY},
    {Slot::Int,       "intValues",       "int",         kernel_arrays::INT_CAPACITY},
    {Slot::Bool,      "boolValues",      "bool",        kernel_arrays::BOOL_CAPACITY},
    {Slot::Vec2,      "vec2Values",      "gpu::Float2", kernel_arrays::VECTOR_CAPACITY},
    {Slot::Vec3,      "vec3Values",      "gpu::Float3", kernel_arrays::VECTOR_CAPACITY},
    {Slot::Color,     "colorValues",     "gpu::Float3", kernel_arrays::VECTOR_CAPACITY},
    {Slot::ColorRgba, "colorRgbaValues", "gpu::Float4", kernel_arrays::VECTOR_CAPACITY},
}};
// clang-format on

std::size_t indexOf(Slot array) {
    // This assumes row i of kArrays describes KernelSlot value i.
    return static_cast<std::size_t>(array);
}

}  // namespace

const KernelArrayInfo& kernelArrayInfo(KernelSlot array) {
    return kArrays[indexOf(array)];
}

int KernelSlotCounter::next(KernelSlot array) const {
    const int taken = _counts[indexOf(array)];
    // None has capacity 0, so its answer is always -1. With FLOAT_CAPACITY 64, the 65th float
    // parameter sees taken == 64 and gets -1.
    return taken < kernelArrayInfo(array).capacity ? taken : -1;
}

void KernelSlotCounter::take(KernelSlot array) {
    // Taking from a full array, or from None, changes nothing, so `count` never exceeds the
    // capacity.
    if (next(array) >= 0) {
        ++_counts[indexOf(array)];
    }
}

int KernelSlotCounter::count(KernelSlot array) const {
    return _counts[indexOf(array)];
}

std::vector<KernelParameterPlace> kernelParameterLayout(const XMLEffectDefinition& definition) {
    std::vector<KernelParameterPlace> places;
    KernelSlotCounter counter;
    for (const XMLEffectDefinition::ParameterDef& parameter : definition.getParameters()) {
        const KernelSlot array = parameterTypeInfo(parameter.type).kernelSlot;
        // The slot is read before `take`, so the first parameter of an array gets 0. A parameter
        // with no slot is still listed, with -1. Double and float share the Float array, and int
        // and choice share Int.
        const int slot = counter.next(array);
        counter.take(array);
        places.push_back({parameter.name, array, slot});
    }
    return places;
}
