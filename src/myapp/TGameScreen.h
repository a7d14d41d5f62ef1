#pragma once
// What the game's three screens share: the music that never stops, the mouse
// cursor they draw themselves, and an Escape that switches screens without also
// ending the program.
#include <string>

#include "resources/TSprite.h"
#include "screens/TScreen.h"

class TGameScreen : public TScreen {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static constexpr int KEY_ESCAPE = 27;
    // How long a consumed Escape stays blocked for everyone else.
    static constexpr int ESCAPE_BLOCK_MS = 150;
    static constexpr float MUSIC_VOLUME = 0.3f;

    // Draws the cursor.
    virtual void RenderInterface();

    // The pictures of the screen faded to are decoded while the fade runs;
    // those only this screen shows are let go once it has faded out.
    void FadeToScreen(const std::shared_ptr<TScreen>& target, float duration, int allowScreenUpdate) override;
    void RunAfterFadeOut() override;

    // Starts the default playlist at the game's music volume when nothing plays.
    static void KeepMusicPlaying();
    // MUSIC_VOLUME scaled by the player's music volume of the settings.
    static float GetMusicVolume();
    // The settings' music and effects volumes to the sound manager, the
    // music already playing included.
    static void ApplyVolumes();
    // 1 when Escape was hit this step; the hit is then consumed and blocked, so
    // the application's own Escape check does not see it in the same step.
    static int TakeEscapeHit();
    // Fades the current screen over to the named one, screen updates allowed.
    static void SwitchTo(const std::string& screenName, float duration);
    // Clears the whole frame and draws the picture at the top-left corner when
    // there is one.
    static void ClearWithBackground(const TSprite::Ptr& picture);
    // Milliseconds of application time, as the entry animations count them.
    static int NowMs();
    // The start time an entry animation records for `now`. 0 stands for "not
    // started", so a start at the very first millisecond is kept as 1.
    static int AnimationStart(int now) { return now == 0 ? 1 : now; }
};
