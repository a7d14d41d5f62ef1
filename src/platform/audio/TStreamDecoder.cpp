#include "platform/audio/TStreamDecoder.h"

#include "platform/audio/TOggStream.h"

#include <chrono>
#include <system_error>
#include <ctime>

namespace {
uint64_t ThreadCpuNanos() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}
} // namespace

TStreamDecoder::TStreamDecoder() = default;

TStreamDecoder::~TStreamDecoder() {
    Shutdown();
}

bool TStreamDecoder::Add(std::shared_ptr<TOggStream> stream) {
    if (!stream)
        return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            stop_ = false;
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                // Out of threads: this stream stays silent, nothing else breaks.
                return false;
            }
        }
        incoming_.push_back(std::move(stream));
    }
    wake_.notify_one();
    return true;
}

void TStreamDecoder::Shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.clear();
    openCount_.store(0, std::memory_order_relaxed);
}

void TStreamDecoder::Run() {
    std::vector<std::shared_ptr<TOggStream>> streams;
    streams.reserve(16);
    uint64_t cpuStart = ThreadCpuNanos();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A third of the ring's length is far shorter than the time the mixer
            // needs to drain it, so 5 ms naps never let a ring run dry.
            wake_.wait_for(lock, std::chrono::milliseconds(5),
                           [this] { return stop_ || !incoming_.empty(); });
            if (stop_)
                break;
            for (auto& s : incoming_)
                streams.push_back(std::move(s));
            incoming_.clear();
        }
        bool busy = true;
        // Keep filling while any stream took data, so a fresh stream is primed at once.
        while (busy) {
            busy = false;
            for (size_t i = 0; i < streams.size();) {
                if (streams[i]->IsClosed()) {
                    streams[i] = std::move(streams.back());
                    streams.pop_back();
                    continue;
                }
                busy |= streams[i]->Fill();
                ++i;
            }
        }
        openCount_.store(streams.size(), std::memory_order_relaxed);
        cpuNanos_.store(ThreadCpuNanos() - cpuStart, std::memory_order_relaxed);
    }
    streams.clear();
}
