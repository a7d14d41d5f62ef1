#pragma once
// The platform's random integers. Not seeded from anything by default, so a run
// repeats its sequence unless someone calls SeedRandom.
#include <cstdint>

namespace os {

void SeedRandom(uint32_t seed);
// Uniform integer in [lo, hi], both ends included; the ends may come in either order.
int Rand(int lo, int hi);
// Uniform double in [0, 1).
double RandUnit();

} // namespace os
