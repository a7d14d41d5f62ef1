#pragma once

#include <cstdint>
#include <string_view>

// Walks one line of styled text: ordinary characters (decoded from UTF-8)
// and markup commands written between two "|". A backslash directly before a
// "|" makes it an ordinary character; a command that is never closed takes
// the rest of the line and is neither drawn nor run. Nothing is allocated:
// command names and values are views into the line.
class TStyledTextCursor {
public:
    enum Kind { END = 0, CHAR = 1, COMMAND = 2 };

    struct Token {
        Kind kind = END;
        uint32_t code = 0;      // CHAR: the code point
        std::string_view name;  // COMMAND: text before the first "="
        std::string_view value; // COMMAND: text after it ("" without "=")
    };

    // Invalid UTF-8 bytes come out as this code point.
    static constexpr uint32_t REPLACEMENT = 0xFFFD;

    explicit TStyledTextCursor(std::string_view line) : _line(line) {}

    // The next token; kind END when the line is used up.
    Token Next();

    // Decodes one code point at `pos` and advances it; REPLACEMENT for a
    // malformed sequence (one byte is consumed then).
    static uint32_t DecodeUtf8(std::string_view s, size_t& pos);
    // Parses "r,g,b" or "r,g,b,a" (0..255 each, clamped). Returns the number
    // of values read (0..4); fewer than three means "no colour".
    static int ParseColorValue(std::string_view value, int& r, int& g, int& b, int& a);

private:
    std::string_view _line;
    size_t _pos = 0;
};
