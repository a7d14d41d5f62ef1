#pragma once
// The text helpers the logger needs, below everything else that handles
// text: UTF-8 decoding and encoding, simple upper-casing from the Unicode
// case table, and the plain-letter forms the console shows. StringHelper
// offers the same functions to the layers above.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CoreText {
public:
    // UTF-8 decoding that never fails: a byte that does not start a valid
    // sequence stands for itself (as Latin-1).
    static std::vector<uint32_t> DecodeUtf8(std::string_view text);
    // The code point at `pos` (pos < size), advancing pos past it.
    static uint32_t NextCodePoint(std::string_view text, size_t& pos);
    static void AppendUtf8(std::string& out, uint32_t codePoint);
    static size_t CountCharacters(std::string_view text);
    // One byte per character, characters above 255 cut to their low byte.
    static std::string ToLatin1Bytes(std::string_view text);
    // Simple upper-casing, the reverse of the lower-case table.
    static std::string ToUpperUnicode(const std::string& text);
    // Umlauts, accented vowels and typographic quotes in their plain forms.
    static std::string RemoveUmlauts(const std::string& text);
};
