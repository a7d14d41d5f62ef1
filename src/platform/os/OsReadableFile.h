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

struct ReadableFileError {
    bool exists = false;  // something is there (the failure is not "no such file")
    std::string reason;   // empty on success; else e.g. "not a regular file", strerror text
};

// The whole regular file into `out` (emptied first). False when it cannot be
// opened, is not a regular file, is larger than `maxBytes` or a read fails;
// `error` then holds why.
bool ReadRegularFile(const std::string& path, std::string& out, int64_t maxBytes,
                     ReadableFileError* error = nullptr);

// A regular file opened for reading as a stdio stream (blocking reads, as
// decoders expect), or null with `error` set. The caller closes it.
FILE* OpenRegularFile(const std::string& path, int64_t maxBytes, ReadableFileError* error = nullptr);

} // namespace os
