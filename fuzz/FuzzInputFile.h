#pragma once
// Hands a fuzz input to code that reads files by name: the bytes live in an
// anonymous in-memory file of this process, named through /proc/self/fd, so
// no run (nor a crash or a stopped fuzzer) leaves a file behind.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzInputFile {
public:
    explicit FuzzInputFile(const char* name) : _fd(memfd_create(name, MFD_CLOEXEC)) {
        if (_fd >= 0)
            _path = "/proc/self/fd/" + std::to_string(_fd);
    }
    ~FuzzInputFile() {
        if (_fd >= 0)
            close(_fd);
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    // The path that reads `size` bytes of `data`; empty when no file could be made.
    const std::string& Hold(const uint8_t* data, size_t size) {
        if (_fd < 0 || ftruncate(_fd, 0) != 0)
            return _none;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(_fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                return _none;
            done += static_cast<size_t>(n);
        }
        return _path;
    }

private:
    int _fd;
    std::string _path;
    std::string _none;
};
