#pragma once
// A channel is one voice of a mixer, held for as long as the handle lives. It
// plays one sound or stream at a time; playing another replaces it. A channel
// made when every voice is taken (or without a mixer) accepts every call and
// stays silent.

#include <cstdint>
#include <memory>

class TMixer;
class TSound;
class TOggStream;

class TChannel {
public:
    explicit TChannel(TMixer* mixer);
    ~TChannel();
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;

    void PlaySound(std::shared_ptr<const TSound> sound, bool paused);
    void PlayStream(std::shared_ptr<TOggStream> stream, bool paused);
    void Stop();
    void SetPaused(bool paused);
    void SetVolume(float volume);
    void SetPan(float pan);
    void SetDepth(float depth);
    // True from a start until the source ends or is stopped; a paused channel
    // still counts as playing.
    bool Playing() const;
    bool IsPaused() const;

    float GetVolume() const { return volume_; }
    float GetPan() const { return pan_; }
    float GetDepth() const { return depth_; }
    // Frames mixed since the last start (how far a paused title had got).
    uint64_t GetPosition() const;
    bool HasVoice() const { return voice_ >= 0; }

private:
    TMixer* mixer_;
    int voice_ = -1;
    float volume_ = 1.0f;
    float pan_ = 0.0f;
    float depth_ = 0.0f;
};
