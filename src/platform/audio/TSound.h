#pragma once
// A sound effect: an Ogg Vorbis file decoded whole at load time into stereo float
// frames at the mixer's rate, so playing it costs no decoding at all.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TChannel;

class TSound : public std::enable_shared_from_this<TSound> {
public:
    // Load flags. Other bits are accepted and ignored (hints without meaning here).
    static constexpr int FLAG_LOOP = 1;
    // Effects longer than this are refused: nothing the game plays as an effect
    // comes near it, and it bounds the memory a strange file can take.
    static constexpr size_t MAX_FRAMES = 44100u * 600u;

    // Decodes the file. Null on failure, with the reason in TAudioDriver::GetLastError().
    static std::shared_ptr<TSound> Load(const std::string& url, int flags);
    // A sound made from frames already in memory (interleaved stereo at 44.1 kHz).
    static std::shared_ptr<TSound> FromFrames(std::vector<float> stereo, int flags = 0);

    // Plays on the channel, replacing what it played. A null channel gets a fresh
    // one. Returns the channel used; the sound plays as long as someone keeps it.
    std::shared_ptr<TChannel> Play(std::shared_ptr<TChannel> channel = nullptr);
    // As Play, but leaves the channel paused.
    std::shared_ptr<TChannel> Cue(std::shared_ptr<TChannel> channel = nullptr);

    const float* Data() const { return samples_.data(); }
    size_t GetFrames() const { return samples_.size() / 2; }
    bool IsLooping() const { return (flags_ & FLAG_LOOP) != 0; }
    const std::string& GetUrl() const { return url_; }

private:
    std::vector<float> samples_;
    int flags_ = 0;
    std::string url_;
};
