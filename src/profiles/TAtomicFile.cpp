#include "profiles/TAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string Reason(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    return 1;
}

} // namespace

int TAtomicFile::Write(const std::string& path, const std::string& bytes, std::string& error) {
    if (path.empty()) {
        error = "empty file name";
        return 0;
    }
    const std::string temp = TempPath(path);
    // A file that is replaced keeps its permissions; a new one gets the
    // usual ones (subject to the umask).
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            error = "the name is a folder";
            return 0;
        }
        mode = old.st_mode & 07777;
    }
    // A temporary left by an earlier crash (or anything planted under its
    // name) is removed rather than written through.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = Reason("cannot create the temporary file");
        return 0;
    }
    const char* failedStep = nullptr;
    if (!WriteAll(fd, bytes))
        failedStep = "cannot write the temporary file";
    else if (::fchmod(fd, mode) != 0)
        failedStep = "cannot set the permissions of the temporary file";
    else if (::fsync(fd) != 0)
        failedStep = "cannot sync the temporary file";
    if (failedStep) {
        error = Reason(failedStep);
        ::close(fd);
        ::unlink(temp.c_str());
        return 0;
    }
    if (::close(fd) != 0) {
        error = Reason("cannot close the temporary file");
        ::unlink(temp.c_str());
        return 0;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason("cannot replace the file");
        ::unlink(temp.c_str());
        return 0;
    }
    // The rename itself is durable only once the folder is synced; the new
    // contents are in place already, so a failure here is not an error.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 1;
}
