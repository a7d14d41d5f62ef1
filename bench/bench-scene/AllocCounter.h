#pragma once
// Counts every operator new of the process, so the benchmark can report
// allocations per frame.
#include <cstdint>

uint64_t AllocationCount();
