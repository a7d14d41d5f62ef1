#pragma once
// A string key that compares without regard to case and keeps the text as
// written. Lower-casing is the simple per-character mapping (ÄPFEL equals
// äpfel, Straße differs from STRASSE); comparisons run on UTF-16 code units.
#include <cstdint>
#include <memory>
#include <string>

class TLowerString {
public:
    TLowerString() = default;
    explicit TLowerString(std::string text) : orig(std::move(text)) {}

    static std::shared_ptr<TLowerString> Create(const std::string& text);

    // Difference of the first differing lower-cased units, else of the lengths.
    // An empty text is an ordinary (smallest) key, equal only to another empty one.
    int Compare(const TLowerString& other) const;
    int Compare(const std::string& other) const;
    int EqualsLower(const std::string& text) const;
    int StartsWithLower(const std::string& text) const;
    // Position (in code units) of `text` in the lower-cased text at or after
    // `start`; -1 if absent; an empty `text` gives `start`.
    int Find(const std::string& text, int start = 0) const;

    const std::string& ToString() const { return orig; }
    const std::string& SerializeTLowerStringToString() const { return orig; }
    void DeSerializeTLowerStringFromString(const std::string& text);

    bool operator<(const TLowerString& other) const { return Compare(other) < 0; }
    bool operator==(const TLowerString& other) const { return Compare(other) == 0; }

    // 1 when a field of `fields` equals, ignoring case, a field of `text`,
    // both split at `separator`. Empty fields match nothing.
    static int HasSplitFieldInSplitText(const std::string& fields, const std::string& text,
                                        const std::string& separator = "|");

    static uint32_t LowerCodePoint(uint32_t cp);
    static std::u16string LowerUnits(const std::string& text);

    std::string orig;

private:
    const std::u16string& Lowered() const;
    static int CompareUnits(const std::u16string& a, const std::u16string& b);

    mutable std::u16string _data;
    mutable bool _lowered = false;
};

// Ordering for maps keyed by plain strings without case.
struct TLowerLess {
    using is_transparent = void;
    bool operator()(const TLowerString& a, const TLowerString& b) const { return a.Compare(b) < 0; }
};
