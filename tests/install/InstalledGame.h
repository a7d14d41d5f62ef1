#pragma once
// The game as a player gets it from `cmake --install`: installed into a
// scratch prefix, the prefix made read-only, the installed program started
// from there with its own HOME, and what changed on disk read back.
#include <map>
#include <string>
#include <vector>

#include "harness/ChildProcess.h"

namespace installtest {

// `cmake --install` of the build tree the suite belongs to, into `prefix`
// (emptied first). "" on success, else what cmake said.
std::string InstallInto(const std::string& prefix);

// Every entry under `root`, links not followed: relative path -> type, mode,
// size and modification time. Two listings compare equal when nothing under
// `root` was added, removed or changed.
std::map<std::string, std::string> Listing(const std::string& root);
// The relative paths of Listing(root) that are files or links, as found
// under `root` (a link's own path, not where it points).
std::vector<std::string> FilesUnder(const std::string& root);

// chmod -R a-w, and back to writable for the owner (for clean-up).
void MakeReadOnly(const std::string& root);
void MakeWritable(const std::string& root);

// Root writes through file modes. Drops the capabilities that allow it from
// this process and from every program it starts afterwards, so modes hold
// again; true when they are gone (always true for an ordinary user).
bool DropModeOverride();

// The installed program `exe` started in `startDir`, standard output and
// error into `outDir`. Environment entries replace the inherited ones; an
// empty value removes one. With `readOnlyModes`, root's power to ignore file
// modes is dropped first (status 123 when that fails).
harness::ProcessLaunch InstalledGameSpec(const std::string& exe, const std::string& startDir,
                                         const std::string& outDir,
                                         const std::map<std::string, std::string>& env, bool readOnlyModes);

} // namespace installtest
