/*
 * Installs the build into a prefix, records or changes the state of whole trees, and describes how
 * the installed program is to be started. A test installs, takes the write bits away, and compares
 * a Listing from before the run with one from after it; MakeWritable has to come before the tree
 * can be deleted again. Missing write bits bind root only after DropModeOverride, which
 * InstalledGameSpec therefore can attach to the launch.
 */
#include "InstalledGame.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "harness/GameFiles.h"

namespace fs = std::filesystem;

namespace installtest {

namespace {

std::string BuildDir() {
    // getenv gives null for an unset variable, and a string cannot be made from null.
    const char* dir = std::getenv("BK_BINARY_DIR");
    return dir ? dir : "";
}

} // namespace

std::string InstallInto(const std::string& prefix) {
    std::error_code ec;
    fs::remove_all(prefix, ec);
    // Beside the prefix, not in it, so that the log does not count as an installed file.
    const std::string log = prefix + ".install.txt";
    harness::ProcessLaunch launch;
    launch.exe = BK_CMAKE;
    launch.args = {"--install", BuildDir(), "--prefix", prefix};
    launch.stdoutPath = launch.stderrPath = log;
    // A staging root from the surroundings would put the files elsewhere.
    launch.env = {{"DESTDIR", ""}};
    harness::ChildProcess cmake(launch);
    const int status = cmake.WaitExit(150000);
    if (status == 0)
        return "";
    return "cmake --install ended with " + std::to_string(status) + ":\n" + harness::ReadFile(log);
}

std::map<std::string, std::string> Listing(const std::string& root) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    // With an error_code a missing or unreadable folder ends the walk instead of throwing, and the
    // entries found so far are returned.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0)
            continue;
        std::ostringstream line;
        // The octal mode holds type and permissions, so a plain file may begin with 100644.
        // Nanoseconds show a rewrite of the same size within one second. Access time is left out,
        // since merely reading a file may change it.
        line << std::oct << st.st_mode << std::dec << " " << st.st_size << " " << st.st_mtim.tv_sec << "."
             << st.st_mtim.tv_nsec;
        entries[it->path().lexically_relative(root).string()] = line.str();
    }
    return entries;
}

std::vector<std::string> FilesUnder(const std::string& root) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Does not follow links, so a link to a folder is listed under its own path like a file.
        const auto status = it->symlink_status(ec);
        if (!fs::is_directory(status))
            files.push_back(it->path().lexically_relative(root).string());
    }
    return files;
}

namespace {

void ChangeModes(const std::string& root, bool writable) {
    // Taking away covers owner, group and others, while giving back covers the owner alone, so the
    // two are not exact opposites.
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::error_code ec;
    auto apply = [&](const fs::path& p) {
        // Changing the mode of a link would reach its target, which can lie outside `root`.
        if (fs::is_symlink(fs::symlink_status(p, ec)))
            return;
        if (writable)
            fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
        else
            fs::permissions(p, write, fs::perm_options::remove, ec);
    };
    // Folders opened up before their contents are walked, closed after.
    if (writable)
        apply(root);
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        apply(it->path());
    if (!writable)
        apply(root);
}

} // namespace

void MakeReadOnly(const std::string& root) {
    ChangeModes(root, false);
}

void MakeWritable(const std::string& root) {
    ChangeModes(root, true);
}

bool DropModeOverride() {
    if (::geteuid() != 0)
        return true;
    // These let a process pass over write permission, over read and search permission, and over
    // checks that it owns a file.
    const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
    // Root regains its permitted set on exec from the bounding set, so the
    // capabilities must leave that too.
    for (int cap : caps)
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
            return false;
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    // Version 3 passes the sets as two 32-bit words, hence the array below; pid 0 means the
    // calling process. The sets are read first so that the other capabilities stay as they are.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int cap : caps) {
        // The three numbers are 1, 2 and 3, so their bits all lie in the first word:
        // CAP_DAC_OVERRIDE gives the mask 2.
        const unsigned bit = 1u << cap;
        data[0].effective &= ~bit;
        data[0].permitted &= ~bit;
        data[0].inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

harness::ProcessLaunch InstalledGameSpec(const std::string& exe, const std::string& startDir,
                                         const std::string& outDir,
                                         const std::map<std::string, std::string>& env, bool readOnlyModes) {
    // Only a description: nothing runs until a ChildProcess is made from it.
    harness::ProcessLaunch launch;
    launch.exe = exe;
    launch.workDir = startDir;
    launch.stdoutPath = outDir + "/stdout.txt";
    launch.stderrPath = outDir + "/stderr.txt";
    launch.env = env;
    if (readOnlyModes)
        launch.beforeExec = DropModeOverride;
    return launch;
}

} // namespace installtest
