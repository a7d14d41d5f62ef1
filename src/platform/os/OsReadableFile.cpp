#include "platform/os/OsReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace os {

namespace {

void SetError(ReadableFileError* error, bool exists, const std::string& reason) {
    if (error) {
        error->exists = exists;
        error->reason = reason;
    }
}

// An open descriptor of a regular file no larger than `maxBytes`, or -1.
// O_NONBLOCK keeps open() of a FIFO without writer from waiting; the flag is
// cleared again for the regular file that passed, where it means nothing.
int OpenChecked(const std::string& path, int64_t maxBytes, ReadableFileError* error, int64_t* size) {
    SetError(error, false, "");
    if (path.empty()) {
        SetError(error, false, "empty file name");
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        SetError(error, e != ENOENT && e != ENOTDIR, std::strerror(e));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        SetError(error, true, std::strerror(e));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, true, S_ISDIR(st.st_mode) ? "not a regular file (a directory)" : "not a regular file");
        return -1;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        SetError(error, true, "larger than " + std::to_string(maxBytes) + " bytes");
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = static_cast<int64_t>(st.st_size);
    return fd;
}

} // namespace

bool ReadRegularFile(const std::string& path, std::string& out, int64_t maxBytes, ReadableFileError* error) {
    out.clear();
    int64_t size = 0;
    const int fd = OpenChecked(path, maxBytes, error, &size);
    if (fd < 0)
        return false;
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
            SetError(error, true, std::strerror(e));
            return false;
        }
        if (n == 0)
            break;
        // The file may grow while it is read; the bound still holds.
        if (static_cast<int64_t>(out.size()) + n > maxBytes) {
            ::close(fd);
            out.clear();
            SetError(error, true, "larger than " + std::to_string(maxBytes) + " bytes");
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

FILE* OpenRegularFile(const std::string& path, int64_t maxBytes, ReadableFileError* error) {
    const int fd = OpenChecked(path, maxBytes, error, nullptr);
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int e = errno;
        ::close(fd);
        SetError(error, true, std::strerror(e));
    }
    return f;
}

} // namespace os
