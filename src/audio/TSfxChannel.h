#pragma once
// One kind of sound of a sound source ("door knock", "coins"): a platform
// channel of its own, so a new sound of the kind replaces the last one.

#include <memory>
#include <string>

class TChannel;
class TSfxSettings;

class TSfxChannel {
public:
    virtual ~TSfxChannel() = default;
    static std::shared_ptr<TSfxChannel> Create() { return std::make_shared<TSfxChannel>(); }

    virtual std::shared_ptr<TChannel> GetChannel();
    virtual void PlaySfx(const std::string& name, std::shared_ptr<TSfxSettings> settings);
    virtual void PlayRandomSfx(const std::string& playlist, std::shared_ptr<TSfxSettings> settings);
    virtual int IsActive();
    virtual void Stop();
    virtual void Mute(int on);
    virtual void AdjustSettings(int isUpdate);

    std::shared_ptr<TChannel> _Channel;
    std::string CurrentSfx;
    std::shared_ptr<TSfxSettings> CurrentSettings;
    int MuteAfterCurrentSfx = 0;

protected:
    void _Play(const std::string& name, const std::string& playlist, std::shared_ptr<TSfxSettings> settings);
};
