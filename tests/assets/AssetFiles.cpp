/*
 * Builds paths below the project root, or the working directory when none is set, and counts only
 * non-empty regular files as existing.
 */
#include "AssetFiles.h"

#include <cstdlib>
#include <sys/stat.h>

std::string ProjectPath(const std::string& relative) {
    const char* root = std::getenv("BK_SOURCE_DIR");
    std::string base = root && *root ? root : ".";
    if (base.back() != '/')
        base += '/';
    return base + relative;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}
