/*
 * Turns an Ogg file, or frames already in memory, into one interleaved stereo buffer and starts it
 * on channels. Load() gathers decoded chunks at the file's own rate and converts them only at the
 * end, so the length limit counts frames before resampling. Play() and Cue() differ only in the
 * paused flag they hand to the channel. Both need the sound to be owned by a shared_ptr, which the
 * two factories see to.
 */
#include "platform/audio/TSound.h"

#include "platform/audio/TAudioDriver.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TLinearResampler.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TOggReader.h"

std::shared_ptr<TSound> TSound::Load(const std::string& url, int flags) {
    TOggReader reader;
    if (!reader.Open(url)) {
        TAudioDriver::SetLastError(reader.GetError());
        return nullptr;
    }
    std::vector<float> raw;
    // The header's total only sizes the reservation; the loop below counts the frames that really
    // arrive.
    if (reader.GetTotalFrames() > 0 && static_cast<size_t>(reader.GetTotalFrames()) <= MAX_FRAMES)
        raw.reserve(static_cast<size_t>(reader.GetTotalFrames()) * 2);
    std::vector<float> chunk(4096 * 2);
    for (;;) {
        long got = reader.ReadFrames(chunk.data(), 4096);
        if (got < 0) {
            TAudioDriver::SetLastError(reader.GetError());
            return nullptr;
        }
        if (got == 0)
            break;
        raw.insert(raw.end(), chunk.begin(), chunk.begin() + got * 2);
        // Tested after the append, so the buffer passes the limit by at most one chunk before the
        // load is refused.
        if (raw.size() / 2 > MAX_FRAMES) {
            TAudioDriver::SetLastError("\"" + url + "\" is too long for a sound effect");
            return nullptr;
        }
    }
    if (raw.empty()) {
        TAudioDriver::SetLastError("\"" + url + "\" holds no audio");
        return nullptr;
    }
    auto sound = std::make_shared<TSound>();
    if (reader.GetRate() == TMixer::SAMPLE_RATE) {
        sound->samples_ = std::move(raw);
    } else {
        TLinearResampler rs(reader.GetRate(), TMixer::SAMPLE_RATE);
        rs.Process(raw.data(), raw.size() / 2, sound->samples_);
    }
    sound->flags_ = flags;
    sound->url_ = url;
    return sound;
}

std::shared_ptr<TSound> TSound::FromFrames(std::vector<float> stereo, int flags) {
    auto sound = std::make_shared<TSound>();
    // Clearing the lowest bit drops half a frame at the end: 7 floats become 6, or 3 frames.
    stereo.resize(stereo.size() & ~size_t(1));
    sound->samples_ = std::move(stereo);
    sound->flags_ = flags;
    sound->url_ = "memory";
    return sound;
}

std::shared_ptr<TChannel> TSound::Play(std::shared_ptr<TChannel> channel) {
    if (!channel)
        channel = TAudioDriver::AllocChannel();
    channel->PlaySound(shared_from_this(), false);
    return channel;
}

std::shared_ptr<TChannel> TSound::Cue(std::shared_ptr<TChannel> channel) {
    if (!channel)
        channel = TAudioDriver::AllocChannel();
    channel->PlaySound(shared_from_this(), true);
    return channel;
}
