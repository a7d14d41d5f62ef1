#pragma once
// The ordered sweets of a stack; index 0 is the first (the next to be taken).
#include <memory>
#include <vector>

class TSweet;

class TSweetStackArray {
public:
    using SweetPtr = std::shared_ptr<TSweet>;

    void Reset() { sweets.clear(); }
    int GetCount() const { return static_cast<int>(sweets.size()); }
    // First non-null sweet of that kind, or -1.
    int GetIndexBySweetID(int id) const;
    int HasSweetBySweetID(int id) const { return GetIndexBySweetID(id) >= 0 ? 1 : 0; }
    SweetPtr GetSweetByIndex(int i) const;
    SweetPtr GetFirstSweet() const { return GetSweetByIndex(0); }
    SweetPtr GetLastSweet() const { return GetSweetByIndex(GetCount() - 1); }
    // Null when out of range; the rest keep their order.
    SweetPtr RemoveSweetByIndex(int i);
    SweetPtr RemoveFirstSweet() { return RemoveSweetByIndex(0); }
    SweetPtr RemoveLastSweet() { return RemoveSweetByIndex(GetCount() - 1); }
    // Inserts before `index`: 0 or less at the front, the count or more at the end.
    int AddSweet(const SweetPtr& sweet, int index);
    int AddSweetLast(const SweetPtr& sweet) { return AddSweet(sweet, GetCount()); }
    int AddSweetFirst(const SweetPtr& sweet) { return AddSweet(sweet, -1); }

    std::vector<SweetPtr> sweets;
};
