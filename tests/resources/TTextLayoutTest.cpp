/*
 * Checks how text is broken into lines for a box of width w and height h, where 0 sets no limit.
 * The measuring function is passed in, and Width counts 10 units for each character, so results
 * can be worked out by hand. Join puts the lines into one string with slashes between them.
 */
#include <gtest/gtest.h>

#include "resources/TTextLayout.h"

namespace {

// Every character is 10 units wide; the ellipsis character too.
float Width(const std::string& s) {
    // Characters are counted, not bytes, so the three-byte ellipsis is 10 wide.
    return 10.0f * static_cast<float>(TTextLayout::CharCount(s));
}

const std::string ELLIPSIS = "\xE2\x80\xA6";

std::string Join(const std::vector<std::string>& lines) {
    std::string r;
    // The slash stands before each line but the first, so two in a row show an empty line.
    for (size_t i = 0; i < lines.size(); ++i)
        r += (i ? "/" : "") + lines[i];
    return r;
}

} // namespace

TEST(TTextLayout, TextToMultiLine) {
    // A width of 60 holds six characters, so "hello world" breaks at the space. A line is 10 high,
    // so a height of 25 leaves room for two lines, and text cut off within a paragraph is marked
    // by the ellipsis.
    struct Case {
        const char* label;
        std::string text;
        float w, h;
        int wrapLastLine;
        std::string expected;
    } cases[] = {
        {"no limits", "hello world", 0, 0, 1, "hello world"},
        {"fits", "hello world", 110, 0, 1, "hello world"},
        {"wrap at space", "hello world", 60, 0, 1, "hello/world"},
        {"run of spaces breaks once", "aa   bb", 40, 0, 1, "aa/bb"},
        {"wrap after hyphen", "well-known", 60, 0, 1, "well-/known"},
        {"paragraphs", "ab\ncd\r\nef", 100, 0, 1, "ab/cd//ef"},
        {"long word cut two at a time", "abcdefg", 30, 0, 1, "abc/de/fg"},
        {"last paragraph without word wrap", "ab cdefg", 50, 0, 0, "ab c/defg"},
        {"height cuts with ellipsis", "one two three four", 50, 25, 1, "one/two" + ELLIPSIS},
        {"ellipsis appended when it fits", "one two three", 100, 10, 1, "one two" + ELLIPSIS},
        {"single char wider than w", "abc", 5, 0, 1, "a/b/c"},
        {"empty text", "", 50, 0, 1, ""},
        // Whole paragraphs below the height are left out without a mark.
        {"paragraphs beyond the height", "one\ntwo\nthree", 100, 25, 1, "one/two"},
        {"only empty paragraphs beyond", "one\ntwo\n\n", 100, 25, 1, "one/two"},
        {"cut paragraph marks once", "one two three\nfour", 50, 10, 1, "one" + ELLIPSIS},
        {"height of two and a half lines", "one two three four five", 100, 25, 1,
         "one two/three f" + ELLIPSIS},
        // Spaces at a wrap start neither line.
        {"no wrapped line starts with a space", "ab  cd   ef", 40, 0, 1, "ab/cd/ef"},
        {"line ending in spaces that fit", "ab    ", 100, 0, 1, "ab    "},
    };
    for (const auto& c : cases) {
        auto lines = TTextLayout::TextToMultiLine(c.text, c.w, c.h, 10.0f, c.wrapLastLine, Width, ELLIPSIS);
        EXPECT_EQ(Join(lines), c.expected) << c.label;
    }
}

TEST(TTextLayout, NarrowWidthWithoutHeightLimitTerminates) {
    // Every character is wider than the box and there is no height limit: each
    // line still takes one character.
    std::string text(200, 'x');
    // A width of 1 is less than one character's 10, and the line height is 0 too, so progress
    // depends on taking at least one character per line.
    auto lines = TTextLayout::TextToMultiLine(text, 1, 0, 0.0f, 1, Width, "...");
    EXPECT_EQ(lines.size(), 200u);
}

TEST(TTextLayout, MultibyteCharactersAreNeverSplit) {
    // Five characters of two bytes each. A width of 30 holds three of them, which is six bytes; a
    // cut after three bytes would split the second one.
    std::string text = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6";
    auto lines = TTextLayout::TextToMultiLine(text, 30, 0, 10.0f, 1, Width, "...");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\xC3\xA4\xC3\xB6\xC3\xBC");
    EXPECT_EQ(lines[1], "\xC3\xA4\xC3\xB6");
}
