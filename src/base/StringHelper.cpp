/*
 * Searches string arrays, filters and recases text, and parses numbers. The lookups by text share
 * GetArrayIndex, so they agree on what counts as equal. Most of the Unicode work is handed to
 * CoreText, while ToLowerUnicode decodes, maps each code point through TLowerString and encodes
 * again. ToInt narrows the result of ToLong, so text is clamped to 64 bits first and to 32 bits
 * after. No state is kept between calls.
 */
#include "base/StringHelper.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/TLowerString.h"
#include "core/CoreText.h"

namespace {

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // Both texts are lowered anew for each comparison, so a search ignoring case converts twice
    // per element visited.
    return TLowerString::LowerUnits(a) == TLowerString::LowerUnits(b);
}

} // namespace

int StringHelper::GetArrayIndex(const std::string& text, const std::vector<std::string>& array,
                                int caseSensitive) {
    for (size_t i = 0; i < array.size(); ++i) {
        if (caseSensitive ? array[i] == text : EqualsIgnoreCase(array[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

int StringHelper::InArray(const std::string& text, const std::vector<std::string>& array, int caseSensitive) {
    return GetArrayIndex(text, array, caseSensitive) >= 0 ? 1 : 0;
}

int StringHelper::RemoveArrayIndex(int index, std::vector<std::string>& array) {
    if (array.empty() || index < 0 || static_cast<size_t>(index) >= array.size())
        return 0;
    array.erase(array.begin() + index);
    return 1;
}

int StringHelper::RemoveArrayEntry(const std::string& text, std::vector<std::string>& array,
                                   int caseSensitive) {
    const int index = GetArrayIndex(text, array, caseSensitive);
    if (index < 0)
        return 0;
    // Just the first match goes; later duplicates stay in the array.
    return RemoveArrayIndex(index, array);
}

int StringHelper::IsAlphaNum(int ch) {
    // Fixed ASCII ranges keep the answer independent of the locale.
    return ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) ? 1 : 0;
}

std::string StringHelper::RemoveNonAlphaNum(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // The test is made byte by byte. Each byte of a UTF-8 character outside ASCII is above
        // 127, so such a character disappears whole.
        if (IsAlphaNum(c))
            out.push_back(static_cast<char>(c));
    }
    return out;
}

std::string StringHelper::IntArrayToString(const std::vector<int>& array, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < array.size(); ++i) {
        // The separator goes between elements only, so an empty array gives an empty text and a
        // single element stands alone.
        if (i > 0)
            out += separator;
        out += std::to_string(array[i]);
    }
    return out;
}

std::string StringHelper::RemoveUmlauts(const std::string& text) {
    return CoreText::RemoveUmlauts(text);
}

std::string StringHelper::ToUpperAscii(std::string text) {
    for (char& c : text) {
        // Bytes above 127 are left as they are, so multi-byte UTF-8 sequences survive.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string StringHelper::ToLowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string StringHelper::ToLowerUnicode(const std::string& text) {
    std::string out;
    // This is a first estimate; the text still grows if a lower-case form needs more bytes.
    out.reserve(text.size());
    for (uint32_t cp : DecodeUtf8(text))
        AppendUtf8(out, TLowerString::LowerCodePoint(cp));
    return out;
}

std::string StringHelper::ToUpperUnicode(const std::string& text) {
    return CoreText::ToUpperUnicode(text);
}

uint32_t StringHelper::NextCodePoint(std::string_view text, size_t& pos) {
    return CoreText::NextCodePoint(text, pos);
}

std::vector<uint32_t> StringHelper::DecodeUtf8(std::string_view text) {
    return CoreText::DecodeUtf8(text);
}

void StringHelper::AppendUtf8(std::string& out, uint32_t codePoint) {
    CoreText::AppendUtf8(out, codePoint);
}

size_t StringHelper::CountCharacters(std::string_view text) {
    return CoreText::CountCharacters(text);
}

std::string StringHelper::ToLatin1Bytes(std::string_view text) {
    return CoreText::ToLatin1Bytes(text);
}

int64_t StringHelper::ToLong(std::string_view text) {
    // strtoll reads up to a terminating zero, which a string_view does not promise, hence the
    // copy.
    const std::string s(text);
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look out of range.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // The end pointer stays at the start when no digits were read: "abc" gives 0 here, while
    // "12abc" goes on with 12.
    if (end == s.c_str())
        return 0;
    if (errno == ERANGE)
        return v < 0 ? INT64_MIN : INT64_MAX;
    return static_cast<int64_t>(v);
}

int StringHelper::ToInt(std::string_view text) {
    const int64_t v = ToLong(text);
    // "3000000000" fits 64 bits, so it arrives whole and is cut to 2147483647 here instead of
    // wrapping in the cast.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

double StringHelper::ToDouble(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str())
        return 0.0;
    // strtod accepts "nan" as a number. It becomes 0, since NaN compares unequal even to itself
    // and would upset callers' comparisons.
    if (std::isnan(v))
        return 0.0;
    return v;
}
