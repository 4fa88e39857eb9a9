#pragma once

#include <cstdint>

// Heap allocations through operator new in this process since it started:
// the benchmark replaces the global allocation functions to count them.
std::uint64_t heapAllocations();
