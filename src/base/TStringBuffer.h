/*
 * Wraps a single std::string behind chainable editing calls, with Length and ToString reading the
 * result at any time.
 */
#pragma once
// A growable text for assembling long strings.
#include <string>
#include <vector>

class TStringBuffer {
public:
    TStringBuffer() = default;
    explicit TStringBuffer(std::string text) : _text(std::move(text)) {}

    TStringBuffer& Append(const std::string& text);
    TStringBuffer& AppendChar(char c);
    TStringBuffer& Insert(size_t pos, const std::string& text);
    TStringBuffer& Remove(size_t pos, size_t count);
    // Position at or after start, -1 if absent.
    int Find(const std::string& text, size_t start = 0) const;
    TStringBuffer& Replace(const std::string& from, const std::string& to);
    TStringBuffer& Trim();
    std::vector<std::string> Split(const std::string& separator) const;
    TStringBuffer& ToLower();
    TStringBuffer& ToUpper();
    TStringBuffer& Clear();
    size_t Length() const { return _text.size(); }
    // Returns a reference to the buffer's own text: later edits show through it, and it must not
    // outlive the buffer.
    const std::string& ToString() const { return _text; }

private:
    std::string _text;
};
