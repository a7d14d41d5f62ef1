/*
 * Draws all random numbers from one process-wide Mersenne Twister, so every call of Rand or
 * RandUnit moves the same sequence on and reseeding affects both.
 */
#include "platform/os/OsRandom.h"

#include <chrono>
#include <random>

namespace os {

namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(0x1234abcdu);
    return engine;
}
} // namespace

void SeedRandom(uint32_t seed) {
    Engine().seed(seed);
}

uint32_t SeedRandomFromClock() {
    const auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Mixes the high half into the low one: ticks of 0x0000000100000002 give 2 ^ 1 = 3.
    const auto seed = static_cast<uint32_t>(ticks ^ (ticks >> 32));
    SeedRandom(seed);
    return seed;
}

int Rand(int lo, int hi) {
    if (lo > hi)
        std::swap(lo, hi);
    std::uniform_int_distribution<int64_t> dist(lo, hi);
    return static_cast<int>(dist(Engine()));
}

double RandUnit() {
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    return dist(Engine());
}

} // namespace os
