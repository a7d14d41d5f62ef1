// Feeds arbitrary text through the styled-text markup reader and the line
// breaker: commands, escapes, colour values, UTF-8 decoding, wrapping with
// ellipsis at widths and heights taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resources/TStyledTextCursor.h"
#include "resources/TTextLayout.h"

// Breaking costs grow with the length of a word without break points, and
// profile names and captions reach 100 KB: inputs far longer than the usual
// 4096 bytes must be tried. A -max_len given on the command line still wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)
            return 0;
    }
    static std::vector<char*> args;
    static char maxLen[] = "-max_len=131072";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, maxLen);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const float w = static_cast<float>(data[0] % 64);
    const float h = static_cast<float>(data[1] % 64);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    int commands = 0;
    TStyledTextCursor cursor(text);
    for (auto t = cursor.Next(); t.kind != TStyledTextCursor::END; t = cursor.Next()) {
        if (t.kind == TStyledTextCursor::COMMAND) {
            int r, g, b, a;
            TStyledTextCursor::ParseColorValue(t.value, r, g, b, a);
            if (r < 0 || r > 255 || a < 0 || a > 255)
                __builtin_trap();
            ++commands;
        } else if (t.code > 0x10FFFF) {
            __builtin_trap();
        }
    }
    auto width = [](const std::string& s) { return 3.0f * static_cast<float>(TTextLayout::CharCount(s)); };
    auto lines = TTextLayout::TextToMultiLine(text, w, h, 4.0f, data[0] & 1, width, "...");
    if (h > 0 && lines.size() > static_cast<size_t>(h / 4.0f) + text.size() + 1)
        __builtin_trap();
    return commands >= 0 ? 0 : 1;
}
