#pragma once

#include <functional>
#include <string>
#include <vector>

// Line breaking of the bitmap fonts, independent of any font: the caller
// supplies how wide a text is and which ellipsis to use.
class TTextLayout {
public:
    using WidthFunction = std::function<float(const std::string&)>;

    // Wraps `text` to the width `w` (no wrapping when w <= 0) and cuts it to
    // the height `h` (no limit when h <= 0), `lineHeight` per line. Break
    // points are after the first space of a run of spaces and after "-"; the
    // spaces at a wrap are dropped, so no wrapped line starts with one. A
    // word without a break point is cut two characters at a time, but every
    // line keeps at least one character so the text always advances. When
    // the height runs out inside a paragraph, the last line ends in the
    // ellipsis; paragraphs below the height are left out unmarked.
    static std::vector<std::string> TextToMultiLine(const std::string& text, float w, float h,
                                                    float lineHeight, int wrapLastLine,
                                                    const WidthFunction& width, const std::string& ellipsis);

    // Byte offset of the start of the last `count` characters of `s`
    // (UTF-8), 0 when it has fewer.
    static size_t CutLastChars(const std::string& s, int count);
    static int CharCount(const std::string& s);
};
