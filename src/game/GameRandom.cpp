#include "game/GameRandom.h"

#include <random>
#include <string>

#include "platform/os/OsProcess.h"

namespace {

// std::mt19937 is MT19937 exactly, and default-constructs with 5489.
std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}

[[noreturn]] void Refuse(const char* what, int value) {
    os::FatalError(std::string(what) + "\"" + std::to_string(value) + "\". not allowed.");
}

} // namespace

void SeedRand(int seed) {
    if (seed < 0)
        Refuse("SeedRand got passed a negative seed ", seed);
    Generator().seed(static_cast<uint32_t>(seed));
}

uint32_t RandNext() {
    return static_cast<uint32_t>(Generator()());
}

int RandMax(int limit) {
    if (limit < 0)
        Refuse("RandMax got passed a negative limit ", limit);
    // A limit of 0 has no value below it; 0 keeps callers going instead of a
    // division by zero.
    if (limit == 0)
        return 0;
    return static_cast<int>(RandNext() % static_cast<uint32_t>(limit));
}

int RandRange(int min, int max) {
    if (max < min)
        std::swap(min, max);
    // The width of the range, computed in 64 bits: max - min + 1 of the full
    // int range does not fit in an int. At most 2^32, which the modulo takes
    // as "every output".
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1u;
    const uint64_t draw = static_cast<uint64_t>(RandNext()) % span;
    // Both the negative and the non-negative case reduce to min + draw in [0, span).
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw));
}
