#pragma once
// Heap allocations made by the program so far (operator new and new[]), or
// -1 when they cannot be counted (sanitizer builds).
long AllocationCount();
