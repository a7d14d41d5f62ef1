#pragma once
// Heap allocations made by the program so far (operator new and new[]).
long AllocationCount();
