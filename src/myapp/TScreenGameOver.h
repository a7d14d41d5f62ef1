#pragma once
// The end of a game: the field as it ended under a dark veil, the game-over
// picture springing in, and the way back to the menu. Play does not go on
// behind the veil: the controller is drawn, never updated, here.
#include <cstdint>
#include <memory>
#include <string>

#include "base/TEventBase.h"
#include "base/TLowerString.h"
#include "gui/TGUIButton.h"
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
    // Below the hint: the way on with the mouse, as "Continue Game" on the menu.
    static constexpr int BUTTON_WIDTH = 400;
    static constexpr int BUTTON_HEIGHT = 50;
    static constexpr int BUTTON_Y = 840;
    // Between the picture and the hint: the score and the level reached.
    static constexpr int RESULT_Y = 610;
    // The hint in the chosen language (HINT in English).
    static std::string GetHintText();

    int64_t gameOverAnimStart = 0;
    int gameOverAnimTime = 1500;
    float gameOverScale = 0.0f;

    void Setup() override;
    void PrepareStart() override;
    void Update() override;
    void Render() override;
    void ExtraRender() override {}

    // Picture scale and alpha `elapsed` ms into an animation of `duration` ms.
    static float GetPictureScale(int elapsed, int duration);
    static float GetPictureAlpha(int elapsed, int duration);
    // "Score: 1.750    Level reached: 2" in the chosen language.
    static std::string GetResultText(int64_t score, int levelNumber);
    virtual int onClickButtons(const TEventPtr& event);

    std::shared_ptr<TGUIButton> guiButtonTryAgain;
    TLowerString stateName;

private:
    // Looked up when the screen starts: Render runs every frame.
    std::string _hint;
    std::string _result;
    // The picture in the chosen language, found when the screen starts.
    std::shared_ptr<TSprite> _picture;
};
