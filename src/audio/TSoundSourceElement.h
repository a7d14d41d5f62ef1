/*
 * Defines the base that concrete sound sources derive from, leaving the decisions about a sound to
 * pure virtual hooks and the order of playing it to shared code. The sound manager holds
 * registered sources and calls Update and Mute on them.
 */
#pragma once
// Something in the world that makes sounds: a GUID, a position, and one named
// sound channel per kind of sound it makes.

#include "audio/TSoundSourcePosition.h"

#include <map>
#include <memory>
#include <string>

class TSfxChannel;
class TSfxSettings;

// Shared ownership is what lets _Register hand the manager a pointer that keeps the source alive,
// so create sources through a shared pointer.
class TSoundSourceElement : public TSoundSourcePosition,
                            public std::enable_shared_from_this<TSoundSourceElement> {
public:
    std::string GetGUID() override;

    virtual int GetIsHearable() = 0;
    // May return null, in which case nothing is played.
    virtual std::shared_ptr<TSfxChannel> GetChannelForSfx(const std::string& name) = 0;
    // Asked only when the caller passed no settings.
    virtual std::shared_ptr<TSfxSettings> GetSfxSettings(const std::string& name) = 0;
    // Returning 0 cancels the play before a channel is requested.
    virtual int OnPlaySfx(const std::string& name) = 0;
    virtual void SetGUID(const std::string& text) { GUID = text; }
    virtual std::shared_ptr<TSoundSourcePosition> GetReceiver();
    virtual void PlayRandomSfx(const std::string& playlist, std::shared_ptr<TSfxSettings> settings = nullptr);
    virtual void PlaySfx(const std::string& name, std::shared_ptr<TSfxSettings> settings = nullptr);
    virtual void PlaySfxOrPlaylist(const std::string& name, std::shared_ptr<TSfxSettings> settings,
                                   bool random);
    virtual void PlayOrContinueRandomSfx(const std::string& playlist,
                                         std::shared_ptr<TSfxSettings> settings = nullptr);
    virtual void PlayOrContinueSfx(const std::string& name, std::shared_ptr<TSfxSettings> settings = nullptr);
    virtual void PlayOrContinueSfxOrPlaylist(const std::string& name, std::shared_ptr<TSfxSettings> settings,
                                             bool random);
    virtual void Stop(const std::string& name);
    virtual void Mute(int on);
    virtual void Update();
    virtual std::shared_ptr<TSfxChannel> AddDynamicSfxChannel(const std::string& name, int muteAfterSfx = 0);
    virtual std::shared_ptr<TSfxChannel> GetSfxChannelByName(const std::string& name);

    // Empty means that the position's GUID is used instead.
    std::string GUID;
    std::map<std::string, std::shared_ptr<TSfxChannel>> SfxChannels;

protected:
    // Registers with the sound manager (which keeps the source for the run).
    void _Register();
};
