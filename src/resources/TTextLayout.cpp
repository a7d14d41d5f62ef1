#include "resources/TTextLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}


// One paragraph prepared for breaking: where its characters start and where
// it may break, so that each line is found with a bounded number of width
// measurements of bounded length, however long the paragraph is.
class ParagraphBreaker {
public:
    ParagraphBreaker(const std::string& text, float w, const TTextLayout::WidthFunction& width)
        : _text(text), _w(w), _width(width), _count(text.size() + 1, 0),
          _breakBelow(text.size() + 1, 0), _breakAbove(text.size() + 2, NONE) {
        const size_t n = text.size();
        for (size_t i = 0; i < n; ++i) {
            if (!IsContinuation(text[i]))
                _starts.push_back(i);
            _count[i + 1] = static_cast<uint32_t>(_starts.size());
        }
        // A break point sits after a "-" and after the first space of a run.
        for (size_t b = 1; b <= n; ++b) {
            const size_t j = b - 1;
            const bool isBreak = text[j] == '-' || (text[j] == ' ' && (j == 0 || text[j - 1] != ' '));
            _breakBelow[b] = isBreak ? b : _breakBelow[b - 1];
        }
        for (size_t b = n + 1; b-- > 1;) {
            const size_t j = b - 1;
            const bool isBreak = text[j] == '-' || (text[j] == ' ' && (j == 0 || text[j - 1] != ' '));
            _breakAbove[b] = isBreak ? b : _breakAbove[b + 1];
        }
    }

    // End of the line that starts at `s`: the longest start of the rest that
    // fits, cut at the last break point that makes it fit, else shortened two
    // characters at a time down to a single one. Widths are taken to grow
    // with the text, so a start that is too wide rules out every longer one
    // unmeasured.
    size_t LineEnd(size_t s, bool mayBreakAtWords) {
        const size_t n = _text.size();
        if (Chars(s, n) <= 1)
            return n;
        _s = s;
        // Grow a probe until it is too wide: it bounds every later
        // measurement by about twice the line's length.
        _fitAt = s;
        _failAt = NONE;
        for (size_t chars = 16;; chars *= 2) {
            size_t probe = End(chars);
            // An escaped pipe is measured whole.
            if (probe < n && _text[probe - 1] == '\\' && _text[probe] == '|')
                ++probe;
            if (Measure(probe)) {
                _fitAt = probe;
                if (probe == n)
                    return n;
            } else {
                _failAt = probe;
                break;
            }
        }
        size_t chopFrom = n;
        if (mayBreakAtWords) {
            // The candidates at break points, longest first, below the probe.
            std::vector<size_t> chain;
            size_t e = FirstBelowProbe(n);
            while (e != NONE) {
                chain.push_back(e);
                if (e <= _fitAt || Chars(s, e) <= 1)
                    break;
                e = Next(e);
            }
            if (!chain.empty()) {
                // The candidates fail up to some point and fit after it.
                size_t lo = 0, hi = chain.size();
                while (lo < hi) {
                    const size_t mid = (lo + hi) / 2;
                    if (FitsAtBreak(chain[mid]))
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                if (lo < chain.size())
                    return chain[lo];
                chopFrom = chain.back();
            } else {
                chopFrom = LastAtOrAboveProbe(n);
            }
        }
        return Chop(chopFrom);
    }

private:
    static constexpr size_t NONE = static_cast<size_t>(-1);

    size_t Chars(size_t from, size_t to) const { return _count[to] - _count[from]; }

    // End of the first `chars` characters of the line (the whole rest when
    // it has fewer).
    size_t End(size_t chars) const {
        const size_t index = _count[_s] + chars;
        return index < _starts.size() ? _starts[index] : _text.size();
    }

    bool Measure(size_t end) { return !(_width(_text.substr(_s, end - _s)) > _w); }

    bool Fits(size_t end) {
        if (_failAt != NONE && end >= _failAt)
            return false;
        if (end <= _fitAt)
            return true;
        return Measure(end);
    }

    // A single character ends the search whatever its width.
    bool FitsAtBreak(size_t end) { return Chars(_s, end) <= 1 || Fits(end); }

    size_t TrimSpaces(size_t end) const {
        while (end > _s && _text[end - 1] == ' ')
            --end;
        return end;
    }

    // The line cut at the last break point before its last character, spaces
    // before it dropped; NONE when that leaves nothing.
    size_t Next(size_t end) const {
        const size_t lastChar = _starts[_count[end] - 1];
        const size_t b = _breakBelow[lastChar];
        if (b <= _s)
            return NONE;
        const size_t t = TrimSpaces(b);
        return t > _s ? t : NONE;
    }

    // The longest break candidate shorter than the probe.
    size_t FirstBelowProbe(size_t end) const {
        const size_t lastChar = _starts[_count[end] - 1];
        size_t b = _breakBelow[std::min(lastChar, _failAt)];
        while (b > _s) {
            const size_t t = TrimSpaces(b);
            if (t <= _s)
                return NONE;
            if (t < _failAt)
                return t;
            b = _breakBelow[b - 1];
        }
        return NONE;
    }

    // The shortest break candidate at or above the probe (known too wide),
    // where cutting two at a time starts when nothing shorter breaks.
    size_t LastAtOrAboveProbe(size_t end) const {
        const size_t lastChar = _starts[_count[end] - 1];
        for (size_t b = _breakAbove[_failAt]; b != NONE && b <= lastChar; b = _breakAbove[b + 1]) {
            const size_t t = TrimSpaces(b);
            if (t > _s && t >= _failAt)
                return t;
        }
        return end;
    }

    // Shortens a line too wide, without a usable break point, two characters
    // at a time; a line of two or three characters keeps one.
    size_t Chop(size_t end) {
        const size_t chars = Chars(_s, end);
        const size_t steps = (chars - 2) / 2; // candidates of chars - 2k, k = 1..steps
        size_t lo = 1, hi = steps + 1;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (Fits(End(chars - 2 * mid)))
                hi = mid;
            else
                lo = mid + 1;
        }
        if (lo <= steps)
            return End(chars - 2 * lo);
        const size_t last = chars - 2 * steps;
        if (last == 2 && _starts[_count[_s]] != _s)
            return _starts[_count[_s]];
        return End(1);
    }

    const std::string& _text;
    const float _w;
    const TTextLayout::WidthFunction& _width;
    std::vector<size_t> _starts;       // offsets of the characters' first bytes
    std::vector<uint32_t> _count;      // characters starting before an offset
    std::vector<size_t> _breakBelow;   // last break point at or before an offset, 0 for none
    std::vector<size_t> _breakAbove;   // first break point at or after an offset
    size_t _s = 0, _fitAt = 0, _failAt = NONE;
};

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
        const bool mayBreakAtWords = i + 1 < paragraphs.size() || wrapLastLine;
        const std::string& para = paragraphs[i];
        ParagraphBreaker breaker(para, w, width);
        size_t start = 0;
        do {
            const size_t end = w > 0 ? breaker.LineEnd(start, mayBreakAtWords) : para.size();
            lines.push_back(para.substr(start, end - start));
            remaining -= lineHeight;
            size_t consumed = end;
            // The spaces at a wrap belong to neither line: left on the next
            // one they would push it right by a space (half a space when
            // centred), so wrapped lines would not line up.
            if (consumed < para.size() && consumed > start) {
                while (consumed < para.size() && para[consumed] == ' ')
                    ++consumed;
            }
            start = consumed;
        } while (start < para.size() && !(limited && remaining < lineHeight));

        if (start < para.size() && !lines.empty())
            addEllipsis();
    }
    return lines;
}
