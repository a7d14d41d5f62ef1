// Figures for line breaking: the time to break one word without a break
// point, and the same length of ordinary words, into lines of a text box,
// measured as the bitmap fonts measure (one walk of the markup per width).
// Prints one figure per line.
#include <chrono>
#include <cstdio>
#include <string>

#include "resources/TStyledTextCursor.h"
#include "resources/TTextLayout.h"

namespace {

float MarkupWidth(const std::string& s) {
    float x = 0;
    TStyledTextCursor cursor(s);
    for (auto t = cursor.Next(); t.kind != TStyledTextCursor::END; t = cursor.Next()) {
        if (t.kind == TStyledTextCursor::CHAR)
            x += t.code == ' ' ? 4.0f : 9.0f;
    }
    return x;
}

double BreakMs(const std::string& text, float w) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto lines = TTextLayout::TextToMultiLine(text, w, 0, 20.0f, 1, MarkupWidth, "...");
    const auto t1 = std::chrono::steady_clock::now();
    if (lines.empty())
        std::printf("no lines\n");
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

} // namespace

int main() {
    for (size_t kb : {4, 20, 100}) {
        const size_t n = kb * 1024;
        const std::string word(n, 'x');
        std::string words;
        while (words.size() < n)
            words += "|b|word|/b| and ";
        std::printf("break %zu KB word without break points in a 400 px box: %.2f ms\n", kb, BreakMs(word, 400));
        std::fflush(stdout);
        std::printf("break %zu KB of words in a 400 px box: %.2f ms\n", kb, BreakMs(words, 400));
        std::fflush(stdout);
    }
    return 0;
}
