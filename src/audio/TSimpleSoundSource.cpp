/*
 * Acts as a sound source in the middle of the screen, with a channel for each sound or playlist
 * name. PlaySfxOrPlaylist registers the source, finds or makes the channel, fills in missing
 * settings and starts the sound. The screen size comes from a provider function shared by all
 * instances.
 */
#include "audio/TSimpleSoundSource.h"

#include "audio/TSfxChannel.h"
#include "audio/TSfxSettings.h"

namespace {
std::function<std::pair<int, int>()>& ScreenSize() {
    static std::function<std::pair<int, int>()> provider;
    return provider;
}
} // namespace

void TSimpleSoundSource::SetScreenSizeProvider(std::function<std::pair<int, int>()> provider) {
    ScreenSize() = std::move(provider);
}

TVec3D TSimpleSoundSource::GetCenter() {
    std::pair<int, int> size{1920, 1080};
    // Until a provider is set, 1920 x 1080 is assumed, which puts the centre at 960, 540.
    if (ScreenSize())
        size = ScreenSize()();
    return TVec3D(static_cast<float>(size.first / 2), static_cast<float>(size.second / 2), 0.0f);
}

std::shared_ptr<TSfxChannel> TSimpleSoundSource::GetChannelForSfx(const std::string& name) {
    return GetSfxChannelByName(name);
}

std::shared_ptr<TSfxSettings> TSimpleSoundSource::GetSfxSettings(const std::string&) {
    auto s = TSfxSettings::Create();
    s->defaultVolume = 1.5f;
    return s;
}

void TSimpleSoundSource::PlaySfxOrPlaylist(const std::string& name, std::shared_ptr<TSfxSettings> settings,
                                           bool random) {
    _Register();
    auto channel = GetChannelForSfx(name);
    if (!channel) {
        channel = TSfxChannel::Create();
        // Stored under the name so that the next play reuses this channel and Stop can find it.
        SfxChannels[name] = channel;
    }
    // Settings passed by the caller win; a null pointer gets the defaults, with volume 1.5.
    if (!settings)
        settings = GetSfxSettings(name);
    if (random)
        channel->PlayRandomSfx(name, std::move(settings));
    else
        channel->PlaySfx(name, std::move(settings));
}

void TSimpleSoundSource::Stop(const std::string& name) {
    // A name without a channel is ignored.
    if (auto channel = GetSfxChannelByName(name))
        channel->Stop();
}

std::shared_ptr<TSfxChannel> TSimpleSoundSource::GetSfxChannelByName(const std::string& name) {
    return TSoundSourceElement::GetSfxChannelByName(name);
}
