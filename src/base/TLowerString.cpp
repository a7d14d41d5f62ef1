/*
 * Lowers UTF-8 text one code point at a time into UTF-16 units, and orders, matches and searches
 * by those units. An object lowers its own text on first use and keeps the result, so even const
 * comparisons may write to it. CompareText and LowerInto avoid a temporary copy of the other text,
 * while equality, prefix and search build one.
 */
#include "base/TLowerString.h"

#include <algorithm>
#include <vector>

#include "base/StringHelper.h"
#include "core/LowerCaseTable.h"

namespace {
// The UTF-16 units of one code point; returns how many (1 or 2).
size_t ToUnits(uint32_t cp, char16_t units[2]) {
    if (cp < 0x10000) {
        units[0] = static_cast<char16_t>(cp);
        return 1;
    }
    // Above 0xFFFF a surrogate pair is needed: 0x1F600 leaves 0xF600, whose upper ten bits give
    // 0xD83D and lower ten bits 0xDE00.
    cp -= 0x10000;
    units[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    return 2;
}
} // namespace

std::shared_ptr<TLowerString> TLowerString::Create(const std::string& text) {
    return std::make_shared<TLowerString>(text);
}

uint32_t TLowerString::LowerCodePoint(uint32_t cp) {
    if (cp >= 'A' && cp <= 'Z')
        return cp + ('a' - 'A');
    // Outside this range code points come back unchanged, without a table search.
    if (cp < 0xC0 || cp > 0xFFFF)
        return cp;
    const TLowerCasePair* begin = kLowerCasePairs;
    const TLowerCasePair* end = kLowerCasePairs + kLowerCasePairCount;
    // The binary search needs the pairs in ascending order of `upper`; an entry added out of order
    // could make lookups miss.
    const TLowerCasePair* it =
        std::lower_bound(begin, end, cp, [](const TLowerCasePair& p, uint32_t v) { return p.upper < v; });
    if (it != end && it->upper == cp)
        return it->lower;
    return cp;
}

std::u16string TLowerString::LowerUnits(const std::string& text) {
    std::u16string out;
    // The byte count is enough for valid UTF-8: one to three bytes become one unit, four bytes
    // become two.
    out.reserve(text.size());
    for (uint32_t cp : StringHelper::DecodeUtf8(text)) {
        cp = LowerCodePoint(cp);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

const std::u16string& TLowerString::Lowered() const {
    // The flag, not an empty _data, marks the work as done, so an empty text is also lowered only
    // once. Whoever changes orig has to clear the flag, as DeSerializeTLowerStringFromString does.
    if (!_lowered) {
        _data = LowerUnits(orig);
        _lowered = true;
    }
    return _data;
}

int TLowerString::CompareUnits(std::u16string_view a, std::u16string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Units are compared, not code points, so a surrogate pair (from 0xD800) sorts before a
        // character such as 0xFF21.
        if (a[i] != b[i])
            return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::u16string_view TLowerString::LowerInto(std::string_view text, char16_t* buffer, size_t capacity,
                                            std::u16string& overflow) {
    size_t n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        char16_t units[2];
        const size_t count = ToUnits(LowerCodePoint(StringHelper::NextCodePoint(text, pos)), units);
        // The part already in the buffer is abandoned and the whole text is lowered again into
        // `overflow`. The returned view points into one of the two, so both must outlive it; no
        // terminator is written.
        if (n + count > capacity) {
            overflow = LowerUnits(std::string(text));
            return overflow;
        }
        for (size_t k = 0; k < count; ++k)
            buffer[n++] = units[k];
    }
    return std::u16string_view(buffer, n);
}

int TLowerString::Compare(const TLowerString& other) const {
    if (&other == this)
        return 0;
    return CompareUnits(Lowered(), other.Lowered());
}

int TLowerString::Compare(const std::string& other) const {
    return CompareText(other);
}

int TLowerString::CompareText(std::string_view other) const {
    return CompareUnitsWithText(Lowered(), other);
}

int TLowerString::CompareUnitsWithText(const std::u16string& lowered, std::string_view text) {
    // Lower the text code point by code point and compare its UTF-16 units as
    // they come, so a lookup needs no temporary copy.
    size_t i = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        char16_t units[2];
        const size_t count = ToUnits(LowerCodePoint(StringHelper::NextCodePoint(text, pos)), units);
        for (size_t k = 0; k < count; ++k, ++i) {
            // Example: lowered "ab" against "abcd" stops at c with i = 2, so textUnits starts at
            // 3, d makes it 4, and the result is -2.
            if (i >= lowered.size()) {
                // `lowered` is a proper prefix: the difference of the lengths.
                size_t textUnits = i + (count - k);
                while (pos < text.size())
                    textUnits += StringHelper::NextCodePoint(text, pos) >= 0x10000 ? 2 : 1;
                return static_cast<int>(lowered.size()) - static_cast<int>(textUnits);
            }
            if (lowered[i] != units[k])
                return static_cast<int>(lowered[i]) - static_cast<int>(units[k]);
        }
    }
    // The text ended without a difference, so i is its length in units: 0 means equal, a positive
    // result that the text is a proper prefix.
    return static_cast<int>(lowered.size()) - static_cast<int>(i);
}

int TLowerString::EqualsLower(const std::string& text) const {
    return Lowered() == LowerUnits(text) ? 1 : 0;
}

int TLowerString::StartsWithLower(const std::string& text) const {
    const std::u16string prefix = LowerUnits(text);
    const std::u16string& mine = Lowered();
    return (mine.size() >= prefix.size() && mine.compare(0, prefix.size(), prefix) == 0) ? 1 : 0;
}

int TLowerString::Find(const std::string& text, int start) const {
    if (start < 0)
        start = 0;
    const std::u16string needle = LowerUnits(text);
    // Tested before the length check, so an empty needle gives `start` even when that lies past
    // the end.
    if (needle.empty())
        return start;
    const std::u16string& mine = Lowered();
    if (static_cast<size_t>(start) > mine.size())
        return -1;
    const size_t pos = mine.find(needle, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int TLowerString::HasSplitFieldInSplitText(const std::string& fields, const std::string& text,
                                           const std::string& separator) {
    // An empty separator would be found at `start` every time and the split loop would never
    // advance, so the texts are compared whole.
    if (separator.empty())
        return (!fields.empty() && LowerUnits(fields) == LowerUnits(text)) ? 1 : 0;
    auto split = [&separator](const std::string& s) {
        std::vector<std::u16string> parts;
        size_t start = 0;
        for (;;) {
            const size_t end = s.find(separator, start);
            // The separator is searched in the text as written, so its case matters; only the
            // parts are lowered. "A||b" split at "|" gives "a" and "b".
            std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!part.empty())
                parts.push_back(LowerUnits(part));
            if (end == std::string::npos)
                break;
            start = end + separator.size();
        }
        return parts;
    };
    const auto mine = split(fields);
    const auto theirs = split(text);
    for (const auto& a : mine) {
        if (std::find(theirs.begin(), theirs.end(), a) != theirs.end())
            return 1;
    }
    return 0;
}

void TLowerString::DeSerializeTLowerStringFromString(const std::string& text) {
    orig = text;
    _lowered = false;
    _data.clear();
}
