/*
 * Takes path strings apart and joins them purely as text, without asking the file system whether
 * anything exists. The extension functions look only at what StripDir leaves, so a dot in a folder
 * name is not mistaken for the start of an extension.
 */
#include "platform/os/OsPath.h"

namespace os {

namespace {

size_t LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

std::string ExtractDir(const std::string& path) {
    const size_t p = LastSeparator(path);
    return p == std::string::npos ? std::string() : path.substr(0, p);
}

std::string StripDir(const std::string& path) {
    const size_t p = LastSeparator(path);
    return p == std::string::npos ? path : path.substr(p + 1);
}

// "a.b/name" gives "", because the only dot belongs to the folder.
std::string ExtractExt(const std::string& path) {
    const std::string name = StripDir(path);
    const size_t dot = name.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot == 0)
        return {};
    return name.substr(dot + 1);
}

std::string StripExt(const std::string& path) {
    const std::string ext = ExtractExt(path);
    if (ext.empty()) {
        // "name." loses its trailing dot too.
        if (!path.empty() && path.back() == '.' && !StripDir(path).empty() && StripDir(path) != ".") {
            return path.substr(0, path.size() - 1);
        }
        return path;
    }
    // The extra 1 is the dot: "res/a.png" has 9 characters, and 9 - 3 - 1 keeps the 5 of "res/a".
    return path.substr(0, path.size() - ext.size() - 1);
}

std::string StripAll(const std::string& path) {
    return StripExt(StripDir(path));
}

// A name with a leading separator does not replace the directory: "res" with "/a" gives "res/a",
// and "res/" with "/a" drops one slash for the same result.
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (name.empty())
        return dir;
    const bool dirEnds = IsSeparator(dir.back());
    const bool nameStarts = IsSeparator(name.front());
    if (dirEnds && nameStarts)
        return dir + name.substr(1);
    if (dirEnds || nameStarts)
        return dir + name;
    return dir + "/" + name;
}

bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || IsSeparator(path.front()))
        return false;
    if (path.find('\0') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find_first_of("/\\", start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes. The test stands
        // before the exit of the loop so that a final ".." is caught too.
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

} // namespace os
