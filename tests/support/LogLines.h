#pragma once
// Helpers for tests that read log output.
#include <cctype>
#include <string>
#include <vector>

namespace testlog {

// "[hh:mm:ss] " at the start of a line.
inline bool HasTimePrefix(const std::string& line) {
    if (line.size() < 11)
        return false;
    const char* pattern = "[dd:dd:dd] ";
    for (size_t i = 0; i < 11; ++i) {
        if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// Splits text at `eol`; the last line must end with it too (else `ok` is false).
inline std::vector<std::string> SplitLines(const std::string& text, const std::string& eol,
                                           bool* ok = nullptr) {
    std::vector<std::string> lines;
    size_t pos = 0;
    if (ok)
        *ok = true;
    while (pos < text.size()) {
        const size_t end = text.find(eol, pos);
        if (end == std::string::npos) {
            if (ok)
                *ok = false;
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + eol.size();
    }
    return lines;
}

} // namespace testlog
