#pragma once
// Reading files named by outside data (manifests, settings, language lists):
// such a name may point at a FIFO, a device or a directory, and open() of a
// FIFO waits for a writer that never comes. These functions open without
// waiting, refuse everything that is not a regular file and say why in the
// system's words.
#include <cstdint>
#include <cstdio>
#include <string>

namespace os {

// How opening or reading a file ended.
constexpr int READ_OK = 0;
constexpr int READ_MISSING = 1;     // no such file (or a link to none)
constexpr int READ_NOT_REGULAR = 2; // a folder, FIFO, device or socket
constexpr int READ_TOO_LARGE = 3;   // more than maxBytes
constexpr int READ_FAILED = 4;      // exists, but the system refused (reason says why)

struct ReadableFileError {
    int result = READ_OK;
    bool exists = false;  // something is there (the failure is not "no such file")
    std::string reason;   // empty on success; else e.g. "not a regular file", strerror text
};

// A descriptor of a regular file no larger than `maxBytes`, opened without
// waiting on a FIFO (blocking reads from then on), or -1 with `error` set.
// `size` (when given) gets the file's size. The caller closes it.
int OpenRegularDescriptor(const std::string& path, int64_t maxBytes, ReadableFileError* error, int64_t* size);

// A regular file opened for reading as a stdio stream (blocking reads, as
// decoders expect), or null with `error` set. The caller closes it.
FILE* OpenRegularFile(const std::string& path, int64_t maxBytes, ReadableFileError* error = nullptr);

} // namespace os
