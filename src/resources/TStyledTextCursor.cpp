/*
 * Splits a line of styled text into tokens, one per call of Next, and reads colour values from
 * text. Next handles escaped pipes and commands itself and leaves other characters to DecodeUtf8,
 * which advances the same position. Each token consumes at least one byte, so repeated calls reach
 * END. The line must outlive the cursor and its tokens, which hold views into it.
 */
#include "resources/TStyledTextCursor.h"

uint32_t TStyledTextCursor::DecodeUtf8(std::string_view s, size_t& pos) {
    // The position must lie inside the text; the loop condition in Next sees to that.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    uint32_t cp = 0;
    // The high bits of the first byte give the length, its low bits the start of the value. For
    // the bytes C3 A9 the length is 2 and cp starts as 3; the next byte adds 0x29, which gives
    // 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    if (pos + static_cast<size_t>(len) > s.size()) {
        ++pos;
        return REPLACEMENT;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + static_cast<size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            // Only the first byte is given up, so the byte that did not fit is read again on its
            // own: C3 41 gives REPLACEMENT and then "A".
            ++pos;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are not
    // characters.
    static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return REPLACEMENT;
    }
    pos += static_cast<size_t>(len);
    return cp;
}

TStyledTextCursor::Token TStyledTextCursor::Next() {
    Token t;
    while (_pos < _line.size()) {
        const char c = _line[_pos];
        if (c == '\\' && _pos + 1 < _line.size() && _line[_pos + 1] == '|') {
            // Escaped pipe: the backslash is dropped, the pipe is drawn.
            _pos += 2;
            t.kind = CHAR;
            t.code = '|';
            return t;
        }
        if (c == '|') {
            const size_t close = _line.find('|', _pos + 1);
            if (close == std::string_view::npos) {
                _pos = _line.size();
                return t;
            }
            std::string_view cmd = _line.substr(_pos + 1, close - _pos - 1);
            _pos = close + 1;
            const size_t eq = cmd.find('=');
            t.kind = COMMAND;
            t.name = eq == std::string_view::npos ? cmd : cmd.substr(0, eq);
            t.value = eq == std::string_view::npos ? std::string_view() : cmd.substr(eq + 1);
            return t;
        }
        t.kind = CHAR;
        t.code = DecodeUtf8(_line, _pos);
        return t;
    }
    return t;
}

int TStyledTextCursor::ParseColorValue(std::string_view value, int& r, int& g, int& b, int& a) {
    int vals[4] = {0, 0, 0, 255};
    int count = 0;
    size_t p = 0;
    // The position may equal the length, so a trailing comma adds a last value of 0: "10,20,"
    // gives three values.
    while (count < 4 && p <= value.size()) {
        size_t comma = value.find(',', p);
        std::string_view part =
            value.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p);
        // Integer reading without exceptions: blanks, a sign, digits.
        size_t i = 0;
        while (i < part.size() && (part[i] == ' ' || part[i] == '\t'))
            ++i;
        bool neg = false;
        if (i < part.size() && (part[i] == '-' || part[i] == '+'))
            neg = part[i++] == '-';
        long v = 0;
        while (i < part.size() && part[i] >= '0' && part[i] <= '9') {
            // Further digits are skipped once the number is this large, which prevents overflow;
            // the clamp below makes it 255 anyway.
            if (v < 100000)
                v = v * 10 + (part[i] - '0');
            ++i;
        }
        if (neg)
            v = -v;
        vals[count++] = static_cast<int>(v < 0 ? 0 : (v > 255 ? 255 : v));
        if (comma == std::string_view::npos)
            break;
        p = comma + 1;
    }
    // The loop reads empty text as a single 0, which must not count as a value.
    if (value.empty())
        count = 0;
    r = vals[0];
    g = vals[1];
    b = vals[2];
    a = vals[3];
    return count;
}
