/*
 * Plays sound effects on one platform channel, allocated on first need and then reused. Both play
 * methods go through _Play, which looks up the sound, records name and settings, adjusts the
 * channel and then starts the sound. Subclasses can override AdjustSettings to change how the
 * channel is set up.
 */
#include "audio/TSfxChannel.h"

#include "audio/TSfxSettings.h"
#include "audio/TSoundManager.h"

#include "platform/audio/TAudioDriver.h"
#include "platform/audio/TChannel.h"

std::shared_ptr<TChannel> TSfxChannel::GetChannel() {
    if (!_Channel)
        _Channel = TAudioDriver::AllocChannel();
    return _Channel;
}

void TSfxChannel::_Play(const std::string& name, const std::string& playlist,
                        std::shared_ptr<TSfxSettings> settings) {
    TSoundManager* sm = TSoundManager::GetInstance();
    if (sm->HasMutedSfx())
        return;
    auto sound = sm->GetSfx(name, playlist);
    // A playlist that yields no sound stops here, before the current name and settings are
    // replaced.
    if (!playlist.empty() && !sound)
        return;
    CurrentSfx = playlist.empty() ? name : playlist;
    CurrentSettings = std::move(settings);
    GetChannel();
    // Comes before PlaySfx so that the new sound does not begin with the volume left by the
    // previous one.
    AdjustSettings(0);
    sm->PlaySfx(sound, _Channel);
}

void TSfxChannel::PlaySfx(const std::string& name, std::shared_ptr<TSfxSettings> settings) {
    _Play(name, "", std::move(settings));
}

void TSfxChannel::PlayRandomSfx(const std::string& playlist, std::shared_ptr<TSfxSettings> settings) {
    _Play("", playlist, std::move(settings));
}

int TSfxChannel::IsActive() {
    return _Channel && _Channel->Playing() ? 1 : 0;
}

void TSfxChannel::Stop() {
    if (_Channel)
        _Channel->Stop();
}

void TSfxChannel::Mute(int on) {
    if (!_Channel)
        return;
    if (on) {
        // A sound still playing is allowed to finish here: the base AdjustSettings ignores
        // updates, so its volume stays.
        if (MuteAfterCurrentSfx && IsActive())
            AdjustSettings(1);
        else
            _Channel->SetVolume(0);
    } else {
        _Channel->SetVolume(TSoundManager::GetInstance()->sfxVolume);
    }
}

void TSfxChannel::AdjustSettings(int isUpdate) {
    if (!_Channel || isUpdate)
        return;
    float volume = CurrentSettings ? CurrentSettings->GetVolume() : 1.0f;
    // With a settings volume of 1.0 and sfxVolume 0.8 the channel gets 0.6.
    _Channel->SetVolume(volume * (TSoundManager::GetInstance()->sfxVolume * 0.75f));
}
