#pragma once
// Files and directories. Every function reports failure through its result and
// never throws.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/OsReadableFile.h"

namespace os {

constexpr int FILETYPE_NONE = 0;
constexpr int FILETYPE_FILE = 1;
constexpr int FILETYPE_DIR = 2;

// Reads larger than this are refused unless the caller asks for more.
constexpr int64_t DEFAULT_MAX_READ = 64 * 1024 * 1024;

int FileType(const std::string& path);
// Size in bytes of a regular file, -1 when it is missing or not a file.
int64_t FileSize(const std::string& path);
// Creates the file, or truncates it to empty if it exists.
bool CreateFile(const std::string& path);
bool DeleteFile(const std::string& path);
// One directory, not recursive.
bool CreateDir(const std::string& path);
bool DeleteDir(const std::string& path);
// Entries of a directory without "." and "..", sorted by name.
std::vector<std::string> ListDir(const std::string& path);

// The whole file into `out`. Fails (and leaves `out` empty) when the file is
// missing, unreadable or larger than maxBytes.
bool ReadWholeFile(const std::string& path, std::string& out, int64_t maxBytes = DEFAULT_MAX_READ);
// Replaces a file whole or not at all: the bytes go to a temporary of a unique
// name in the same folder (created exclusively), are synced, and the temporary
// is renamed over the target; the folder is synced too. Readers see the old or
// the new content, never a mix, and a crash, a full disk or a file-size limit
// leaves the old file intact and no temporary behind. A replaced file keeps its
// permissions; a new one gets 0666 less the umask. A target that is a symbolic
// link is replaced through the link: the file it points at gets the new
// content and the link stays. On failure `error` (when given) names the step
// and the reason.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
// Opens the file for reading and writing without truncating it (creating it
// when missing) and writes `data` at the end, or at the start when atEnd is
// false. On failure `reason` (when given) holds the system's reason.
bool WriteIntoFile(const std::string& path, std::string_view data, bool atEnd, std::string* reason = nullptr);

// The whole of a regular file into `out` (empty on failure). Never blocks:
// a FIFO or device in place of the file is refused without waiting for a
// writer. `reason` (when given) gets the system's words for READ_FAILED and
// READ_MISSING ("Permission denied", "Too many levels of symbolic links"),
// a description for the others ("not a regular file"). Returns one of the
// READ_ results.
int ReadRegularFile(const std::string& path, std::string& out, int64_t maxBytes = DEFAULT_MAX_READ,
                    std::string* reason = nullptr);

// The temporaries WriteFileAtomic makes are "<target>.tmp-<pid>-<6 hex>". A
// kill during a save leaves one behind. Removes, in `folder`, the regular
// files of that form whose writer is gone (no such process, or this very
// process number, which a run that ended before us had) or that are older
// than `maxAgeSeconds` (no save takes that long). Anything else is left
// alone. Returns the names removed.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, int maxAgeSeconds = 600);
// The writer's process number of a temporary name of that form, -1 otherwise.
long TemporaryWriterPid(const std::string& name);

std::string CurrentDir();
bool ChangeDir(const std::string& path);

} // namespace os
