/*
 * Edits one std::string in place; the editing methods return the buffer so calls can be chained,
 * while Find and Split only read it. Positions and lengths count bytes, not characters.
 */
#include "base/TStringBuffer.h"

#include "base/StringHelper.h"

TStringBuffer& TStringBuffer::Append(const std::string& text) {
    _text += text;
    return *this;
}

TStringBuffer& TStringBuffer::AppendChar(char c) {
    _text.push_back(c);
    return *this;
}

TStringBuffer& TStringBuffer::Insert(size_t pos, const std::string& text) {
    // A position past the end appends instead, since std::string::insert would throw.
    _text.insert(std::min(pos, _text.size()), text);
    return *this;
}

TStringBuffer& TStringBuffer::Remove(size_t pos, size_t count) {
    // erase throws for a position past the end, but cuts off a count that runs too far.
    if (pos < _text.size())
        _text.erase(pos, count);
    return *this;
}

int TStringBuffer::Find(const std::string& text, size_t start) const {
    const size_t p = _text.find(text, start);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

TStringBuffer& TStringBuffer::Replace(const std::string& from, const std::string& to) {
    // An empty search text would match at each position and the loop would not end.
    if (from.empty())
        return *this;
    size_t pos = 0;
    while ((pos = _text.find(from, pos)) != std::string::npos) {
        _text.replace(pos, from.size(), to);
        // Skips the inserted text, so replacing "a" with "aa" ends.
        pos += to.size();
    }
    return *this;
}

TStringBuffer& TStringBuffer::Trim() {
    const char* blanks = " \t\r\n";
    const size_t first = _text.find_first_not_of(blanks);
    // Without this exit substr would get npos as its start and throw.
    if (first == std::string::npos) {
        _text.clear();
        return *this;
    }
    const size_t last = _text.find_last_not_of(blanks);
    _text = _text.substr(first, last - first + 1);
    return *this;
}

std::vector<std::string> TStringBuffer::Split(const std::string& separator) const {
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.push_back(_text);
        return parts;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = _text.find(separator, start);
        // With no separator left, end is npos and the oversized count is cut to the rest of the
        // text. "a,,b" split at "," gives "a", "" and "b".
        parts.push_back(_text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + separator.size();
    }
    return parts;
}

TStringBuffer& TStringBuffer::ToLower() {
    _text = StringHelper::ToLowerUnicode(_text);
    return *this;
}

TStringBuffer& TStringBuffer::ToUpper() {
    _text = StringHelper::ToUpperAscii(_text);
    return *this;
}

TStringBuffer& TStringBuffer::Clear() {
    _text.clear();
    return *this;
}
