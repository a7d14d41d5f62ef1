/*
 * Turns the raw bytes of a file into UTF-8 and provides the string operations used on the result.
 * DecodeFileBytes chooses its path by the leading bytes: UTF-16 goes through DecodeUtf16, marked
 * UTF-8 is checked sequence by sequence, and the rest is widened byte by byte. DecodeUtf8At is the
 * validator shared by the marked path, LooksLikeUtf8 and LowerCase. They differ in what they do
 * when it returns 0: write a replacement character, answer false, or keep the byte.
 */
#include "localization/TLocalizationText.h"

#include "base/StringHelper.h"
#include "base/TLowerString.h"

#include <cstdint>

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`. Returns the number of bytes used, or 0
// when the bytes there do not form a valid, shortest-form sequence.
std::size_t DecodeUtf8At(std::string_view s, std::size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    char32_t minimum;
    // The lead byte's high bits give the length, its low bits the top of the code point. `minimum`
    // is the smallest value that needs that length. A stray continuation byte such as 0x80 matches
    // no case and is refused.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before the loop could read past it.
    if (pos + len > s.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values beyond Unicode and surrogates. C0 80, for example, decodes to
    // 0, which is below the two-byte minimum of 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

// Expects the byte-order mark to be removed already. A surrogate without its partner becomes one
// U+FFFD, and the unit after it is still decoded on its own.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t next = unitAt(i + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Each half of a pair carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600. The extra increment skips the low half just used.
                TLocalizationText::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        TLocalizationText::AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? REPLACEMENT : u);
    }
    // A dangling odd byte cannot be a character of its own.
    if (bytes.size() % 2 != 0) {
        TLocalizationText::AppendUtf8(out, REPLACEMENT);
    }
    return out;
}

// Keys are lowered exactly like the data container's keys, so a text key
// and a data key that look alike compare alike.
char32_t LowerCodePoint(char32_t cp) {
    return static_cast<char32_t>(TLowerString::LowerCodePoint(static_cast<std::uint32_t>(cp)));
}

} // namespace

void TLocalizationText::AppendUtf8(std::string& out, char32_t cp) {
    StringHelper::AppendUtf8(out, static_cast<uint32_t>(cp));
}

std::string TLocalizationText::DecodeFileBytes(std::string_view bytes) {
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if (b0 == 0xFE && b1 == 0xFF) {
            return DecodeUtf16(bytes.substr(2), true);
        }
        if (b0 == 0xFF && b1 == 0xFE) {
            return DecodeUtf16(bytes.substr(2), false);
        }
    }
    std::string out;
    out.reserve(bytes.size());
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        for (std::size_t pos = 3; pos < bytes.size();) {
            char32_t cp = 0;
            const std::size_t used = DecodeUtf8At(bytes, pos, cp);
            // Only one byte is skipped after a failure, so decoding picks up again at the next
            // valid sequence. A broken sequence can therefore leave several replacement
            // characters.
            if (used == 0) {
                AppendUtf8(out, REPLACEMENT);
                ++pos;
            } else {
                out.append(bytes.substr(pos, used));
                pos += used;
            }
        }
        return out;
    }
    // Latin-1 codes equal the first 256 Unicode code points, so the byte value is the code point:
    // E4 becomes C3 A4. The unsigned cast keeps bytes from 0x80 up from turning negative.
    for (const char c : bytes) {
        AppendUtf8(out, static_cast<unsigned char>(c));
    }
    return out;
}

bool TLocalizationText::HasByteOrderMark(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0xFF && at(1) == 0xFE))) {
        return true;
    }
    return bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF;
}

// Plain ASCII and empty input give false, because they contain nothing that tells UTF-8 from
// Latin-1.
bool TLocalizationText::LooksLikeUtf8(std::string_view bytes) {
    bool beyondAscii = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t cp = 0;
        const std::size_t used = DecodeUtf8At(bytes, pos, cp);
        if (used == 0) {
            return false;
        }
        beyondAscii = beyondAscii || used > 1;
        pos += used;
    }
    return beyondAscii;
}

std::string TLocalizationText::LowerCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t used = DecodeUtf8At(text, pos, cp);
        // Invalid bytes are copied as they are, so two different broken keys do not collapse into
        // the same replacement character.
        if (used == 0) {
            out.push_back(text[pos]);
            ++pos;
            continue;
        }
        if (used == 1) {
            out.push_back(static_cast<char>(LowerCodePoint(cp)));
        } else {
            AppendUtf8(out, LowerCodePoint(cp));
        }
        pos += used;
    }
    return out;
}

std::string_view TLocalizationText::Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Without the unsigned cast, bytes of multi-byte characters could count as negative where char
    // is signed and be trimmed away. The result is a view into the caller's text and must not
    // outlive it.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return text.substr(begin, end - begin);
}

void TLocalizationText::ReplaceAll(std::string& text, std::string_view find, std::string_view with) {
    if (find.empty() || text.size() < find.size()) {
        return;
    }
    std::size_t pos = text.find(find);
    if (pos == std::string::npos) {
        return;
    }
    // Building a separate string leaves `text` intact until the swap, so `find` and `with` may
    // point into it. Inserted text is not searched again: replacing "a" by "aa" in "aba" gives
    // "aabaa" and ends.
    std::string out;
    out.reserve(text.size());
    std::size_t last = 0;
    while (pos != std::string::npos) {
        out.append(text, last, pos - last);
        out.append(with);
        last = pos + find.size();
        pos = text.find(find, last);
    }
    out.append(text, last, std::string::npos);
    text.swap(out);
}

std::string TLocalizationText::Replaced(std::string text, std::string_view find, std::string_view with) {
    ReplaceAll(text, find, with);
    return text;
}

std::string TLocalizationText::WithCarriageReturns(std::string text) {
    // The search string is two characters, backslash and n; a real line feed in the text is left
    // alone.
    ReplaceAll(text, "\\n", "\r");
    return text;
}
