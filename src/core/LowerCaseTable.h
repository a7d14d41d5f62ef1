/*
 * Declares the 16-bit case pairs that CoreText::ToUpperUnicode inverts for its lookup.
 */
#pragma once
#include <cstdint>

struct TLowerCasePair {
    uint16_t upper;
    uint16_t lower;
};

extern const TLowerCasePair kLowerCasePairs[];
extern const int kLowerCasePairCount;
