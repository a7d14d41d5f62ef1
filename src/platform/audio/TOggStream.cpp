/*
 * Feeds a lock-free ring of stereo frames at the mixer's rate: Fill decodes a chunk, resamples it
 * and writes it, and Read takes frames out. Fill alone moves writePos_ and Read alone moves
 * readPos_, so each may have just one calling thread at a time. The positions count frames since
 * the start and are masked to an index only on access. Open must come first, since it sizes the
 * buffers.
 */
#include "platform/audio/TOggStream.h"

#include "platform/audio/TMixer.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t DECODE_CHUNK = 2048;
}

std::shared_ptr<TOggStream> TOggStream::Open(const std::string& url, bool loop, std::string* error) {
    auto s = std::make_shared<TOggStream>();
    if (!s->reader_.Open(url)) {
        if (error)
            *error = s->reader_.GetError();
        return nullptr;
    }
    s->url_ = url;
    s->loop_ = loop;
    s->resampler_ = TLinearResampler(s->reader_.GetRate(), TMixer::SAMPLE_RATE);
    s->ring_.assign(RING_FRAMES * 2, 0.0f);
    s->decodeBuf_.assign(DECODE_CHUNK * 2, 0.0f);
    // Holds a whole converted chunk. At the lowest rate the reader accepts, 1000, that is
    // ceil(2049 * 44.1) + 1 = 90362 frames.
    s->convertBuf_.assign(s->resampler_.MaxOutputFor(DECODE_CHUNK) * 2, 0.0f);
    return s;
}

size_t TOggStream::FreeSpace() const {
    uint64_t w = writePos_.load(std::memory_order_relaxed);
    // The acquire ensures that Read has finished copying from the slots counted as free here.
    uint64_t r = readPos_.load(std::memory_order_acquire);
    return RING_FRAMES - static_cast<size_t>(w - r);
}

void TOggStream::Write(const float* frames, size_t count) {
    uint64_t w = writePos_.load(std::memory_order_relaxed);
    // The mask needs RING_FRAMES to be a power of two. With 3 frames left before the end, a write
    // of 5 puts 3 there and 2 at the front.
    size_t at = static_cast<size_t>(w & (RING_FRAMES - 1));
    size_t first = std::min(count, RING_FRAMES - at);
    std::memcpy(ring_.data() + at * 2, frames, first * 2 * sizeof(float));
    if (count > first)
        std::memcpy(ring_.data(), frames + first * 2, (count - first) * 2 * sizeof(float));
    writePos_.store(w + count, std::memory_order_release);
}

bool TOggStream::Fill() {
    if (eof_.load(std::memory_order_relaxed) || closed_.load(std::memory_order_relaxed))
        return false;
    bool wrote = false;
    for (;;) {
        // First hand over what an earlier call converted but could not place.
        if (convertUsed_ < convertCount_) {
            size_t n = std::min(convertCount_ - convertUsed_, FreeSpace());
            if (n == 0)
                break;
            Write(convertBuf_.data() + convertUsed_ * 2, n);
            convertUsed_ += n;
            wrote = true;
            continue;
        }
        if (FreeSpace() < DECODE_CHUNK)
            break;
        long got = reader_.ReadFrames(decodeBuf_.data(), DECODE_CHUNK);
        if (got < 0) {
            // Stored before the flag's release, so a thread that acquires failed_ can read the
            // text.
            error_ = reader_.GetError();
            failed_.store(true, std::memory_order_release);
            eof_.store(true, std::memory_order_release);
            break;
        }
        if (got == 0) {
            if (loop_ && emptyPasses_ < 2) {
                // A rewind that gives nothing twice in a row means an empty file.
                if (!reader_.Rewind()) {
                    error_ = reader_.GetError();
                    failed_.store(true, std::memory_order_release);
                    eof_.store(true, std::memory_order_release);
                    break;
                }
                // The resampler keeps its history, so the seam blends the last frame into the
                // first.
                ++emptyPasses_;
                loops_.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            // By now the converted frames are all in the ring, so a later Fill can return at once
            // without losing any.
            eof_.store(true, std::memory_order_release);
            break;
        }
        emptyPasses_ = 0;
        if (resampler_.IsIdentity()) {
            std::memcpy(convertBuf_.data(), decodeBuf_.data(), static_cast<size_t>(got) * 2 * sizeof(float));
            convertCount_ = static_cast<size_t>(got);
        } else {
            size_t consumed = 0;
            // The buffer is sized for a full chunk, so all input is taken and consumed needs no
            // check.
            convertCount_ = resampler_.Process(decodeBuf_.data(), static_cast<size_t>(got),
                                               convertBuf_.data(), convertBuf_.size() / 2, &consumed);
        }
        convertUsed_ = 0;
    }
    uint64_t buffered = writePos_.load(std::memory_order_relaxed) - readPos_.load(std::memory_order_relaxed);
    // A file shorter than PRIME_FRAMES primes through eof_; otherwise the mixer would wait for it
    // forever.
    if (buffered >= PRIME_FRAMES || eof_.load(std::memory_order_relaxed))
        primed_.store(true, std::memory_order_release);
    return wrote;
}

size_t TOggStream::Read(float* out, size_t frames) {
    uint64_t r = readPos_.load(std::memory_order_relaxed);
    uint64_t w = writePos_.load(std::memory_order_acquire);
    size_t n = std::min(frames, static_cast<size_t>(w - r));
    size_t at = static_cast<size_t>(r & (RING_FRAMES - 1));
    size_t first = std::min(n, RING_FRAMES - at);
    std::memcpy(out, ring_.data() + at * 2, first * 2 * sizeof(float));
    if (n > first)
        std::memcpy(out + first * 2, ring_.data(), (n - first) * 2 * sizeof(float));
    readPos_.store(r + n, std::memory_order_release);
    return n;
}

bool TOggStream::IsDrained() const {
    // eof_ is set after the last write, so seeing it first guarantees that writePos_ below is
    // final.
    if (!eof_.load(std::memory_order_acquire))
        return false;
    return readPos_.load(std::memory_order_relaxed) == writePos_.load(std::memory_order_acquire);
}
