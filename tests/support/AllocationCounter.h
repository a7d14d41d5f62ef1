#pragma once
// Heap allocations made by the program so far (every operator new and
// new[]), or -1 when they cannot be counted (sanitizer builds). Linking a
// program that calls it replaces the program's operator new.
long AllocationCount();
