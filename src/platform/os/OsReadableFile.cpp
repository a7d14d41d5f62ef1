/*
 * Opens a path without waiting, then checks the opened descriptor rather than the name, so the
 * file judged is the very one the caller reads even if the path is swapped meanwhile.
 * OpenRegularDescriptor does the work and OpenRegularFile wraps its descriptor in a stream; on
 * success the caller owns the result, on failure the descriptor is closed here.
 */
#include "platform/os/OsReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace os {

namespace {

void SetError(ReadableFileError* error, int result, const std::string& reason) {
    if (error) {
        error->result = result;
        // True for failures other than a missing file; a successful open leaves it false.
        error->exists = result != READ_OK && result != READ_MISSING;
        error->reason = reason;
    }
}

} // namespace

// O_NONBLOCK keeps open() of a FIFO without writer from waiting; the flag is
// cleared again for the regular file that passed, where it means nothing.
int OpenRegularDescriptor(const std::string& path, int64_t maxBytes, ReadableFileError* error, int64_t* size) {
    SetError(error, READ_OK, "");
    if (path.empty()) {
        SetError(error, READ_MISSING, std::strerror(ENOENT));
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since later calls could change errno.
        const int e = errno;
        // ENOTDIR means that a part before the last is not a folder, so the file cannot exist
        // either.
        SetError(error, e == ENOENT || e == ENOTDIR ? READ_MISSING : READ_FAILED, std::strerror(e));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        SetError(error, READ_FAILED, std::strerror(e));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, READ_NOT_REGULAR, S_ISDIR(st.st_mode) ? "not a regular file (a directory)" : "not a regular file");
        return -1;
    }
    // A file of exactly maxBytes passes.
    if (st.st_size > maxBytes) {
        ::close(fd);
        SetError(error, READ_TOO_LARGE, "larger than " + std::to_string(maxBytes) + " bytes");
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = static_cast<int64_t>(st.st_size);
    return fd;
}

FILE* OpenRegularFile(const std::string& path, int64_t maxBytes, ReadableFileError* error) {
    const int fd = OpenRegularDescriptor(path, maxBytes, error, nullptr);
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int e = errno;
        ::close(fd);
        SetError(error, READ_FAILED, std::strerror(e));
    }
    return f;
}

} // namespace os
