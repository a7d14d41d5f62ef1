/*
 * Breaks text into lines that fit a width and a height, measured by a function the caller passes
 * in. The text is split into paragraphs; within each, a candidate line is shortened until it fits,
 * and what it used is then taken off the front of the rest. The remaining height is shared by the
 * paragraphs and falls with each line. Lengths are counted in UTF-8 characters, so that cuts do
 * not split one.
 */
#include "resources/TTextLayout.h"

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string TrimRightSpaces(const std::string& s) {
    size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ')
        --e;
    return s.substr(0, e);
}

} // namespace

size_t TTextLayout::CutLastChars(const std::string& s, int count) {
    size_t p = s.size();
    // Each round steps back over continuation bytes to the first byte of a character. For "aé",
    // three bytes long, a count of 1 gives offset 1.
    for (int i = 0; i < count && p > 0; ++i) {
        --p;
        while (p > 0 && IsContinuation(s[p]))
            --p;
    }
    return p;
}

int TTextLayout::CharCount(const std::string& s) {
    int n = 0;
    for (char c : s) {
        if (!IsContinuation(c))
            ++n;
    }
    return n;
}

std::vector<std::string> TTextLayout::TextToMultiLine(const std::string& text, float w, float h,
                                                      float lineHeight, int wrapLastLine,
                                                      const WidthFunction& width,
                                                      const std::string& ellipsis) {
    std::string normalized = text;
    for (char& c : normalized) {
        if (c == '\r')
            c = '\n';
    }
    std::vector<std::string> paragraphs;
    {
        size_t start = 0;
        for (;;) {
            size_t p = normalized.find('\n', start);
            if (p == std::string::npos) {
                paragraphs.push_back(normalized.substr(start));
                break;
            }
            paragraphs.push_back(normalized.substr(start, p - start));
            start = p + 1;
        }
    }

    std::vector<std::string> lines;
    const bool limited = h > 0;
    float remaining = h;
    auto addEllipsis = [&] {
        std::string& last = lines.back();
        // Room for the ellipsis is made by giving up three characters: "Hello wor" becomes "Hello
        // " plus the ellipsis.
        if (w > 0 && width(last + ellipsis) > w) {
            last = last.substr(0, CutLastChars(last, 3)) + ellipsis;
        } else {
            last += ellipsis;
        }
    };
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        // Paragraphs below the height are left out without a mark: the block
        // ends at a paragraph's end, and only a paragraph cut inside gets the
        // ellipsis.
        if (limited && remaining < lineHeight)
            continue;
        // Without wrapLastLine, the last paragraph is cut by characters, not at words.
        const bool mayBreakAtWords = i + 1 < paragraphs.size() || wrapLastLine;
        std::string rest = paragraphs[i];
        // The body runs at least once, so an empty paragraph still yields an empty line and takes
        // up height.
        do {
            std::string candidate = rest;
            while (w > 0 && !candidate.empty() && CharCount(candidate) > 1 && width(candidate) > w) {
                size_t breakAt = 0;
                if (mayBreakAtWords) {
                    // The search stops before the last character, so a break always makes the
                    // candidate shorter and the loop around it ends.
                    const size_t lastChar = CutLastChars(candidate, 1);
                    for (size_t j = 0; j < lastChar; ++j) {
                        if (candidate[j] == '-' ||
                            (candidate[j] == ' ' && (j == 0 || candidate[j - 1] != ' ')))
                            breakAt = j + 1;
                    }
                }
                // The last break point wins: "foo bar baz" shrinks to "foo bar" and, if that is
                // still too wide, to "foo". The cut is empty when only spaces precede the break.
                std::string cut = breakAt > 0 ? TrimRightSpaces(candidate.substr(0, breakAt)) : std::string();
                if (cut.empty()) {
                    // No usable break point: drop two characters, but keep one.
                    size_t keep = CutLastChars(candidate, 2);
                    // A candidate of two characters would lose both, so its first one is kept.
                    if (keep == 0)
                        keep = CutLastChars(candidate, CharCount(candidate) - 1);
                    cut = candidate.substr(0, keep);
                }
                candidate = cut;
            }
            lines.push_back(candidate);
            remaining -= lineHeight;
            size_t consumed = candidate.size();
            // The spaces at a wrap belong to neither line: left on the next
            // one they would push it right by a space (half a space when
            // centred), so wrapped lines would not line up.
            if (consumed < rest.size() && consumed > 0) {
                while (consumed < rest.size() && rest[consumed] == ' ')
                    ++consumed;
            }
            rest = rest.substr(consumed);
        } while (!rest.empty() && !(limited && remaining < lineHeight));

        // Text left over here means that the height ran out inside this paragraph.
        if (!rest.empty() && !lines.empty())
            addEllipsis();
    }
    return lines;
}
