#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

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

namespace {

// The breaking rules applied literally, one measurement per candidate: the
// result every faster breaking has to reproduce on ordinary text.
std::vector<std::string> BreakLiterally(const std::string& text, float w, int wrapLastLine,
                                        const TTextLayout::WidthFunction& width) {
    std::vector<std::string> lines;
    std::string rest = text;
    do {
        std::string candidate = rest;
        while (w > 0 && !candidate.empty() && TTextLayout::CharCount(candidate) > 1 && width(candidate) > w) {
            size_t breakAt = 0;
            if (wrapLastLine) {
                const size_t lastChar = TTextLayout::CutLastChars(candidate, 1);
                for (size_t j = 0; j < lastChar; ++j) {
                    if (candidate[j] == '-' || (candidate[j] == ' ' && (j == 0 || candidate[j - 1] != ' ')))
                        breakAt = j + 1;
                }
            }
            std::string cut = candidate.substr(0, breakAt);
            while (!cut.empty() && cut.back() == ' ')
                cut.pop_back();
            if (cut.empty()) {
                size_t keep = TTextLayout::CutLastChars(candidate, 2);
                if (keep == 0)
                    keep = TTextLayout::CutLastChars(candidate, TTextLayout::CharCount(candidate) - 1);
                cut = candidate.substr(0, keep);
            }
            candidate = cut;
        }
        lines.push_back(candidate);
        size_t consumed = candidate.size();
        if (consumed < rest.size() && consumed > 0) {
            while (consumed < rest.size() && rest[consumed] == ' ')
                ++consumed;
        }
        rest = rest.substr(consumed);
    } while (!rest.empty());
    return lines;
}

// Glyphs of uneven widths, as in a proportional font; two-byte letters and
// markup commands (drawn as nothing) mixed in.
float ProportionalWidth(const std::string& s) {
    float x = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '|') {
            const size_t close = s.find('|', i + 1);
            if (close == std::string::npos)
                break;
            i = close;
            continue;
        }
        if ((c & 0xC0) == 0x80)
            continue;
        x += c == ' ' ? 4.0f : c == 'i' || c == 'l' ? 3.0f : c == 'm' || c == 'w' ? 12.0f : c >= 0x80 ? 9.0f : 7.0f;
    }
    return x;
}

} // namespace

TEST(TTextLayout, BreaksOrdinaryTextAsTheRulesSay) {
    // Words, hyphens, runs of spaces, long unbreakable words, two-byte
    // letters and markup, at many widths, against the rules applied literally.
    const char* pieces[] = {"a", "mill", "wim", "-", "--", " ", "  ", " -", "\xC3\xA4\xC3\xB6", "|b|", "|/b|",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "well-known", "x"};
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int count = 1 + static_cast<int>(next() % 40);
        for (int i = 0; i < count; ++i)
            text += pieces[next() % (sizeof(pieces) / sizeof(pieces[0]))];
        // Boxes narrower than one glyph now and then: single characters, a
        // lone hyphen at a line's start.
        const float w = static_cast<float>(next() % 4 == 0 ? 1 + next() % 12 : 1 + next() % 200);
        const int wrap = static_cast<int>(next() & 1);
        const auto expected = BreakLiterally(text, w, wrap, ProportionalWidth);
        const auto lines = TTextLayout::TextToMultiLine(text, w, 0, 10.0f, wrap, ProportionalWidth, "...");
        EXPECT_EQ(Join(lines), Join(expected)) << "text \"" << text << "\" at width " << w;
    }
}

TEST(TTextLayout, LongTextsAreMeasuredInLinearWork) {
    // Measuring is what breaking costs: the characters measured must grow with
    // the text, not with its square. A word of 100 000 letters without a break
    // point, the same with spaces, and one whole line that fits.
    struct Case {
        const char* label;
        std::string text;
        float w;
    } cases[] = {
        {"one long word", std::string(100000, 'x'), 300},
        {"long word, narrow box", std::string(100000, 'x'), 15},
        {"many words", [] {
             std::string s;
             while (s.size() < 100000)
                 s += "word ";
             return s;
         }(), 300},
        {"hyphenated", [] {
             std::string s;
             while (s.size() < 100000)
                 s += "ab-";
             return s;
         }(), 300},
        {"fits on one line", std::string(100000, 'x'), 2e6f},
    };
    for (const auto& c : cases) {
        size_t measured = 0;
        const size_t budget = 64 * c.text.size();
        auto width = [&](const std::string& s) {
            measured += s.size();
            if (measured > budget)
                throw std::runtime_error("measured more than 64 characters per character of text");
            return Width(s);
        };
        std::vector<std::string> lines;
        ASSERT_NO_THROW(lines = TTextLayout::TextToMultiLine(c.text, c.w, 0, 10.0f, 1, width, "...")) << c.label;
        std::string joined;
        for (const auto& l : lines) {
            EXPECT_LE(Width(l), std::max(c.w, 10.0f)) << c.label;
            joined += l;
        }
        EXPECT_GE(joined.size() + lines.size(), c.text.size() / 2) << c.label;
    }
}
