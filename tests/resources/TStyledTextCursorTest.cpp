/*
 * Checks the reader that splits a line of styled text into characters and commands written as
 * |name=value|. Dump drains a cursor until END and writes the tokens as one string, which the
 * cases compare. Colour values are parsed by a separate function, and the last test sends the
 * output of EscapeMarkup through the same cursor.
 */
#include <gtest/gtest.h>

#include <string>

#include "resources/TBitmapFont.h"
#include "resources/TStyledTextCursor.h"

namespace {

// Renders the token stream as text: characters as themselves (non-ASCII as
// U+XXXX), commands as <name=value>.
std::string Dump(const std::string& line) {
    TStyledTextCursor cur(line);
    std::string out;
    for (auto t = cur.Next(); t.kind != TStyledTextCursor::END; t = cur.Next()) {
        if (t.kind == TStyledTextCursor::CHAR) {
            // The code is a Unicode code point, not a byte, so values from 128 up do not fit a
            // plain char.
            if (t.code < 128) {
                out += static_cast<char>(t.code);
            } else {
                char buf[16];
                snprintf(buf, sizeof buf, "U+%04X", t.code);
                out += buf;
            }
        } else {
            out += "<" + std::string(t.name) + "=" + std::string(t.value) + ">";
        }
    }
    return out;
}

} // namespace

TEST(TStyledTextCursor, Tokens) {
    // A command splits at its first "=", so k=v=w has the value v=w, and an unclosed one swallows
    // the rest of the line. Broken UTF-8 gives one U+FFFD for each bad byte here.
    struct Case {
        std::string in, expected;
    } cases[] = {
        {"plain", "plain"},
        {"|color=100,0,0|old Granny|/color|", "<color=100,0,0>old Granny</color=>"},
        {"a|b|bold|/b|", "a<b=>bold</b=>"},
        {"pipe \\| here", "pipe | here"},
        {"back\\slash", "back\\slash"},
        {"trailing\\", "trailing\\"},
        {"open |color=1,2,3 never closed", "open "},
        {"||", "<=>"},
        {"x=|k=v=w|", "x=<k=v=w>"},
        {"\xE2\x80\xA6", "U+2026"},
        {"\xC3\xA4!", "U+00E4!"},
        {"\xFF", "U+FFFD"},
        {"\xE2\x80", "U+FFFDU+FFFD"},
        {"\xC0\xAF", "U+FFFDU+FFFD"},
        {"\xED\xA0\x80", "U+FFFDU+FFFDU+FFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dump(c.in), c.expected) << c.in;
}

TEST(TStyledTextCursor, ColorValues) {
    // The count stops at 4. Channels are clamped to 0..255, so 300 becomes 255 and -5 becomes 0,
    // and a missing alpha is 255.
    struct Case {
        std::string value;
        int count, r, g, b, a;
    } cases[] = {
        {"255,0,0,128", 4, 255, 0, 0, 128},
        {"100,0,0", 3, 100, 0, 0, 255},
        {" 10, 20 ,30", 3, 10, 20, 30, 255},
        {"300,-5,7", 3, 255, 0, 7, 255},
        {"1,2", 2, 1, 2, 0, 255},
        {"", 0, 0, 0, 0, 255},
        {"99999999999999999999,1,1", 3, 255, 1, 1, 255},
        {"1,2,3,4,5", 4, 1, 2, 3, 4},
    };
    for (const auto& c : cases) {
        int r, g, b, a;
        EXPECT_EQ(TStyledTextCursor::ParseColorValue(c.value, r, g, b, a), c.count) << c.value;
        if (c.count >= 3) {
            EXPECT_EQ(r, c.r) << c.value;
            EXPECT_EQ(g, c.g) << c.value;
            EXPECT_EQ(b, c.b) << c.value;
            EXPECT_EQ(a, c.a) << c.value;
        }
    }
}

TEST(TStyledTextCursor, EscapedOutsideTextCannotOpenCommands) {
    // Backslashes at the end are dropped, since the last one would otherwise escape the "|" that
    // opens the closing command.
    struct Case {
        std::string name, shown;
    } cases[] = {{"Ann", "Ann"},       {"a|b=1|c", "a|b=1|c"}, {"|color=0,0,0|", "|color=0,0,0|"},
                 {"trail\\", "trail"}, {"x\\|y", "x\\|y"},     {"\\\\", ""}};
    for (const auto& c : cases) {
        const std::string line = "|color=100,0,0|" + TBitmapFont::EscapeMarkup(c.name) + "|/color|";
        EXPECT_EQ(Dump(line), "<color=100,0,0>" + c.shown + "</color=>") << c.name;
    }
}
