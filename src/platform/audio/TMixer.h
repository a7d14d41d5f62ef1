#pragma once
// Our software mixer: a fixed table of voices mixed into 44.1 kHz stereo float.
//
// Threads: the main thread owns the voice table's bookkeeping and sends changes;
// Mix() runs on the audio device's thread (or a test's). They share no lock.
// Volume, pan, depth and pause are atomics the mixer reads each block; starting
// and stopping a source travels through a single-producer ring of commands. The
// main thread keeps each source alive until the mixer reports, through the
// sequence number of the last command it applied, that it no longer reads it.
// Mix() never allocates, never locks and never touches the disk.

#include "platform/audio/TStreamDecoder.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class TSound;
class TOggStream;

class TMixer {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int VOICES = 64;
    static constexpr float MAX_VOLUME = 4.0f;

    TMixer();
    ~TMixer();
    TMixer(const TMixer&) = delete;
    TMixer& operator=(const TMixer&) = delete;

    // ---- main thread ----
    // Reserves a voice; -1 when all are taken.
    int AllocVoice();
    void FreeVoice(int voice);
    void PlaySound(int voice, std::shared_ptr<const TSound> sound, bool loop, bool paused);
    void PlayStream(int voice, std::shared_ptr<TOggStream> stream, bool paused);
    void Stop(int voice);
    void SetPaused(int voice, bool paused);
    void SetVolume(int voice, float volume);
    void SetPan(int voice, float pan);
    void SetDepth(int voice, float depth);
    bool IsPlaying(int voice) const;
    bool IsPaused(int voice) const;
    // Frames the voice has mixed since it was started.
    uint64_t GetPosition(int voice) const;

    // Without a device nobody calls Mix(); then a started source ends at once, so
    // nothing waits for a sound that cannot be heard.
    void SetOffline(bool offline);
    bool IsOffline() const { return offline_; }
    TStreamDecoder& GetDecoder() { return decoder_; }

    // ---- audio thread ----
    // Fills `frames` interleaved stereo frames.
    void Mix(float* out, unsigned frames);

    struct Stats {
        uint64_t blocks = 0;
        uint64_t frames = 0;
        uint64_t underruns = 0;       // blocks in which a stream had too little decoded
        uint64_t droppedCommands = 0; // commands lost to a full queue
        uint64_t mixNanos = 0;        // time spent inside Mix()
        uint64_t maxBlockNanos = 0;
        uint64_t clippedSamples = 0;
    };
    Stats GetStats() const;

private:
    enum class CmdType : uint8_t { PlaySound, PlayStream, Stop };
    struct Command {
        CmdType type = CmdType::Stop;
        int voice = 0;
        uint32_t gen = 0;
        uint64_t seq = 0;
        const TSound* sound = nullptr;
        TOggStream* stream = nullptr;
        bool loop = false;
    };
    static constexpr size_t QUEUE_SIZE = 1024;

    // What both threads see of a voice.
    struct Shared {
        // gen << 1 | playing. The main thread bumps gen on every start or stop;
        // the mixer clears "playing" only for the generation it is mixing.
        std::atomic<uint64_t> status{0};
        std::atomic<bool> paused{false};
        std::atomic<float> volume{1.0f};
        std::atomic<float> pan{0.0f};
        std::atomic<float> depth{0.0f};
        std::atomic<uint64_t> position{0};
    };
    // What only the mixer sees.
    struct Live {
        bool active = false;
        uint32_t gen = 0;
        const TSound* sound = nullptr;
        TOggStream* stream = nullptr;
        bool loop = false;
        size_t pos = 0;
        float gainL = 0, gainR = 0;
        bool rampFromZero = true;
    };
    // What only the main thread sees.
    struct Owner {
        bool reserved = false;
        uint32_t gen = 0;
        std::shared_ptr<const void> holder;
        std::shared_ptr<TOggStream> stream;
    };
    struct Retired {
        uint64_t seq;
        std::shared_ptr<const void> holder;
    };

    void Start(int voice, CmdType type, std::shared_ptr<const void> holder, const TSound* sound,
               std::shared_ptr<TOggStream> stream, bool loop, bool paused);
    void Retire(Owner& o, uint64_t seq);
    bool Push(const Command& c);
    void CollectRetired();
    void Apply(const Command& c);
    void MixVoice(int index, Live& v, float* out, unsigned frames);
    void EndVoice(int index, Live& v);
    bool Valid(int voice) const { return voice >= 0 && voice < VOICES; }

    std::array<Shared, VOICES> shared_;
    std::array<Live, VOICES> live_;
    std::array<Owner, VOICES> owners_;
    std::vector<Command> queue_;
    std::atomic<uint64_t> queueHead_{0}; // written by the main thread
    std::atomic<uint64_t> queueTail_{0}; // written by the mixer
    std::atomic<uint64_t> appliedSeq_{0};
    uint64_t nextSeq_ = 1;
    std::vector<Retired> retired_;
    bool offline_ = false;
    std::vector<float> scratch_;
    TStreamDecoder decoder_;

    std::atomic<uint64_t> statBlocks_{0}, statFrames_{0}, statUnderruns_{0}, statDropped_{0};
    std::atomic<uint64_t> statMixNanos_{0}, statMaxBlock_{0}, statClipped_{0};
};
