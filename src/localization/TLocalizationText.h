#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text handling shared by the language reader and the lookups: turning the raw
// bytes of a language file into UTF-8, lower-casing keys, trimming and
// replacing. Everything here works on UTF-8 strings and never fails; bytes that
// are not valid UTF-8 are carried through unchanged by the key functions.
class TLocalizationText {
public:
    // Decodes the bytes of a text file. A UTF-16 byte-order mark (FE FF big
    // endian, FF FE little endian) or the UTF-8 one (EF BB BF) selects that
    // encoding and is dropped; without one, every byte is one character
    // (Latin-1). Broken sequences become U+FFFD.
    static std::string DecodeFileBytes(std::string_view bytes);

    // Whether the bytes start with one of the byte-order marks DecodeFileBytes knows.
    static bool HasByteOrderMark(std::string_view bytes);
    // Whether the bytes hold characters beyond ASCII and are valid UTF-8
    // throughout: such a file without a mark was most likely meant as UTF-8.
    static bool LooksLikeUtf8(std::string_view bytes);

    // Lower-cases ASCII A-Z and the characters from U+00C0 to U+FFFF by their
    // simple lower-case mapping; all other characters stay as they are.
    static std::string LowerCase(std::string_view text);

    // Removes the characters up to code 32 from both ends.
    static std::string_view Trim(std::string_view text);

    // Replaces every occurrence of `find` (left to right, not overlapping);
    // an empty `find` changes nothing.
    static void ReplaceAll(std::string& text, std::string_view find, std::string_view with);
    static std::string Replaced(std::string text, std::string_view find, std::string_view with);

    // A backslash followed by the letter n becomes a carriage return: the form
    // in which every looked-up text is handed out.
    static std::string WithCarriageReturns(std::string text);

    static void AppendUtf8(std::string& out, char32_t codePoint);
};
