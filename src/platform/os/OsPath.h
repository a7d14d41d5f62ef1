#pragma once
// Path texts. Both "/" and "\" count as separators, as names in data files
// may use either.
#include <string>

namespace os {

// "res/gfx/a.b.png" -> "res/gfx" ("" without a directory).
std::string ExtractDir(const std::string& path);
// -> "a.b.png"
std::string StripDir(const std::string& path);
// -> "png" (no dot; "" when the name has no extension).
std::string ExtractExt(const std::string& path);
// -> "res/gfx/a.b"
std::string StripExt(const std::string& path);
// The file stem: without directory and extension -> "a.b".
std::string StripAll(const std::string& path);
// Joins with "/", without doubling a separator.
std::string JoinPath(const std::string& dir, const std::string& name);
// A relative path that stays inside the folder it is read from: not empty, not
// absolute, no ".." part, no drive or stream prefix ("x:"), no NUL byte.
bool IsSafeRelativePath(const std::string& path);

} // namespace os
