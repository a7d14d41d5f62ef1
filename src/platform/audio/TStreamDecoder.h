#pragma once
// The thread that decodes music ahead of the mixer. It wakes when a stream is
// added and every few milliseconds, tops up every open stream's ring buffer and
// drops the streams that were closed. The main thread only adds streams (under
// a lock the mixer never touches, held for a push); decoding runs outside it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TOggStream;

class TStreamDecoder {
public:
    TStreamDecoder();
    ~TStreamDecoder();
    TStreamDecoder(const TStreamDecoder&) = delete;
    TStreamDecoder& operator=(const TStreamDecoder&) = delete;

    // Starts decoding the stream (the thread starts with the first stream).
    // False when the thread cannot be started; the stream is then not decoded.
    bool Add(std::shared_ptr<TOggStream> stream);
    // Stops the thread; streams added later start it again.
    void Shutdown();

    size_t GetOpenStreamCount() const { return openCount_.load(std::memory_order_relaxed); }
    // CPU time the decoder thread used so far, in nanoseconds.
    uint64_t GetCpuNanos() const { return cpuNanos_.load(std::memory_order_relaxed); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<TOggStream>> incoming_;
    std::thread thread_;
    bool stop_ = false;
    std::atomic<size_t> openCount_{0};
    std::atomic<uint64_t> cpuNanos_{0};
};
