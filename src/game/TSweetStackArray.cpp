/*
 * Keeps sweets in a vector whose order is the order of taking, with every index checked or clamped
 * before use.
 */
#include "game/TSweetStackArray.h"

#include <algorithm>

#include "game/TSweet.h"

int TSweetStackArray::GetIndexBySweetID(int id) const {
    for (size_t i = 0; i < sweets.size(); ++i) {
        if (sweets[i] && sweets[i]->sweetID == id)
            return static_cast<int>(i);
    }
    return -1;
}

TSweetStackArray::SweetPtr TSweetStackArray::GetSweetByIndex(int i) const {
    if (i < 0 || i >= GetCount())
        return nullptr;
    return sweets[static_cast<size_t>(i)];
}

TSweetStackArray::SweetPtr TSweetStackArray::RemoveSweetByIndex(int i) {
    // Also covers the empty list, where RemoveLastSweet asks for index -1.
    if (i < 0 || i >= GetCount())
        return nullptr;
    // Copied before the erase, so the sweet outlives its slot.
    SweetPtr sweet = sweets[static_cast<size_t>(i)];
    sweets.erase(sweets.begin() + i);
    return sweet;
}

int TSweetStackArray::AddSweet(const SweetPtr& sweet, int index) {
    const int at = std::clamp(index, 0, GetCount());
    sweets.insert(sweets.begin() + at, sweet);
    return 1;
}
