#pragma once
// A music title: a file streamed on a channel of its own each time it is played,
// with the planned play time after which the sound manager hands over to the
// next title of the playlist.

#include <cstdint>
#include <memory>
#include <string>

class TChannel;

class TKexAudioStream {
public:
    TKexAudioStream() = default;
    virtual ~TKexAudioStream() = default;

    static std::shared_ptr<TKexAudioStream> Create(const std::string& url, int loop);
    virtual std::shared_ptr<TKexAudioStream> Clone() const;
    // The title can be played: it has a url.
    virtual int isValid() const;
    virtual int IsPlaying() const { return playing; }
    virtual void SetPlaying(int on) { playing = on ? 1 : 0; }
    virtual void SetLoopedPlaytime(int ms) { playtime = ms; }
    virtual int GetLoopedPlaytime() const { return playtime; }
    // Milliseconds since the last channel was made; 0 before the first.
    virtual int64_t GetLoopedTimePlayed() const;
    virtual int64_t GetLoopedPlaytimeLeft() const;
    // A paused channel playing the title at `volume`; null (logged) when the
    // title has no url or its file cannot be streamed.
    virtual std::shared_ptr<TChannel> GetChannel(float volume);

    int loop = 0;
    std::string url = "unknown";
    int playtime = 0;
    int playing = 0;
    int64_t lastChannelTime = 0;
};
