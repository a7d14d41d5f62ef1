/*
 * Turns a request for a named effect into playback on one of the source's channels. The play
 * methods funnel into PlaySfxOrPlaylist, which asks the derived class for consent, a channel and
 * default settings. Playing also registers the source, and from then on the sound manager's update
 * and muting reach it. They work through SfxChannels, so a channel has to be stored there to be
 * adjusted or muted.
 */
#include "audio/TSoundSourceElement.h"

#include "audio/TDynamicSfxChannel.h"
#include "audio/TSfxChannel.h"
#include "audio/TSfxSettings.h"
#include "audio/TSoundManager.h"

// The sound manager files the source under this value, so a GUID of its own should be set before
// the first play.
std::string TSoundSourceElement::GetGUID() {
    return GUID.empty() ? TSoundSourcePosition::GetGUID() : GUID;
}

std::shared_ptr<TSoundSourcePosition> TSoundSourceElement::GetReceiver() {
    return TSoundManager::GetInstance()->GetDefaultReceiver();
}

void TSoundSourceElement::PlaySfx(const std::string& name, std::shared_ptr<TSfxSettings> settings) {
    PlaySfxOrPlaylist(name, std::move(settings), false);
}

void TSoundSourceElement::PlayRandomSfx(const std::string& playlist, std::shared_ptr<TSfxSettings> settings) {
    PlaySfxOrPlaylist(playlist, std::move(settings), true);
}

void TSoundSourceElement::_Register() {
    // A source not owned by a shared pointer cannot be kept; it still plays.
    if (auto self = weak_from_this().lock())
        TSoundManager::GetInstance()->RegisterSoundSource(self);
}

void TSoundSourceElement::PlaySfxOrPlaylist(const std::string& name, std::shared_ptr<TSfxSettings> settings,
                                            bool random) {
    // Tested first, so a refused play neither registers the source nor asks for a channel.
    if (!GetIsHearable() || !OnPlaySfx(name))
        return;
    _Register();
    auto channel = GetChannelForSfx(name);
    if (!channel)
        return;
    if (!settings)
        settings = GetSfxSettings(name);
    // The receiver is fetched anew for each play, so a changed default receiver counts from the
    // next sound on.
    if (auto dynamic = std::dynamic_pointer_cast<TDynamicSfxChannel>(channel))
        dynamic->SetReceiver(GetReceiver());
    if (random)
        channel->PlayRandomSfx(name, std::move(settings));
    else
        channel->PlaySfx(name, std::move(settings));
}

void TSoundSourceElement::PlayOrContinueSfx(const std::string& name, std::shared_ptr<TSfxSettings> settings) {
    PlayOrContinueSfxOrPlaylist(name, std::move(settings), false);
}

void TSoundSourceElement::PlayOrContinueRandomSfx(const std::string& playlist,
                                                  std::shared_ptr<TSfxSettings> settings) {
    PlayOrContinueSfxOrPlaylist(playlist, std::move(settings), true);
}

void TSoundSourceElement::PlayOrContinueSfxOrPlaylist(const std::string& name,
                                                      std::shared_ptr<TSfxSettings> settings, bool random) {
    auto channel = GetChannelForSfx(name);
    // An active channel is left running and the settings passed in are dropped. Otherwise the full
    // play path applies, with its own checks.
    if (channel && !channel->IsActive())
        PlaySfxOrPlaylist(name, std::move(settings), random);
}

void TSoundSourceElement::Stop(const std::string& name) {
    // Looks the channel up without going through GetChannelForSfx; an unknown name does nothing.
    if (auto channel = GetSfxChannelByName(name))
        channel->Stop();
}

void TSoundSourceElement::Mute(int on) {
    for (auto& [name, channel] : SfxChannels)
        if (channel)
            channel->Mute(on);
}

void TSoundSourceElement::Update() {
    bool hearable = GetIsHearable() != 0;
    for (auto& [name, channel] : SfxChannels) {
        if (!channel)
            continue;
        if (!hearable)
            channel->Mute(1);
        else if (channel->IsActive())
            channel->AdjustSettings(1);
    }
}

std::shared_ptr<TSfxChannel> TSoundSourceElement::AddDynamicSfxChannel(const std::string& name,
                                                                       int muteAfterSfx) {
    // The channel is given a plain pointer to this source, not a share in owning it.
    auto channel = TDynamicSfxChannel::CreateDynamicSfxChannel(this);
    channel->MuteAfterCurrentSfx = muteAfterSfx;
    // Replaces a channel already stored under this name, which Mute and Update then no longer
    // reach.
    SfxChannels[name] = channel;
    return channel;
}

std::shared_ptr<TSfxChannel> TSoundSourceElement::GetSfxChannelByName(const std::string& name) {
    auto it = SfxChannels.find(name);
    return it == SfxChannels.end() ? nullptr : it->second;
}
