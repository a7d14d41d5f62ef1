#pragma once
// The game module's own generator: a 32-bit MT19937 that seeds itself with the
// standard default seed 5489 on first use, so its sequence is the same in
// every run unless a seed is set. Play itself draws from the platform
// generator (os::Rand); receivers take their sway parity from this one.
#include <cstdint>

// A negative seed ends the program.
void SeedRand(int seed);
// The next output modulo `limit`; 0 for a limit of 0. A negative limit ends
// the program.
int RandMax(int limit);
// Uniform in [min, max], both ends included; the ends may come in either order.
int RandRange(int min, int max);
// The next raw 32-bit output.
uint32_t RandNext();
