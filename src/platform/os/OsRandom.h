#pragma once
// The platform's random integers. Until seeded the sequence is the same in
// every run: the application seeds it from the clock at start-up, tests seed
// it with a fixed value.
#include <cstdint>

namespace os {

void SeedRandom(uint32_t seed);
// Seeds from the wall clock (nanoseconds, folded to 32 bits) so that runs
// differ; returns the seed, which SeedRandom repeats.
uint32_t SeedRandomFromClock();
// Uniform integer in [lo, hi], both ends included; the ends may come in either order.
int Rand(int lo, int hi);
// Uniform double in [0, 1).
double RandUnit();

} // namespace os
