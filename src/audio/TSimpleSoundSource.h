#pragma once
// The source of the game's non-positional effects (door knocks, coins, the bag):
// it sits in the middle of the screen and makes one plain channel per name.

#include "audio/TSoundSourceElement.h"

#include <functional>
#include <utility>

class TSimpleSoundSource : public TSoundSourceElement {
public:
    static std::shared_ptr<TSimpleSoundSource> Create() { return std::make_shared<TSimpleSoundSource>(); }

    TVec3D GetCenter() override;
    int IsMovable() override { return 0; }
    std::string GetClassIdentifier() override { return "SimpleSfx"; }
    int GetIsHearable() override { return 1; }
    std::shared_ptr<TSfxChannel> GetChannelForSfx(const std::string& name) override;
    std::shared_ptr<TSfxSettings> GetSfxSettings(const std::string& name) override;
    int OnPlaySfx(const std::string&) override { return 1; }
    void PlaySfxOrPlaylist(const std::string& name, std::shared_ptr<TSfxSettings> settings,
                           bool random) override;
    void Stop(const std::string& name) override;
    std::shared_ptr<TSfxChannel> GetSfxChannelByName(const std::string& name) override;

    // Where the screen size comes from (the graphics manager's width and height);
    // the designed 1920 x 1080 until the application sets it.
    static void SetScreenSizeProvider(std::function<std::pair<int, int>()> provider);
};
