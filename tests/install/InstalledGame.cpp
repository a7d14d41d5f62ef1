#include "InstalledGame.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "GameHarness.h"

namespace fs = std::filesystem;

namespace installtest {

namespace {

std::string BuildDir() {
    const char* dir = std::getenv("BK_BINARY_DIR");
    return dir ? dir : "";
}

// Runs the program with its output into `log`; its exit status, or -1.
int RunTo(const std::vector<std::string>& args, const std::string& log) {
    const int pid = fork();
    if (pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0)
            _exit(121);
        dup2(out, 1);
        dup2(out, 2);
        // A staging root from the surroundings would put the files elsewhere.
        unsetenv("DESTDIR");
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(122);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string InstallInto(const std::string& prefix) {
    std::error_code ec;
    fs::remove_all(prefix, ec);
    const std::string log = prefix + ".install.txt";
    const int status = RunTo({BK_CMAKE, "--install", BuildDir(), "--prefix", prefix}, log);
    if (status == 0)
        return "";
    return "cmake --install ended with " + std::to_string(status) + ":\n" + e2e::ReadFile(log);
}

std::map<std::string, std::string> Listing(const std::string& root) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0)
            continue;
        std::ostringstream line;
        line << std::oct << st.st_mode << std::dec << " " << st.st_size << " " << st.st_mtim.tv_sec << "."
             << st.st_mtim.tv_nsec;
        entries[fs::relative(it->path(), root).string()] = line.str();
    }
    return entries;
}

std::vector<std::string> FilesUnder(const std::string& root) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto status = it->symlink_status(ec);
        if (!fs::is_directory(status))
            files.push_back(fs::relative(it->path(), root).string());
    }
    return files;
}

namespace {

void ChangeModes(const std::string& root, bool writable) {
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::error_code ec;
    auto apply = [&](const fs::path& p) {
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
    const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
    // Root regains its permitted set on exec from the bounding set, so the
    // capabilities must leave that too.
    for (int cap : caps)
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
            return false;
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int cap : caps) {
        const unsigned bit = 1u << cap;
        data[0].effective &= ~bit;
        data[0].permitted &= ~bit;
        data[0].inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

InstalledGame::InstalledGame(const std::string& exe, const std::string& startDir, const std::string& out,
                             const std::map<std::string, std::string>& env, bool readOnlyModes)
    : outDir(out) {
    const std::string stdoutPath = outDir + "/stdout.txt";
    const std::string stderrPath = outDir + "/stderr.txt";
    pid = fork();
    if (pid == 0) {
        const int o = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0)
            _exit(121);
        dup2(o, 1);
        dup2(e, 2);
        if (chdir(startDir.c_str()) != 0)
            _exit(120);
        for (const auto& [key, value] : env) {
            if (value.empty())
                unsetenv(key.c_str());
            else
                setenv(key.c_str(), value.c_str(), 1);
        }
        if (readOnlyModes && !DropModeOverride())
            _exit(123);
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        execv(exe.c_str(), argv);
        _exit(122);
    }
}

InstalledGame::~InstalledGame() {
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

int InstalledGame::WaitExit(int timeoutMs) {
    e2e::WaitFor([&] { return !Running(); }, timeoutMs);
    return exited ? exitStatus : -1;
}

bool InstalledGame::Running() {
    if (exited)
        return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return true;
    exited = true;
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

std::string InstalledGame::Stdout() const {
    return e2e::ReadFile(outDir + "/stdout.txt");
}

std::string InstalledGame::Stderr() const {
    return e2e::ReadFile(outDir + "/stderr.txt");
}

bool InstalledGame::WaitForOutput(const std::string& text, int timeoutMs) {
    e2e::WaitFor([&] { return Stdout().find(text) != std::string::npos || !Running(); }, timeoutMs);
    return Stdout().find(text) != std::string::npos;
}

} // namespace installtest
