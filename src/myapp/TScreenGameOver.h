#pragma once
// The end of a game: the field as it ended under a dark veil, the game-over
// picture springing in, and the way back to the menu. Play does not go on
// behind the veil: the controller is drawn, never updated, here.
#include <cstdint>

#include "myapp/TGameScreen.h"

class TScreenGameOver : public TGameScreen {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static constexpr float VEIL_ALPHA = 0.6f;
    static inline const char* HINT = "Hit ESCAPE to return to main menu";

    int64_t gameOverAnimStart = 0;
    int gameOverAnimTime = 1500;
    float gameOverScale = 0.0f;

    void PrepareStart() override;
    void Update() override;
    void Render() override;
    void ExtraRender() override {}

    // Picture scale and alpha `elapsed` ms into an animation of `duration` ms.
    static float GetPictureScale(int elapsed, int duration);
    static float GetPictureAlpha(int elapsed, int duration);
};
