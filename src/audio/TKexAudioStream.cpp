/*
 * Describes a music title by url and loop flag and cues a new music channel for it on each
 * GetChannel call. A successful call also restarts the title's clock, from which the played and
 * remaining times are worked out.
 */
#include "audio/TKexAudioStream.h"

#include "core/TLogger.h"
#include "core/Time.h"
#include "platform/audio/TAudioDriver.h"
#include "platform/audio/TChannel.h"

std::shared_ptr<TKexAudioStream> TKexAudioStream::Create(const std::string& url, int loop) {
    auto s = std::make_shared<TKexAudioStream>();
    s->loop = loop;
    if (!url.empty())
        s->url = url;
    return s;
}

// Hands on the url and loop flag alone; the play time, playing flag and clock of the clone start
// at their defaults.
std::shared_ptr<TKexAudioStream> TKexAudioStream::Clone() const {
    return Create(url, loop);
}

int TKexAudioStream::isValid() const {
    return url.empty() ? 0 : 1;
}

int64_t TKexAudioStream::GetLoopedTimePlayed() const {
    if (lastChannelTime == 0)
        return 0;
    return Time::MilliSecsLong() - lastChannelTime;
}

int64_t TKexAudioStream::GetLoopedPlaytimeLeft() const {
    // Turns negative once the planned time is over: 60000 planned and 61000 played gives -1000.
    return playtime - GetLoopedTimePlayed();
}

std::shared_ptr<TChannel> TKexAudioStream::GetChannel(float volume) {
    if (url.empty()) {
        TLogger::Log("TKexAudioStream.GetChannel()", "no url to play", LOG_ERR);
        return nullptr;
    }
    auto channel = TAudioDriver::CueMusic(url, loop != 0);
    if (!channel) {
        TLogger::Log("TKexAudioStream.GetChannel()",
                     "TKexAudioStream.GetChannel() failed to CueMusic: " + TAudioDriver::GetLastError(),
                     LOG_ERR);
        return nullptr;
    }
    // Reached only after a successful cue, so a failed call leaves the earlier clock and playing
    // flag as they were.
    lastChannelTime = Time::MilliSecsLong();
    playing = 1;
    channel->SetVolume(volume);
    return channel;
}
