#pragma once
// Static string functions shared across the program.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StringHelper {
public:
    // Index of the first element equal to `text` (compared ignoring case
    // unless caseSensitive is non-zero), -1 if none.
    static int GetArrayIndex(const std::string& text, const std::vector<std::string>& array,
                             int caseSensitive = 0);
    static int InArray(const std::string& text, const std::vector<std::string>& array, int caseSensitive = 0);
    // 0 when the array is empty or the index lies outside it (nothing changes), else 1.
    static int RemoveArrayIndex(int index, std::vector<std::string>& array);
    static int RemoveArrayEntry(const std::string& text, std::vector<std::string>& array,
                                int caseSensitive = 0);
    static int IsAlphaNum(int ch);
    static std::string RemoveNonAlphaNum(const std::string& text);
    static std::string IntArrayToString(const std::vector<int>& array, const std::string& separator);
    static std::string RemoveUmlauts(const std::string& text);

    // Simple upper and lower casing of ASCII letters only.
    static std::string ToUpperAscii(std::string text);
    static std::string ToLowerAscii(std::string text);
    // Simple lower-casing of every code point (see TLowerString).
    static std::string ToLowerUnicode(const std::string& text);
    // Simple upper-casing, the reverse of the same table.
    static std::string ToUpperUnicode(const std::string& text);

    // UTF-8 decoding that never fails: a byte that does not start a valid
    // sequence stands for itself (as Latin-1).
    static std::vector<uint32_t> DecodeUtf8(std::string_view text);
    // The code point at `pos` (pos < size), advancing pos past it.
    static uint32_t NextCodePoint(std::string_view text, size_t& pos);
    static void AppendUtf8(std::string& out, uint32_t codePoint);
    static size_t CountCharacters(std::string_view text);
    // One byte per character, characters above 255 cut to their low byte.
    static std::string ToLatin1Bytes(std::string_view text);

    // Numbers from text never throw or overflow: leading blanks are skipped,
    // reading stops at the first character that does not fit, no number gives
    // 0 and a value out of range is clamped.
    static int64_t ToLong(std::string_view text);
    static int ToInt(std::string_view text);
    static double ToDouble(std::string_view text);
};
