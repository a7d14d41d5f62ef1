/*
 * Feeds exact byte strings to the static helpers of TLocalizationText and compares the results as
 * UTF-8 bytes. DecodeFileBytes picks an encoding from the leading mark, while the other checks
 * cover mark and UTF-8 detection, lower-casing, trimming and replacing. Non-ASCII characters are
 * written as hex escapes, so the expected bytes do not depend on how the source is saved.
 */
#include "localization/TLocalizationText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
    const char* name;
    // A std::string with an explicit length where the data holds zero bytes, since a plain literal
    // would end at the first one.
    std::string bytes;
    std::string utf8;
};

TEST(TLocalizationText, DecodesByByteOrderMark) {
    // The bytes 3D D8 00 DE are the little endian units D83D and DE00, which combine to U+1F600,
    // in UTF-8 F0 9F 98 80. Damaged input costs only the bad part: in a C3 b the C3 becomes EF BF
    // BD and the b survives. Literals are split after some escapes because a following a or b
    // would be read as another hex digit.
    const DecodeCase cases[] = {
        {"no mark: every byte one character", std::string("a\xE4\xFC", 3), "a\xC3\xA4\xC3\xBC"},
        {"no mark: UTF-8 bytes are read one by one", "\xC3\xA4", "\xC3\x83\xC2\xA4"},
        {"UTF-8 mark dropped", "\xEF\xBB\xBFk=\xC3\xA4", "k=\xC3\xA4"},
        {"UTF-8 mark, broken sequence replaced",
         "\xEF\xBB\xBF"
         "a\xC3"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"UTF-8 mark, overlong form replaced", "\xEF\xBB\xBF\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"UTF-16 little endian",
         std::string("\xFF\xFE"
                     "a\0\xE4\0",
                     6),
         "a\xC3\xA4"},
        {"UTF-16 big endian", std::string("\xFE\xFF\0a\0\xE4", 6), "a\xC3\xA4"},
        {"UTF-16 surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {"UTF-16 lone surrogate replaced",
         std::string("\xFF\xFE\x3D\xD8"
                     "a\0",
                     6),
         "\xEF\xBF\xBD"
         "a"},
        {"UTF-16 odd trailing byte replaced",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         "a\xEF\xBF\xBD"},
        {"UTF-16 mark alone", "\xFF\xFE", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLocalizationText::DecodeFileBytes(c.bytes), c.utf8) << c.name;
    }
}

TEST(TLocalizationText, RecognisesMarksAndUnmarkedUtf8) {
    const struct {
        std::string bytes;
        bool mark;
        // Plain ASCII expects false although it is valid UTF-8: at least one multi-byte sequence
        // is needed, and a single bad byte spoils the whole text.
        bool utf8;
    } cases[] = {
        {"\xEF\xBB\xBFk = v", true, true}, // the mark itself is valid UTF-8
        {"\xFF\xFEk\0", true, false},
        {"\xFE\xFF\0k", true, false},
        {"k = S\xC3\xBC\xC3\x9F", false, true},
        {"k = plain ASCII", false, false},
        {"k = \xFC", false, false}, // Latin-1: not valid UTF-8
        {"k = \xC3\xBC and \xFC", false, false},
        {"\xEF\xBB", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLocalizationText::HasByteOrderMark(c.bytes), c.mark) << c.bytes;
        EXPECT_EQ(TLocalizationText::LooksLikeUtf8(c.bytes), c.utf8) << c.bytes;
    }
}

TEST(TLocalizationText, LowerCasesAsKeysCompare) {
    // The result may be shorter than the input: C4 B0 takes two bytes, its lower case i only one.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Menu::QUIT", "menu::quit"},
        {"\xC3\x84PFEL", "\xC3\xA4pfel"}, // ÄPFEL -> äpfel
        {"STRA\xC3\x9F"
         "E",
         "stra\xC3\x9F"
         "e"},                                    // ß has no simple upper/lower pair change
        {"\xC4\xB0", "i"},                        // İ -> i
        {"\xCE\xA3\xCE\x9F", "\xCF\x83\xCE\xBF"}, // ΣΟ -> σο
        {"\xD0\x94\xD0\x90", "\xD0\xB4\xD0\xB0"}, // ДА -> да
        {"\xC3\x97", "\xC3\x97"},                 // the multiplication sign stays
        {"bad\xFF"
         "BYTE",
         "bad\xFF"
         "byte"}, // invalid bytes pass through
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLocalizationText::LowerCase(c.in), c.out) << c.in;
    }
}

TEST(TLocalizationText, TrimsControlCharactersAndBlanks) {
    // An array, so that sizeof counts past the embedded zero; the 1 taken off is the literal's own
    // terminator.
    const char raw[] = " \t\r\x01 key \0\r";
    EXPECT_EQ(TLocalizationText::Trim(std::string(raw, sizeof raw - 1)), "key");
    EXPECT_EQ(TLocalizationText::Trim("   "), "");
    EXPECT_EQ(TLocalizationText::Trim("a b"), "a b");
    // Characters above code 32 (including non-ASCII ones) are kept.
    EXPECT_EQ(TLocalizationText::Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");
}

TEST(TLocalizationText, ReplaceAllIsLeftToRightAndIgnoresEmptyFind) {
    // The search resumes behind the inserted text: in aaa the first aa becomes b and the last a
    // stays, giving ba. That is also why c can become cc without looping.
    const struct {
        const char* text;
        const char* find;
        const char* with;
        const char* result;
    } cases[] = {
        {"aaa", "aa", "b", "ba"}, {"%1 and %1", "%1", "x", "x and x"},
        {"abc", "", "zz", "abc"}, {"abc", "c", "cc", "abcc"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLocalizationText::Replaced(c.text, c.find, c.with), c.result) << c.text << " / " << c.find;
    }
}

} // namespace
