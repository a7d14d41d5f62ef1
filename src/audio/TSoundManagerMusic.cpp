// The music half of TSoundManager: starting titles, the per-step update with its
// automatic advance, the cross-fade between the two music channels, and muting.

#include "audio/TSoundManager.h"

#include "audio/TKexAudioStream.h"
#include "audio/TSoundSourceElement.h"

#include "core/TLogger.h"
#include "platform/audio/TChannel.h"

int TSoundManager::IsPlaying() {
    return activeMusicChannel && activeMusicChannel->Playing() ? 1 : 0;
}

int TSoundManager::PlayMusicOrPlaylist(const std::string& name, bool fromPlaylist) {
    if (!IsAudioEngineEnabled())
        return 0;
    if (!musicOn)
        return 1;
    std::string message;
    if (fromPlaylist) {
        nextMusicTitleStream = GetKexAudioStream("", name);
        nextMusicVolume = GetMusicVolume(name);
        if (!nextMusicTitleStream) {
            message = "GetKexAudioStream from Playlist \"" + name + "\" not possible. No Playlist.";
        } else {
            SetCurrentPlaylist(name);
            message = "GetKexAudioStream from Playlist \"" + name + "\". Also set current playlist to it.";
        }
    } else {
        nextMusicTitleStream = GetKexAudioStream(name, "");
        nextMusicVolume = GetMusicVolume(name);
        if (!nextMusicTitleStream)
            message = "GetKexAudioStream by name \"" + name + "\" not possible. Not found.";
        else
            message = "GetKexAudioStream by name \"" + name + "\"";
    }
    if (nextMusicTitleStream) {
        _lastMissingTitleMessage.clear();
        TLogger::Log("PlayMusicOrPlaylist", message, LOG_DBG);
    } else if (message != _lastMissingTitleMessage) {
        // The screens ask again every step while nothing plays; say it once.
        _lastMissingTitleMessage = message;
        TLogger::Log("PlayMusicOrPlaylist", message, LOG_DBG);
    }
    forceNextMusicTitle = 1;

    if ((activeMusicChannel && activeMusicChannel->Playing()) || !nextMusicTitleStream)
        return 0;

    TLogger::Log("PlayMusicOrPlaylist", "start activeMusicChannel", LOG_DBG);
    auto title = nextMusicTitleStream;
    auto channel = title->GetChannel(nextMusicVolume);
    if (!channel) {
        // Its file went missing or broke since it was loaded: forget it and let
        // the next step pick another.
        _DropBrokenTitle(title);
        nextMusicTitleStream = nullptr;
        forceNextMusicTitle = 0;
        return 0;
    }
    if (activeMusicChannel)
        activeMusicChannel->Stop();
    activeMusicChannel = channel;
    activeMusicChannel->SetPaused(false);
    // The fade-out of this title later starts from musicVolume; keep it the
    // volume the title plays at, so the fade does not begin with a jump.
    musicVolume = nextMusicVolume;
    currentMusicStream = title;
    forceNextMusicTitle = 0;
    return 0;
}

int TSoundManager::Update() {
    _WatchAudioEngine();
    if (IsMuted())
        return 1;
    if (sfxOn) {
        for (auto& [guid, source] : soundSources)
            if (source)
                source->Update();
    }
    if (!musicOn)
        return 0;
    if (!activeMusicChannel)
        return 1;
    // During a fade the incoming title takes over anyway; starting another one
    // now would leave two titles playing.
    if (!activeMusicChannel->Playing() && !fadeProcess) {
        TLogger::Log("TSoundManager.Update()", "PlayMusicPlaylist", LOG_DBG);
        PlayMusicPlaylist(GetCurrentPlaylist());
        return 0;
    }
    if (currentMusicStream && currentMusicStream->IsPlaying() && autoCrossFadeTime > 0 &&
        autoCrossFadeNextSong && currentMusicStream->loop &&
        currentMusicStream->GetLoopedPlaytimeLeft() < autoCrossFadeTime) {
        currentMusicStream->SetPlaying(0);
        forceNextMusicTitle = 1;
        PlayMusicPlaylist(GetCurrentPlaylist());
    }
    if ((forceNextMusicTitle && nextMusicTitleStream) || fadeProcess > 0)
        FadeOverToNextTitle();
    return 0;
}

int TSoundManager::FadeOverToNextTitle() {
    if (!IsAudioEngineEnabled())
        return 0;
    if (!fadeProcess && nextMusicTitleStream) {
        auto title = nextMusicTitleStream;
        nextMusicTitleStream = nullptr;
        forceNextMusicTitle = 0;
        auto channel = title->GetChannel(0.0f);
        if (!channel) {
            _DropBrokenTitle(title);
            return 0;
        }
        fadeProcess = 1;
        if (inactiveMusicChannel && inactiveMusicChannel != activeMusicChannel)
            inactiveMusicChannel->Stop();
        inactiveMusicChannel = channel;
        inactiveMusicChannel->SetPaused(false);
        currentMusicStream = title;
        fadeOutVolume = 1000;
        fadeInVolume = 0;
    }
    if (fadeProcess) {
        fadeOutVolume -= 15;
        if (activeMusicChannel)
            activeMusicChannel->SetVolume(static_cast<float>(fadeOutVolume) / 1000.0f * musicVolume);
        fadeInVolume += 15;
        if (inactiveMusicChannel)
            inactiveMusicChannel->SetVolume(static_cast<float>(fadeInVolume) / 1000.0f * nextMusicVolume);
        if (fadeOutVolume <= 0 && fadeInVolume >= 1000) {
            fadeProcess = 0;
            musicVolume = nextMusicVolume;
            SwitchMusicChannels();
        }
    }
    return 1;
}

void TSoundManager::SwitchMusicChannels() {
    std::swap(activeMusicChannel, inactiveMusicChannel);
    if (inactiveMusicChannel)
        inactiveMusicChannel->Stop();
}

void TSoundManager::Mute(int on) {
    TLogger::Log("TSoundManager.Mute()", on ? "Muting all sounds" : "Unmuting all sounds", LOG_DBG);
    MuteSfx(on);
    MuteMusic(on);
}

int TSoundManager::MuteSfx(int on) {
    if ((on != 0) == (sfxOn == 0))
        return 0;
    TLogger::Log("TSoundManager.MuteSfx()", on ? "Muting all sound effects" : "Unmuting all sound effects",
                 LOG_DBG);
    for (auto& [guid, source] : soundSources)
        if (source)
            source->Mute(on);
    sfxOn = on ? 0 : 1;
    return 1;
}

int TSoundManager::MuteMusic(int on) {
    if ((on != 0) == (musicOn == 0) || !IsAudioEngineEnabled())
        return 0;
    TLogger::Log("TSoundManager.MuteMusic()", on ? "Muting music" : "Unmuting music", LOG_DBG);
    if (on) {
        if (fadeProcess) {
            // Muted mid-fade: the incoming title takes over at once, so unmuting
            // resumes it instead of fading out the old title into a stopped one.
            fadeProcess = 0;
            musicVolume = nextMusicVolume;
            if (inactiveMusicChannel)
                inactiveMusicChannel->SetVolume(nextMusicVolume);
            SwitchMusicChannels();
        }
        if (activeMusicChannel)
            activeMusicChannel->SetPaused(true);
        if (inactiveMusicChannel && inactiveMusicChannel != activeMusicChannel)
            inactiveMusicChannel->Stop();
    } else if (activeMusicChannel) {
        activeMusicChannel->SetPaused(false);
    }
    musicOn = on ? 0 : 1;
    return 1;
}
