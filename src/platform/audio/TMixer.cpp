/*
 * Runs the main thread's side of the voices: a start or stop takes a new sequence number, retires
 * the old source, raises the voice's generation, publishes it in status and then, where needed,
 * queues a command for Mix(). Levels and pause skip the queue and go straight into atomics. A
 * retired source waits in retired_ until Mix() reports its number or a later one. Offline, the
 * queue is not used and a started source counts as finished at once.
 */
#include "platform/audio/TMixer.h"

#include "platform/audio/TOggStream.h"
#include "platform/audio/TSound.h"

#include <algorithm>

namespace {
constexpr unsigned SCRATCH_FRAMES = 4096;

// Generation 3 gives 7 while playing and 6 once ended, so one atomic compare checks both facts.
uint64_t Status(uint32_t gen, bool playing) {
    return (static_cast<uint64_t>(gen) << 1) | (playing ? 1u : 0u);
}

// NaN fails both comparisons below and would pass into the mix, so it becomes 0, which is silence
// for a volume and the centre for pan and depth.
float Clamp(float v, float lo, float hi) {
    if (!(v == v)) // NaN
        return lo > 0 ? lo : 0.0f;
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

TMixer::TMixer() : queue_(QUEUE_SIZE), scratch_(SCRATCH_FRAMES * 2, 0.0f) {
    retired_.reserve(256);
}

TMixer::~TMixer() {
    decoder_.Shutdown();
}

int TMixer::AllocVoice() {
    for (int i = 0; i < VOICES; ++i) {
        if (!owners_[i].reserved) {
            owners_[i].reserved = true;
            shared_[i].volume.store(1.0f, std::memory_order_relaxed);
            shared_[i].pan.store(0.0f, std::memory_order_relaxed);
            shared_[i].depth.store(0.0f, std::memory_order_relaxed);
            shared_[i].paused.store(false, std::memory_order_relaxed);
            return i;
        }
    }
    return -1;
}

void TMixer::FreeVoice(int voice) {
    if (!Valid(voice))
        return;
    // The stop also raises the generation, so a late end of the old sound cannot touch the voice's
    // next user.
    Stop(voice);
    owners_[voice].reserved = false;
}

void TMixer::PlaySound(int voice, std::shared_ptr<const TSound> sound, bool loop, bool paused) {
    if (!Valid(voice) || !sound)
        return;
    const TSound* raw = sound.get();
    Start(voice, CmdType::PlaySound, std::move(sound), raw, nullptr, loop, paused);
}

void TMixer::PlayStream(int voice, std::shared_ptr<TOggStream> stream, bool paused) {
    if (!Valid(voice) || !stream)
        return;
    if (!offline_ && !decoder_.Add(stream)) {
        // Nothing would ever decode it: end the voice as an offline mixer would.
        stream->Close();
        Stop(voice);
        return;
    }
    // The stream goes in twice: as the holder that keeps it alive for the mixer, and as the typed
    // pointer that Retire closes.
    Start(voice, CmdType::PlayStream, stream, nullptr, stream, stream->IsLooping(), paused);
}

void TMixer::Start(int voice, CmdType type, std::shared_ptr<const void> holder, const TSound* sound,
                   std::shared_ptr<TOggStream> stream, bool loop, bool paused) {
    Owner& o = owners_[voice];
    Shared& s = shared_[voice];
    uint64_t seq = nextSeq_++;
    // The old source is filed under the number of the command that replaces it. If that command is
    // dropped, a later one releases it too: a source filed under 8 goes once 9 is reported.
    Retire(o, seq);
    o.gen++;
    s.paused.store(paused, std::memory_order_relaxed);
    s.position.store(0, std::memory_order_relaxed);
    if (offline_) {
        // Nothing would ever drain it: the sound has "played" already.
        if (stream)
            stream->Close();
        s.status.store(Status(o.gen, false), std::memory_order_release);
        return;
    }
    Command c;
    c.type = type;
    c.voice = voice;
    c.gen = o.gen;
    c.seq = seq;
    c.sound = sound;
    c.stream = stream.get();
    c.loop = loop;
    // The status must show the new generation before the mixer can see the
    // command; otherwise it could take the start for a stale one and drop it.
    s.status.store(Status(o.gen, true), std::memory_order_release);
    // A full queue ends the voice at once; left as playing it would never finish, since the mixer
    // knows nothing of it.
    if (!Push(c)) {
        if (stream)
            stream->Close();
        s.status.store(Status(o.gen, false), std::memory_order_release);
        return;
    }
    // Until here the parameters kept the source alive; after a failed push they drop it, as the
    // mixer never got its pointer.
    o.holder = std::move(holder);
    o.stream = std::move(stream);
}

void TMixer::Stop(int voice) {
    if (!Valid(voice))
        return;
    Owner& o = owners_[voice];
    Shared& s = shared_[voice];
    // Read before Retire, which empties the holder.
    bool hadSource = o.holder != nullptr;
    uint64_t seq = nextSeq_++;
    Retire(o, seq);
    o.gen++;
    // The status changes first: the mixer stops reading the voice as soon as it
    // sees a generation it was not started with.
    s.status.store(Status(o.gen, false), std::memory_order_release);
    // Sources retired by commands that a full queue dropped wait for the next
    // command the mixer applies; a stop of an idle voice sends one as well, so
    // they do not wait for the next sound to be played.
    if (!offline_ && (hadSource || !retired_.empty())) {
        Command c;
        c.type = CmdType::Stop;
        c.voice = voice;
        c.gen = o.gen;
        c.seq = seq;
        // The result is not needed: the status above already silences the voice, and the source
        // waits in retired_.
        Push(c);
    }
    CollectRetired();
}

void TMixer::Retire(Owner& o, uint64_t seq) {
    if (o.stream)
        o.stream->Close();
    o.stream.reset();
    if (o.holder) {
        if (offline_)
            o.holder.reset();
        else
            retired_.push_back(Retired{seq, std::move(o.holder)});
    }
    o.holder.reset();
}

// Drops references on the main thread, so freeing a source does not fall to Mix(). The acquire
// pairs with the release store that Mix() makes after the block's last read.
void TMixer::CollectRetired() {
    uint64_t applied = appliedSeq_.load(std::memory_order_acquire);
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(),
                                  [applied](const Retired& r) { return r.seq <= applied; }),
                   retired_.end());
}

bool TMixer::Push(const Command& c) {
    CollectRetired();
    uint64_t head = queueHead_.load(std::memory_order_relaxed);
    uint64_t tail = queueTail_.load(std::memory_order_acquire);
    // Both counters keep growing and wrap only when used as an index: head 1034 and tail 10 mean
    // 1024 waiting, so the queue is full.
    if (head - tail >= QUEUE_SIZE) {
        statDropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    queue_[head % QUEUE_SIZE] = c;
    queueHead_.store(head + 1, std::memory_order_release);
    return true;
}

void TMixer::SetPaused(int voice, bool paused) {
    if (Valid(voice))
        shared_[voice].paused.store(paused, std::memory_order_relaxed);
}

void TMixer::SetVolume(int voice, float volume) {
    if (Valid(voice))
        shared_[voice].volume.store(Clamp(volume, 0.0f, MAX_VOLUME), std::memory_order_relaxed);
}

void TMixer::SetPan(int voice, float pan) {
    if (Valid(voice))
        shared_[voice].pan.store(Clamp(pan, -1.0f, 1.0f), std::memory_order_relaxed);
}

void TMixer::SetDepth(int voice, float depth) {
    if (Valid(voice))
        shared_[voice].depth.store(Clamp(depth, -1.0f, 1.0f), std::memory_order_relaxed);
}

bool TMixer::IsPlaying(int voice) const {
    return Valid(voice) && (shared_[voice].status.load(std::memory_order_acquire) & 1u) != 0;
}

bool TMixer::IsPaused(int voice) const {
    return Valid(voice) && shared_[voice].paused.load(std::memory_order_relaxed);
}

uint64_t TMixer::GetPosition(int voice) const {
    return Valid(voice) ? shared_[voice].position.load(std::memory_order_relaxed) : 0;
}

void TMixer::SetOffline(bool offline) {
    // Set before the loop, because Retire drops a holder directly only when offline; the number 0
    // passed below is then unused.
    offline_ = offline;
    if (offline) {
        // No mixer runs any more: every source can go now.
        for (int i = 0; i < VOICES; ++i) {
            if (owners_[i].holder) {
                Retire(owners_[i], 0);
                owners_[i].gen++;
                shared_[i].status.store(Status(owners_[i].gen, false), std::memory_order_release);
            }
            live_[i] = Live{};
        }
        retired_.clear();
        // Skips commands still waiting, as their raw pointers may refer to sources just released.
        queueTail_.store(queueHead_.load());
    }
}

// Counters are read one by one, so a block finishing meanwhile can show in some and not in others.
TMixer::Stats TMixer::GetStats() const {
    Stats s;
    s.blocks = statBlocks_.load(std::memory_order_relaxed);
    s.frames = statFrames_.load(std::memory_order_relaxed);
    s.underruns = statUnderruns_.load(std::memory_order_relaxed);
    s.droppedCommands = statDropped_.load(std::memory_order_relaxed);
    s.mixNanos = statMixNanos_.load(std::memory_order_relaxed);
    s.maxBlockNanos = statMaxBlock_.load(std::memory_order_relaxed);
    s.clippedSamples = statClipped_.load(std::memory_order_relaxed);
    return s;
}
