#pragma once
// A music stream: an Ogg Vorbis file decoded ahead, on the stream decoder's
// thread, into a ring buffer that the mixer drains. The two sides share only the
// ring's two counters and a few flags, all atomic, so neither ever waits for the
// other: an empty ring is heard as a short gap, never as a stall.

#include "platform/audio/TLinearResampler.h"
#include "platform/audio/TOggReader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TOggStream {
public:
    // About 1.5 s of audio at 44.1 kHz; a power of two so indices wrap by mask.
    static constexpr size_t RING_FRAMES = 65536;
    // The mixer starts a stream once this much is decoded, so it does not begin
    // with a gap.
    static constexpr size_t PRIME_FRAMES = 8192;

    // Opens the file and reads its headers (no audio is decoded here). Null on
    // failure, with the reason in *error.
    static std::shared_ptr<TOggStream> Open(const std::string& url, bool loop, std::string* error);

    // ---- decoder thread ----
    // Decodes until the ring is full or the file ends. Returns true when it wrote
    // anything.
    bool Fill();

    // ---- mixer thread ----
    // Copies up to `frames` frames out of the ring. Returns the count copied.
    size_t Read(float* out, size_t frames);
    bool IsPrimed() const { return primed_.load(std::memory_order_acquire); }
    // The file ended (or broke) and every decoded frame was read.
    bool IsDrained() const;

    // ---- any thread ----
    void Close() { closed_.store(true, std::memory_order_release); }
    bool IsClosed() const { return closed_.load(std::memory_order_acquire); }
    bool HasFailed() const { return failed_.load(std::memory_order_acquire); }
    bool IsLooping() const { return loop_; }
    uint64_t GetLoopsCompleted() const { return loops_.load(std::memory_order_relaxed); }
    uint64_t GetFramesRead() const { return readPos_.load(std::memory_order_relaxed); }
    const std::string& GetUrl() const { return url_; }

    // The decoder's error text; read it only once HasFailed() is true.
    const std::string& GetError() const { return error_; }

private:
    size_t FreeSpace() const;
    void Write(const float* frames, size_t count);

    std::string url_;
    bool loop_ = false;
    TOggReader reader_;
    TLinearResampler resampler_{44100, 44100};
    std::vector<float> ring_;
    std::vector<float> decodeBuf_;
    std::vector<float> convertBuf_;
    size_t convertUsed_ = 0; // frames of convertBuf_ already in the ring
    size_t convertCount_ = 0;
    // Rewinds in a row that gave no audio; a looping empty file would spin for ever.
    int emptyPasses_ = 0;
    std::atomic<uint64_t> writePos_{0};
    std::atomic<uint64_t> readPos_{0};
    std::atomic<bool> eof_{false};
    std::atomic<bool> primed_{false};
    std::atomic<bool> closed_{false};
    std::atomic<bool> failed_{false};
    std::atomic<uint64_t> loops_{0};
    std::string error_;
};
