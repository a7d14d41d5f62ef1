#pragma once
// Replaces a file whole or not at all: the bytes go to "<path>.tmp" in the
// same folder, are flushed and synced, and the temporary is renamed over the
// old file. Readers see either the old or the new contents, never a mix, and
// a crash or a full disk at any moment leaves the old file intact.
#include <string>

class TAtomicFile {
public:
    // 1 on success. On failure `error` names the step and the reason, the old
    // file is untouched and no temporary is left behind.
    static int Write(const std::string& path, const std::string& bytes, std::string& error);
    static std::string TempPath(const std::string& path) { return path + ".tmp"; }
};
