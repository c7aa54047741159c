#pragma once
// Heap allocations made through operator new, counted by the replaced global operators in
// CountingAllocator.cpp (linked once into each bench executable), to check that steady
// frames make none. C allocations (SDL's own) are not counted.

#include <cstdint>

namespace duskmere::bench {

// Allocations since the process started.
std::uint64_t Allocations();
// While on, each counted allocation also prints a stack trace to stderr.
void SetAllocationTracing(bool bOn);

}  // namespace duskmere::bench
