#pragma once

#include <array>
#include <string>
#include <vector>

#include "definition/ParameterTypes.h"

class XMLEffectDefinition;

// Where a kernel finds a parameter: the rule the kernel records are built by
// and the build's generated parameter header is written from. A parameter's
// slot is its rank, in definition order, among the parameters of its array
// that got a value; an array that is full takes no more.

// One array of the animated-parameter record.
struct KernelArrayInfo {
    KernelSlot array;
    // The record's field ("floatValues").
    const char* field;
    // The type a kernel reads one slot as ("float", "gpu::Float2").
    const char* kernelType;
    int capacity;
};

// The row of `array`; KernelSlot::None has capacity 0.
const KernelArrayInfo& kernelArrayInfo(KernelSlot array);

// Hands out slots in the order parameters get their values.
class KernelSlotCounter {
  public:
    // The slot the next parameter of `array` would take; -1 when the array is
    // full or `array` is None. Nothing is taken until `take`.
    int next(KernelSlot array) const;
    // Takes the slot `next` gave.
    void take(KernelSlot array);
    // The slots taken in `array`.
    int count(KernelSlot array) const;

  private:
    std::array<int, static_cast<std::size_t>(KernelSlot::ColorRgba) + 1> _counts{};
};

struct KernelParameterPlace {
    std::string name;
    KernelSlot array;
    // -1: the parameter reaches no kernel (no array, or its array is full).
    int slot;
};

// Where every parameter of `definition` lands when each gets a value, as it
// does at every render: one entry per parameter, in definition order.
std::vector<KernelParameterPlace> kernelParameterLayout(const XMLEffectDefinition& definition);
