/*
 * Converts between UTF-8 bytes and code points and builds text transformations on top of that.
 * NextCodePoint decodes and validates, DecodeUtf8 repeats it over a whole text, and AppendUtf8 is
 * the way back; counting, Latin-1 output and upper-casing use the decoded values. RemoveUmlauts
 * works on the bytes directly, with a fixed replacement list.
 */
#include "core/CoreText.h"

#include <algorithm>
#include <vector>

#include "core/LowerCaseTable.h"

namespace {

struct TReplacement {
    const char* from;
    const char* to;
};

// The order matters only where one replacement could create another's input,
// which none of these do; it is kept as documented.
constexpr TReplacement kUmlauts[] = {
    {"ü", "ue"}, {"Ü", "Ue"}, {"ö", "oe"}, {"Ö", "Oe"}, {"ä", "ae"}, {"Ä", "Ae"}, {"ß", "ss"}, {"„", "\""},
    {"“", "\""}, {"”", "\""}, {"«", "\""}, {"»", "\""}, {"é", "e"},  {"è", "e"},  {"ê", "e"},  {"É", "E"},
    {"È", "E"},  {"Ê", "E"},  {"á", "a"},  {"à", "a"},  {"â", "a"},  {"Á", "A"},  {"À", "A"},  {"Â", "A"},
    {"ó", "o"},  {"ò", "o"},  {"ô", "o"},  {"Ó", "O"},  {"Ò", "O"},  {"Ô", "O"},  {"ú", "u"},  {"ù", "u"},
    {"û", "u"},  {"Ú", "U"},  {"Ù", "U"},  {"Û", "U"},
};

// from must not be empty, because find would then match at pos again and again without reaching an
// end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

} // namespace

// Makes one pass over the text per table entry; "Grüße" becomes "Gruesse". Comparing bytes is
// enough because a valid UTF-8 sequence cannot match in the middle of another character.
std::string CoreText::RemoveUmlauts(const std::string& text) {
    std::string out = text;
    for (const auto& r : kUmlauts)
        ReplaceAll(out, r.from, r.to);
    return out;
}

std::string CoreText::ToUpperUnicode(const std::string& text) {
    // lower -> upper, sorted by the lower-case code point; where several upper
    // forms share a lower one (I and U+0130 both give i) the first wins.
    static const std::vector<TLowerCasePair> reverse = [] {
        std::vector<TLowerCasePair> r;
        r.reserve(static_cast<size_t>(kLowerCasePairCount));
        for (int i = 0; i < kLowerCasePairCount; ++i) {
            // The pairs go in swapped: in this list the field upper holds the lower-case code
            // point and lower the upper-case one, which is why the sort and the search below
            // compare upper.
            if (kLowerCasePairs[i].upper != 0x130)
                r.push_back({kLowerCasePairs[i].lower, kLowerCasePairs[i].upper});
        }
        // Has to be stable so that pairs with equal keys keep their table order and lower_bound
        // finds the first.
        std::stable_sort(r.begin(), r.end(),
                         [](const TLowerCasePair& a, const TLowerCasePair& b) { return a.upper < b.upper; });
        return r;
    }();
    std::string out;
    out.reserve(text.size());
    for (uint32_t cp : DecodeUtf8(text)) {
        if (cp >= 'a' && cp <= 'z') {
            cp -= 'a' - 'A';
        } else if (cp >= 0xE0 && cp <= 0xFFFF) {
            // lower_bound gives the first entry not below cp, so equality still has to be checked;
            // a character without an entry stays as it is.
            auto it = std::lower_bound(reverse.begin(), reverse.end(), cp,
                                       [](const TLowerCasePair& p, uint32_t v) { return p.upper < v; });
            if (it != reverse.end() && it->upper == cp)
                cp = it->lower;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

uint32_t CoreText::NextCodePoint(std::string_view text, size_t& pos) {
    const size_t n = text.size();
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    }
    // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the text is
    // refused before anything beyond it is read.
    bool ok = len > 0 && pos + static_cast<size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[pos + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80)
            ok = false;
        // Each continuation byte adds six bits: C3 BC starts with 3 and gives 3 * 64 + 0x3C =
        // 0xFC, the letter ü.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects forms longer than needed (C0 80 would give 0, below the min of 0x80), values past
    // the Unicode range and surrogates.
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
        ok = false;
    if (!ok) {
        // Consumes one byte only, so the bytes after it get their own chance to start a valid
        // sequence.
        ++pos;
        return b0;
    }
    pos += static_cast<size_t>(len);
    return cp;
}

std::vector<uint32_t> CoreText::DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size())
        out.push_back(NextCodePoint(text, pos));
    return out;
}

void CoreText::AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // Undoes the decoder's shifts: 0xFC becomes C3 and BC.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

size_t CoreText::CountCharacters(std::string_view text) {
    return DecodeUtf8(text).size();
}

std::string CoreText::ToLatin1Bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (uint32_t cp : DecodeUtf8(text))
        out.push_back(static_cast<char>(cp & 0xFF));
    return out;
}
