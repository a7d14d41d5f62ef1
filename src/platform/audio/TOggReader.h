#pragma once
// Reads Ogg Vorbis files as interleaved stereo float frames at the file's own rate.
// Mono files are doubled onto both sides; files with more than two channels keep
// the first two. Files come from outside, so every failure is a return value with
// a readable text, never a crash.

#include <cstdint>
#include <memory>
#include <string>

class TOggReader {
public:
    // Files larger than this are refused before libvorbisfile sees them.
    static constexpr int64_t MAX_FILE_BYTES = 256ll * 1024 * 1024;

    TOggReader();
    ~TOggReader();
    TOggReader(const TOggReader&) = delete;
    TOggReader& operator=(const TOggReader&) = delete;

    // Opens the file and reads its headers. Returns false and fills GetError() when
    // the file is missing, not a regular file, too large or not Ogg Vorbis.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return vf_ != nullptr; }

    int GetRate() const { return rate_; }
    int GetChannels() const { return channels_; }
    // Total length in frames when the file reports it, -1 otherwise.
    int64_t GetTotalFrames() const { return totalFrames_; }

    // Decodes up to maxFrames frames into dst (2 floats per frame). Returns the
    // number of frames written, 0 at the end of the file, -1 on an unrecoverable
    // decoding error (GetError() tells which).
    long ReadFrames(float* dst, long maxFrames);
    // Back to the first frame, for seamless loops.
    bool Rewind();

    const std::string& GetError() const { return error_; }

    // True when the file opens as Ogg Vorbis (headers only, nothing decoded).
    static bool Test(const std::string& path, std::string* error = nullptr);

private:
    struct VorbisFile;
    VorbisFile* vf_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    int64_t totalFrames_ = -1;
    std::string path_;
    std::string error_;
};
