#pragma once
// A string key that compares without regard to case and keeps the text as
// written. Lower-casing is the simple per-character mapping (ÄPFEL equals
// äpfel, Straße differs from STRASSE); comparisons run on UTF-16 code units.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TLowerString {
public:
    TLowerString() = default;
    explicit TLowerString(std::string text) : orig(std::move(text)) {}

    static std::shared_ptr<TLowerString> Create(const std::string& text);

    // Difference of the first differing lower-cased units, else of the lengths.
    // An empty text is an ordinary (smallest) key, equal only to another empty one.
    int Compare(const TLowerString& other) const;
    int Compare(const std::string& other) const;
    // The same ordering against plain text, without allocating.
    int CompareText(std::string_view other) const;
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
    static int CompareUnitsWithText(const std::u16string& lowered, std::string_view text);
    // Lowers `text` into `buffer` (capacity units) when it fits, else into
    // `overflow`; returns a view of the result. Lookups use it to lower a key
    // once without allocating.
    static std::u16string_view LowerInto(std::string_view text, char16_t* buffer, size_t capacity,
                                         std::u16string& overflow);
    static int CompareUnits(std::u16string_view a, std::u16string_view b);
    const std::u16string& LoweredUnits() const { return Lowered(); }

    std::string orig;

private:
    const std::u16string& Lowered() const;

    mutable std::u16string _data;
    mutable bool _lowered = false;
};

// Ordering for maps keyed by plain strings without case.
struct TLowerLess {
    using is_transparent = void;
    bool operator()(const TLowerString& a, const TLowerString& b) const { return a.Compare(b) < 0; }
    bool operator()(const TLowerString& a, std::string_view b) const { return a.CompareText(b) < 0; }
    bool operator()(std::string_view a, const TLowerString& b) const { return b.CompareText(a) > 0; }
    bool operator()(const TLowerString& a, std::u16string_view lowered) const {
        return TLowerString::CompareUnits(a.LoweredUnits(), lowered) < 0;
    }
    bool operator()(std::u16string_view lowered, const TLowerString& b) const {
        return TLowerString::CompareUnits(lowered, b.LoweredUnits()) < 0;
    }
};
