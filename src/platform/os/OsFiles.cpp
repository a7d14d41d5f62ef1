#include "platform/os/OsFiles.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string Reason(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links to the file they name, so a link in place of a file
// keeps pointing at it after the replacement. A dangling link gives the name
// the file will be created under; a loop gives up after the usual bound.
std::string ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return current;
        link.resize(static_cast<size_t>(n));
        if (link[0] != '/' && current.find('/') != std::string::npos)
            link = FolderOf(current) + "/" + link;
        current = link;
    }
    // Still a link after the bound: a loop. Its name is refused below.
    return current;
}

// A file-size limit (RLIMIT_FSIZE) would otherwise end the process in the
// middle of a write; ignored, the write fails with EFBIG and the save with it.
// A handler someone installed on purpose is left alone.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
        }
    });
}

// Opens a temporary of a fresh name next to `target`, exclusively and never
// through a link, so nothing left or planted under any name is written
// through and two writers never share one. 0666 lets the umask decide.
int CreateTemporary(const std::string& target, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    const auto pid = static_cast<unsigned long>(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const unsigned long mix = (static_cast<unsigned long>(now.tv_nsec) * 2654435761UL) ^
                                  (static_cast<unsigned long>(counter.fetch_add(1)) << 20);
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".tmp-%lu-%06lx", pid, mix & 0xFFFFFFUL);
        temp = target + suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

int FileType(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return FILETYPE_NONE;
    if (S_ISDIR(st.st_mode))
        return FILETYPE_DIR;
    return FILETYPE_FILE;
}

int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

bool CreateFile(const std::string& path) {
    if (path.empty())
        return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool DeleteFile(const std::string& path) {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool CreateDir(const std::string& path) {
    return !path.empty() && ::mkdir(path.c_str(), 0755) == 0;
}

bool DeleteDir(const std::string& path) {
    return !path.empty() && ::rmdir(path.c_str()) == 0;
}

std::vector<std::string> ListDir(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (!dir)
        return names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadWholeFile(const std::string& path, std::string& out, int64_t maxBytes) {
    return ReadRegularFile(path, out, maxBytes) == READ_OK;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.empty())
        return fail("empty file name");
    IgnoreFileSizeSignal();
    const std::string target = ResolveLinks(path);
    mode_t keepMode = 0;
    bool replacing = false;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return fail("the name is a folder");
        if (!S_ISREG(old.st_mode))
            return fail("the name is no regular file");
        keepMode = old.st_mode & 07777;
        replacing = true;
    } else if (errno != ENOENT) {
        return fail(Reason("cannot look at the file"));
    }
    std::string temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0)
        return fail(Reason("cannot create the temporary file"));
    const char* failedStep = nullptr;
    if (!WriteAll(fd, data))
        failedStep = "cannot write the temporary file";
    // A new file was created with 0666 and the umask applied by the kernel.
    else if (replacing && ::fchmod(fd, keepMode) != 0)
        failedStep = "cannot set the permissions of the temporary file";
    else if (::fsync(fd) != 0)
        failedStep = "cannot sync the temporary file";
    if (failedStep) {
        const std::string why = Reason(failedStep);
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(why);
    }
    if (::close(fd) != 0) {
        const std::string why = Reason("cannot close the temporary file");
        ::unlink(temp.c_str());
        return fail(why);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = Reason("cannot replace the file");
        ::unlink(temp.c_str());
        return fail(why);
    }
    // The rename is durable only once the folder is synced; the new content is
    // in place already, so a failure here is no failed write.
    const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteIntoFile(const std::string& path, std::string_view data, bool atEnd, std::string* reason) {
    auto fail = [&](int fd) {
        const int saved = errno;
        if (fd >= 0)
            ::close(fd);
        if (reason)
            *reason = std::strerror(saved);
        return false;
    };
    if (path.empty()) {
        errno = ENOENT;
        return fail(-1);
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(-1);
    if (::lseek(fd, 0, atEnd ? SEEK_END : SEEK_SET) < 0 || !WriteAll(fd, data))
        return fail(fd);
    if (::close(fd) != 0)
        return fail(-1);
    return true;
}

int ReadRegularFile(const std::string& path, std::string& out, int64_t maxBytes, std::string* reason) {
    out.clear();
    auto fail = [&](int result, const std::string& text) {
        if (reason)
            *reason = text;
        return result;
    };
    ReadableFileError error;
    int64_t size = 0;
    const int fd = OpenRegularDescriptor(path, maxBytes, &error, &size);
    if (fd < 0)
        return fail(error.result, error.reason);
    out.reserve(static_cast<size_t>(size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            out.clear();
            return fail(READ_FAILED, std::strerror(e));
        }
        if (n == 0)
            break;
        // The file may grow while we read it; the bound still holds.
        if (static_cast<int64_t>(out.size()) + n > maxBytes) {
            ::close(fd);
            out.clear();
            return fail(READ_TOO_LARGE, "larger than " + std::to_string(maxBytes) + " bytes");
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return READ_OK;
}

long TemporaryWriterPid(const std::string& name) {
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark == 0)
        return -1;
    const std::string tail = name.substr(mark + 5);
    const size_t dash = tail.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 10 || tail.size() - dash - 1 != 6)
        return -1;
    for (size_t i = 0; i < dash; ++i)
        if (tail[i] < '0' || tail[i] > '9')
            return -1;
    for (size_t i = dash + 1; i < tail.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(tail[i])) ||
            std::isupper(static_cast<unsigned char>(tail[i])))
            return -1;
    const long pid = std::strtol(tail.substr(0, dash).c_str(), nullptr, 10);
    return pid > 0 ? pid : -1;
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, int maxAgeSeconds) {
    std::vector<std::string> removed;
    const std::string base = folder.empty() ? "." : folder;
    const time_t now = ::time(nullptr);
    for (const std::string& name : ListDir(base)) {
        const long pid = TemporaryWriterPid(name);
        if (pid < 0)
            continue;
        const std::string path = base + "/" + name;
        struct stat st {};
        // Our writer makes plain files only; a link or folder of that name
        // is someone else's.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const bool writerGone = pid == static_cast<long>(::getpid()) ||
                                (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        const bool old = now - st.st_mtime > maxAgeSeconds;
        if ((writerGone || old) && ::unlink(path.c_str()) == 0)
            removed.push_back(name);
    }
    return removed;
}

std::string CurrentDir() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size()))
        return {};
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

bool ChangeDir(const std::string& path) {
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

} // namespace os
