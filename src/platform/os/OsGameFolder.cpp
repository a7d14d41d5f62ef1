/*
 * Finds out whether the executable runs from an installed prefix and, if so, moves the process
 * into a per-user folder that links to the installed data. EnterGameFolder drives it:
 * InstalledDataDir names the data, UserGameFolder the destination, and LinkInstalledData builds
 * folders and links before the directory changes. The helpers share no state but errno, which
 * Reason turns into text, so it has to run straight after the failed call. A second run changes
 * nothing while the links still match.
 */
#include "platform/os/OsGameFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/os/OsFiles.h"
#include "platform/os/OsPath.h"
#include "platform/os/OsProcess.h"

namespace os {

namespace {

// "/usr/bin" gives "/usr", "/bin" gives "/" so that the root is not lost, and a path without a
// slash gives "", which InstalledDataDir takes as no match.
std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Every missing folder along the path, private to the user as the
// base-directory rules ask for the data folders.
bool MakeFolders(const std::string& path, std::string& error) {
    size_t at = 0;
    while (at != std::string::npos) {
        // For "/home/u/g" the parts are "/home", "/home/u" and "/home/u/g": each search starts one
        // past the last slash, and npos at the end makes substr return the whole path before the
        // loop stops.
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        if (part.empty() || part == "/")
            continue;
        if (::mkdir(part.c_str(), 0700) == 0)
            continue;
        // A folder that is already there is the usual case, so EEXIST is an error only when
        // FileType finds something other than a folder.
        if (errno != EEXIST) {
            error = Reason("cannot make the folder", part);
            return false;
        }
        if (FileType(part) != FILETYPE_DIR) {
            error = "cannot make the folder " + part + ": a file of that name is in the way";
            return false;
        }
    }
    return true;
}

std::string ReadLink(const std::string& path) {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    // readlink cuts a long target short without an error, so a full buffer counts as a failure
    // rather than giving half a path.
    if (n < 0 || static_cast<size_t>(n) >= buffer.size())
        return "";
    return std::string(buffer.data(), static_cast<size_t>(n));
}

// The link at `link` ends up pointing at `target`. A stale link is swapped in
// one rename, so a game starting beside this one never sees the name missing;
// two games starting at once may both make the link, and the one that loses
// the race finds it made.
bool EnsureLink(const std::string& target, const std::string& link, std::string& error, int attempts = 2) {
    struct stat st {};
    // lstat looks at the link itself, so a link whose target is gone is still found and replaced.
    if (::lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode))
            return true; // the user's own file or folder
        if (ReadLink(link) == target)
            return true;
        // The process number keeps two starting games off each other's temporary; one left under
        // the same name would make symlink fail, hence the unlink.
        const std::string temp = link + ".relink." + std::to_string(::getpid());
        ::unlink(temp.c_str());
        if (::symlink(target.c_str(), temp.c_str()) != 0) {
            error = Reason("cannot make the link", temp);
            return false;
        }
        if (::rename(temp.c_str(), link.c_str()) != 0) {
            // The text is built before the unlink, which could overwrite errno.
            error = Reason("cannot replace the link", link);
            ::unlink(temp.c_str());
            return false;
        }
        return true;
    }
    if (errno != ENOENT) {
        error = Reason("cannot look at", link);
        return false;
    }
    if (::symlink(target.c_str(), link.c_str()) == 0)
        return true;
    // Another process made the name between lstat and symlink: one more round, with attempts down
    // from 2 to 1, checks what it made.
    if (errno == EEXIST && attempts > 1)
        return EnsureLink(target, link, error, attempts - 1);
    error = Reason("cannot make the link", link);
    return false;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return "";
}

} // namespace

std::string InstalledDataDir(const std::string& exePath, const std::string& name) {
    const std::string binDir = Parent(exePath);
    // P/bin/<name> keeps its data in P/share/<name>; a game Debian's way,
    // P/games/<name>, in P/share/games/<name>.
    const std::string binName = LastPart(binDir);
    // With the name "g", "/usr/bin/x" leads to "/usr/share/g" and "/usr/games/x" to
    // "/usr/share/games/g"; the executable's own file name plays no part.
    if (binDir.empty() || (binName != "bin" && binName != "games"))
        return "";
    const std::string prefix = Parent(binDir);
    if (prefix.empty() || FileType(JoinPath(prefix, "CMakeLists.txt")) != FILETYPE_NONE)
        return "";
    const std::string share = JoinPath(prefix, binName == "games" ? "share/games" : "share");
    const std::string data = JoinPath(share, name);
    if (FileType(JoinPath(data, "res")) != FILETYPE_DIR)
        return "";
    return data;
}

std::string UserGameFolder(const std::string& name) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const std::string home = HomeFolder();
        if (home.empty())
            return "";
        base = JoinPath(home, ".local/share");
    }
    return JoinPath(WithoutTrailingSlashes(base), name);
}

bool LinkInstalledData(const std::string& dataDir, const std::string& userDir, std::string& error) {
    const std::string userConfig = JoinPath(userDir, "config");
    if (!MakeFolders(userDir, error) || !MakeFolders(userConfig, error))
        return false;
    if (!EnsureLink(JoinPath(dataDir, "res"), JoinPath(userDir, "res"), error))
        return false;
    const std::string dataConfig = JoinPath(dataDir, "config");
    for (const std::string& file : ListDir(dataConfig)) {
        const std::string target = JoinPath(dataConfig, file);
        if (FileType(target) != FILETYPE_FILE)
            continue;
        if (!EnsureLink(target, JoinPath(userConfig, file), error))
            return false;
    }
    return true;
}

int EnterGameFolder(const std::string& name) {
    // The kernel's link gives the real path of the executable however it was started; if it cannot
    // be read, the empty text finds no data and the working directory stays.
    const std::string data = InstalledDataDir(ReadLink("/proc/self/exe"), name);
    if (data.empty())
        return 0;
    const std::string user = UserGameFolder(name);
    if (user.empty())
        FatalError("Cannot find a home folder for the game's files: set HOME or XDG_DATA_HOME.");
    std::string error;
    if (!LinkInstalledData(data, user, error))
        FatalError("Cannot prepare the game folder " + user + ": " + error);
    if (!ChangeDir(user))
        FatalError(Reason("Cannot enter the game folder", user));
    return 1;
}

} // namespace os
