#pragma once
// The process-wide owner of sound: the audio engine and its fallback, the named
// effects and music titles, their playlists, the two music channels between
// which titles cross-fade, the playlist that moves on by itself, muting, and the
// registered sound sources. Main thread only; the platform mixes on its own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TChannel;
class TSound;
class TKexAudioStream;
class TSfxSettings;
class TSoundSourceElement;
class TSoundSourcePosition;

// One entry of the sound table or a playlist: an effect or a music title.
struct TSoundFile {
    std::shared_ptr<TSound> sound;
    std::shared_ptr<TKexAudioStream> stream;
    bool IsNull() const { return !sound && !stream; }
    bool operator==(const TSoundFile& o) const { return sound == o.sound && stream == o.stream; }
};

class TSoundManager {
public:
    TSoundManager();
    virtual ~TSoundManager();

    static std::shared_ptr<TSoundManager> Create();
    static TSoundManager* GetInstance();
    // Upper-cases the name; 0 when it is the configured engine already, otherwise
    // configures the listed name it matches ("AUTOMATIC" for any other) and returns 1.
    static int SetAudioEngine(const std::string& name);
    static std::string GetAudioEngine();
    static int InitSpecificAudioEngine(const std::string& name);
    static int InitAudioEngine();
    static void DisableAudioEngine();
    static int IsAudioEngineEnabled();
    // The engines InitAudioEngine tries, in order, for the configured engine.
    static std::vector<std::string> GetEngineCandidates();
    // Back to the configured defaults ("AUTOMATIC", enabled) and no instance (module start-up, tests).
    static void ResetModule();

    virtual std::shared_ptr<TSoundSourcePosition> GetDefaultReceiver();
    virtual void SetDefaultReceiver(std::shared_ptr<TSoundSourcePosition> receiver);
    virtual void AddSound(const std::string& name, std::shared_ptr<TSound> sound,
                          const std::string& playlists = "");
    virtual void AddSound(const std::string& name, std::shared_ptr<TKexAudioStream> stream,
                          const std::string& playlists = "");
    virtual void AddSoundToPlaylist(const std::string& playlist, const std::string& name,
                                    const TSoundFile& sound);
    virtual std::string GetCurrentPlaylist() const { return _currentPlaylistName; }
    virtual void SetCurrentPlaylist(const std::string& name) { _currentPlaylistName = name; }
    virtual std::shared_ptr<TSound> GetRandomSfxFromPlaylist(const std::string& name);
    virtual std::shared_ptr<TKexAudioStream>
    GetRandomMusicFromPlaylist(const std::string& name, const std::shared_ptr<TKexAudioStream>& avoid);
    virtual void RegisterSoundSource(std::shared_ptr<TSoundSourceElement> source);
    virtual std::shared_ptr<TSoundSourceElement> GetSoundSource(const std::string& guid);
    virtual int IsPlaying();
    virtual void Mute(int on);
    virtual int MuteSfx(int on);
    virtual int MuteMusic(int on);
    virtual int IsMuted() const { return (!sfxOn && !musicOn) ? 1 : 0; }
    virtual int HasMutedMusic() const { return musicOn ? 0 : 1; }
    virtual int HasMutedSfx() const { return sfxOn ? 0 : 1; }
    virtual int Update();
    virtual int FadeOverToNextTitle();
    virtual void SwitchMusicChannels();
    virtual void PlaySfx(const std::shared_ptr<TSound>& sound, const std::shared_ptr<TChannel>& channel);
    virtual int PlayMusicPlaylist(const std::string& name) { return PlayMusicOrPlaylist(name, true); }
    virtual int PlayMusic(const std::string& name) { return PlayMusicOrPlaylist(name, false); }
    virtual int PlayMusicOrPlaylist(const std::string& name, bool fromPlaylist);
    virtual int HasMusicStream(const std::string& name, const std::string& playlist = "");
    virtual std::shared_ptr<TKexAudioStream> GetKexAudioStream(const std::string& name,
                                                               const std::string& playlist = "");
    virtual std::shared_ptr<TSound> GetSfx(const std::string& name, const std::string& playlist = "");
    virtual float GetSfxVolume(const std::string& name) const;
    virtual float GetMusicVolume(const std::string& name) const;

    // Milliseconds between attempts to reopen a lost audio engine.
    static constexpr int ENGINE_RETRY_MS = 3000;

    // Entries of a playlist ("SFX_" or "MUSIC_" key), for the asset catalogue's checks.
    const std::vector<TSoundFile>* GetPlaylist(const std::string& key) const;

    std::map<std::string, TSoundFile> soundFiles;
    std::shared_ptr<TChannel> musicChannel1, musicChannel2;
    std::shared_ptr<TChannel> activeMusicChannel;
    std::shared_ptr<TChannel> inactiveMusicChannel;
    std::shared_ptr<TChannel> sfxChannel_Elevator, sfxChannel_Elevator2;
    float sfxVolume = 1.0f;
    std::shared_ptr<TSfxSettings> defaulTSfxDynamicSettings;
    int sfxOn = 1;
    int musicOn = 1;
    float musicVolume = 1.0f;
    float nextMusicVolume = 1.0f;
    int lastTitleNumber = 0;
    std::shared_ptr<TKexAudioStream> nextMusicTitleStream;
    std::shared_ptr<TKexAudioStream> currentMusicStream;
    int autoCrossFadeTime = 1500;
    int autoCrossFadeNextSong = 1;
    float defaultMusicVolume = 1.0f;
    std::shared_ptr<TSound> nextMusicTitle;
    int forceNextMusicTitle = 0;
    int fadeProcess = 0;
    int fadeOutVolume = 1000;
    int fadeInVolume = 0;
    std::map<std::string, std::shared_ptr<TSoundSourceElement>> soundSources;
    std::shared_ptr<TSoundSourcePosition> receiver;
    std::string _currentPlaylistName = "default";
    std::map<std::string, std::vector<TSoundFile>> playlists;

protected:
    // A title whose file can no longer be streamed leaves every playlist, so it is
    // not picked again and again.
    void _DropBrokenTitle(const std::shared_ptr<TKexAudioStream>& stream);
    std::shared_ptr<TKexAudioStream> _LookupStream(const std::string& name, const std::string& playlist);
    // Notices a lost audio engine, and tries the engine chain again now and then
    // until one is back; nothing of the music or effects state changes meanwhile.
    void _WatchAudioEngine();

private:
    void _AddEntry(const std::string& name, const TSoundFile& entry, const std::string& playlists);
    // The last "no title" message per playlist, so a missing playlist asked for
    // every step is reported once and not thirty times a second.
    std::string _lastMissingTitleMessage;
    int64_t _nextEngineRetry = 0;
};
