#pragma once
// The end of a game: the field as it ended under a dark veil, the game-over
// picture springing in, and the way back to the menu. Play does not go on
// behind the veil: the controller is drawn, never updated, here.
#include <cstdint>
#include <string>

#include "myapp/TGameScreen.h"

class TScreenGameOver : public TGameScreen {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static constexpr float VEIL_ALPHA = 0.6f;
    static inline const char* HINT = "Hit ESCAPE to return to main menu";
    // Wide enough for the hint on one line in every language: at 600 the
    // last word dropped onto a line of its own.
    static constexpr int HINT_WIDTH = 1000;
    static constexpr int HINT_HEIGHT = 100;
    // The hint in the chosen language (HINT in English).
    static std::string GetHintText();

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

private:
    // Looked up when the screen starts: Render runs every frame.
    std::string _hint;
};
