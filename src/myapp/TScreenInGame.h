#pragma once
// The play screen: hosts the game controller, advances the game clock, and
// hands over to the game-over screen when the countdown has run out. While the
// window has lost the focus or is hidden, play pauses under a veil.
#include <string>

#include "myapp/TGameScreen.h"

class TScreenInGame : public TGameScreen {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Share of the music's volume kept while paused.
    static constexpr float PAUSED_MUSIC_FACTOR = 0.4f;
    static constexpr float PAUSE_VEIL_ALPHA = 0.6f;
    static constexpr int PAUSE_FONT_SIZE = 120;
    static inline const char* PAUSED_TEXT = "Paused";
    // The player's own pause: P, or the keyboard's Pause key.
    static constexpr int KEY_P = 80;
    static constexpr int KEY_PAUSE = 19;

    // Restarts the profile's current level from the beginning of its start
    // sequence.
    void PrepareStart() override;
    void Update() override;
    void Render() override;
    void ExtraRender() override {}

    // The window lost the focus or was hidden (1), or is the player's again
    // (0). Play stops at once, a sweet being dragged goes home, the music
    // plays on more quietly; on return play goes on from where it stood.
    virtual void SetSuspended(int suspended);
    // The player pauses play or goes on: the same pause and veil as above,
    // held until the player ends it, whatever the window's focus does.
    virtual void TogglePlayerPause();
    int IsPlayerPaused() const { return _playerPaused; }
    int IsPaused() const { return _paused; }
    // The veil and the word over the play field.
    virtual void RenderPause();

private:
    std::string _pausedText = PAUSED_TEXT;
    std::string _pauseHint;
    // Pauses or resumes when the two reasons together ask for a change.
    void _ApplyPause(const char* reason);
    int _suspended = 0;
    int _playerPaused = 0;
    // Re-applied every step: the sound manager sets the channels' volumes
    // itself when a title starts or cross-fades.
    static void _SetMusicLevel(float factor);
    static void _SendDraggedSweetHome();
    int _paused = 0;
};
