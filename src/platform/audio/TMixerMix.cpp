// The audio-thread half of TMixer: applying commands and mixing voices.

#include "platform/audio/TMixer.h"

#include "platform/audio/TOggStream.h"
#include "platform/audio/TSound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {
// Gain changes are spread over this many frames so volume steps do not click.
constexpr unsigned RAMP_FRAMES = 256;

uint64_t Status(uint32_t gen, bool playing) {
    return (static_cast<uint64_t>(gen) << 1) | (playing ? 1u : 0u);
}
} // namespace

void TMixer::Apply(const Command& c) {
    Live& v = live_[c.voice];
    v = Live{};
    if (c.type == CmdType::Stop)
        return;
    v.active = true;
    v.gen = c.gen;
    v.sound = c.sound;
    v.stream = c.stream;
    v.loop = c.loop;
}

void TMixer::EndVoice(int index, Live& v) {
    uint64_t expected = Status(v.gen, true);
    // Only the generation we mixed may be marked finished; a newer start wins.
    shared_[index].status.compare_exchange_strong(expected, Status(v.gen, false), std::memory_order_acq_rel);
    v.active = false;
    v.sound = nullptr;
    v.stream = nullptr;
}

void TMixer::MixVoice(int index, Live& v, float* out, unsigned frames) {
    Shared& s = shared_[index];
    uint64_t status = s.status.load(std::memory_order_acquire);
    if (status != Status(v.gen, true)) {
        // Stopped or restarted by the main thread; the source may already be gone.
        v.active = false;
        v.sound = nullptr;
        v.stream = nullptr;
        return;
    }
    if (s.paused.load(std::memory_order_relaxed))
        return;

    float vol = s.volume.load(std::memory_order_relaxed);
    float pan = s.pan.load(std::memory_order_relaxed);
    float depth = s.depth.load(std::memory_order_relaxed);
    // Balance panning: the centre plays both sides at full volume, a side pan
    // takes the other side down to silence. Depth moves a sound away from the
    // screen plane (in front or behind), which makes it quieter.
    float g = vol * (1.0f - 0.5f * std::fabs(depth));
    float targetL = g * (pan > 0 ? 1.0f - pan : 1.0f);
    float targetR = g * (pan < 0 ? 1.0f + pan : 1.0f);
    if (v.rampFromZero) {
        v.gainL = targetL;
        v.gainR = targetR;
        v.rampFromZero = false;
    }

    // Source frames for this block go into scratch_ first.
    unsigned have = 0;
    bool ended = false;
    float* src = scratch_.data();
    if (v.sound) {
        const float* data = v.sound->Data();
        size_t total = v.sound->GetFrames();
        while (have < frames) {
            if (v.pos >= total) {
                if (v.loop && total > 0) {
                    v.pos = 0;
                } else {
                    ended = true;
                    break;
                }
            }
            size_t n = std::min<size_t>(frames - have, total - v.pos);
            std::memcpy(src + have * 2, data + v.pos * 2, n * 2 * sizeof(float));
            v.pos += n;
            have += static_cast<unsigned>(n);
        }
    } else if (v.stream) {
        if (!v.stream->IsPrimed())
            return; // still decoding its first frames: wait in silence, keep position
        have = static_cast<unsigned>(v.stream->Read(src, frames));
        if (have < frames) {
            if (v.stream->IsDrained())
                ended = true;
            else
                statUnderruns_.fetch_add(1, std::memory_order_relaxed);
        }
    } else {
        ended = true;
    }

    float stepL = 0, stepR = 0;
    unsigned ramp = std::min(RAMP_FRAMES, frames);
    if (ramp > 0) {
        stepL = (targetL - v.gainL) / static_cast<float>(ramp);
        stepR = (targetR - v.gainR) / static_cast<float>(ramp);
    }
    float gl = v.gainL, gr = v.gainR;
    for (unsigned i = 0; i < have; ++i) {
        if (i < ramp) {
            gl += stepL;
            gr += stepR;
        } else {
            gl = targetL;
            gr = targetR;
        }
        out[i * 2] += src[i * 2] * gl;
        out[i * 2 + 1] += src[i * 2 + 1] * gr;
    }
    v.gainL = targetL;
    v.gainR = targetR;
    s.position.fetch_add(have, std::memory_order_relaxed);
    if (ended)
        EndVoice(index, v);
}

void TMixer::Mix(float* out, unsigned frames) {
    auto t0 = std::chrono::steady_clock::now();
    // Commands first, so a start and a volume set in the same frame arrive together.
    uint64_t tail = queueTail_.load(std::memory_order_relaxed);
    uint64_t head = queueHead_.load(std::memory_order_acquire);
    uint64_t lastSeq = 0;
    for (; tail != head; ++tail) {
        const Command& c = queue_[tail % QUEUE_SIZE];
        Apply(c);
        lastSeq = c.seq;
    }
    queueTail_.store(tail, std::memory_order_release);

    std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
    const unsigned chunkMax = static_cast<unsigned>(scratch_.size() / 2);
    for (unsigned done = 0; done < frames;) {
        unsigned n = std::min(chunkMax, frames - done);
        for (int i = 0; i < VOICES; ++i) {
            if (live_[i].active)
                MixVoice(i, live_[i], out + static_cast<size_t>(done) * 2, n);
        }
        done += n;
    }
    uint64_t clipped = 0;
    for (size_t i = 0, n = static_cast<size_t>(frames) * 2; i < n; ++i) {
        float x = out[i];
        if (x > 1.0f) {
            out[i] = 1.0f;
            ++clipped;
        } else if (x < -1.0f) {
            out[i] = -1.0f;
            ++clipped;
        }
    }
    // Only now has this block stopped reading any source replaced by these commands.
    if (lastSeq != 0)
        appliedSeq_.store(lastSeq, std::memory_order_release);

    auto ns = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
    statBlocks_.fetch_add(1, std::memory_order_relaxed);
    statFrames_.fetch_add(frames, std::memory_order_relaxed);
    statMixNanos_.fetch_add(ns, std::memory_order_relaxed);
    if (clipped)
        statClipped_.fetch_add(clipped, std::memory_order_relaxed);
    if (ns > statMaxBlock_.load(std::memory_order_relaxed))
        statMaxBlock_.store(ns, std::memory_order_relaxed);
}
