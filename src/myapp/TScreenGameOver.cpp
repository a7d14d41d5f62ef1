/*
 * Runs the screen shown after a lost game. PrepareStart fetches the texts and picture, makes the
 * button once and holds the game clock; Update handles Escape, music and the GUI, and Render
 * layers veil, picture, texts and button over the field. Setup must run before either of them,
 * since both pass stateName to the GUI manager.
 */
#include "myapp/TScreenGameOver.h"

#include <algorithm>

#include "app/TGraphicsManager.h"
#include "base/MathHelper.h"
#include "base/TColor.h"
#include "base/TEventManager.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TGame.h"
#include "game/TGameTexts.h"
#include "game/TInterpolation.h"
#include "gui/TGUIManager.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TSpriteTypes.h"

const TTypeInfo& TScreenGameOver::TypeInfo() {
    // The string is the name PrepareStart hands to registerListenerMethod, so the two must change
    // together.
    static const TTypeInfo info("TScreenGameOver", &TGameScreen::TypeInfo(),
                                {TTypeInfo::Method<&TScreenGameOver::onClickButtons>("onClickButtons")});
    return info;
}

// Multiplies an elastic curve by a bouncing one, so the picture springs and bounces at once.
// Clamping holds the end value once the time is up: 2000 ms into a 1500 ms animation counts as
// 1500. A duration of zero or less skips the animation and gives full size.
float TScreenGameOver::GetPictureScale(int elapsed, int duration) {
    if (duration <= 0)
        return 1.0f;
    const double t = std::clamp(elapsed, 0, duration);
    return static_cast<float>(TInterpolation::ElasticOut(0, 1, t, duration, 0, 0) *
                              TInterpolation::BounceOut(0, 1, t, duration));
}

// The fade takes only the first half of the animation: with 1500 ms the picture is fully opaque
// from 750 ms on, while its scale is still moving. A duration of 1 halves to 0 and returns 1 at
// once.
float TScreenGameOver::GetPictureAlpha(int elapsed, int duration) {
    const int half = duration / 2;
    if (half <= 0)
        return 1.0f;
    return static_cast<float>(TInterpolation::RegularOut(0, 1, std::clamp(elapsed, 0, half), half));
}

std::string TScreenGameOver::GetHintText() {
    return TGameTexts::GetOr("gameover.hint", HINT);
}

std::string TScreenGameOver::GetResultText(int64_t score, int levelNumber) {
    return TGameTexts::Get("gameover.score", {MathHelper::DottedLong(score, ".")}) + "    " +
           TGameTexts::Get("gameover.level", {std::to_string(levelNumber)});
}

void TScreenGameOver::Setup() {
    stateName = TLowerString(name);
}

int TScreenGameOver::onClickButtons(const TEventPtr& event) {
    // The listener is registered for an event name that the start screen listens to as well, so
    // the sender decides. Without the test for a missing button, an event with no sender would
    // match it, null against null.
    if (!event || !guiButtonTryAgain || event->GetSender().get() != guiButtonTryAgain.get())
        return 0;
    // What the menu's "Continue Game" does: the lost level from its start.
    SwitchTo("game", 0.2f);
    return 0;
}

void TScreenGameOver::PrepareStart() {
    _hint = GetHintText();
    auto game = TGame::GetInstance();
    _result = GetResultText(game->GetScoreLong(), game->GetLevelNumber());
    if (auto assets = TAssets::GetLoaded())
        _picture = assets->GetLocalized("gameover", assets->gameover);
    // Button and listener are made together on the first start only; registering on each start
    // would add the listener again. The caption stays empty here because it is set below on every
    // start.
    if (!guiButtonTryAgain) {
        const TVec2D pos(static_cast<float>((TGraphicsManager::GetInstance()->GetWidth() - BUTTON_WIDTH) / 2),
                         static_cast<float>(BUTTON_Y));
        const TVec2D dim(static_cast<float>(BUTTON_WIDTH), static_cast<float>(BUTTON_HEIGHT));
        guiButtonTryAgain = std::make_shared<TGUIButton>();
        guiButtonTryAgain->SetTypeFont(TBitmapFontManager::GetInstance().Get("default", 28));
        guiButtonTryAgain->Create(&pos, &dim, "", name);
        TEventManager::GetInstance().registerListenerMethod("guiobject.onClick", shared_from_this(),
                                                            "onClickButtons");
    }
    guiButtonTryAgain->SetValue(TGameTexts::Get("gameover.try_again"));
    // Zero means "not started yet": Render takes the start time at the first frame that has a
    // picture, so time spent before that does not use up the animation.
    gameOverAnimStart = 0;
    gameOverAnimTime = 1500;
    gameOverScale = 0.0f;
    // The field is drawn as the game ended: its clock holds, or bars would
    // fill and children bob under the veil.
    GameTime::SetPaused(1);
    TGameScreen::PrepareStart();
}

void TScreenGameOver::Update() {
    if (TakeEscapeHit())
        SwitchTo("startscreen", 0.2f);
    KeepMusicPlaying();
    TGUIManager::GetInstance().Update(&stateName, TGUIManager::NO_Z, TGUIManager::NO_Z, 3);
}

void TScreenGameOver::Render() {
    TGraphicsManager* gfx = TGraphicsManager::GetInstance();
    const int W = gfx->GetWidth();
    const int H = gfx->GetHeight();
    auto assets = TAssets::GetInstance();
    ClearWithBackground(assets ? assets->bg : nullptr);
    TGame::GetInstance()->Render();

    max2d::SetAlpha(VEIL_ALPHA);
    max2d::SetColor(0, 0, 0);
    max2d::DrawRect(0, 0, static_cast<float>(W), static_cast<float>(H));
    // Colour and alpha stay set between draws, so both go back to white and opaque before the
    // picture and texts.
    max2d::SetColor(255, 255, 255);
    max2d::SetAlpha(1.0f);

    // Tries again for a picture that PrepareStart could not get because the assets were not loaded
    // yet.
    if (!_picture && assets)
        _picture = assets->GetLocalized("gameover", assets->gameover);
    if (_picture) {
        TAssets::EnsurePixels(_picture);
        const int now = NowMs();
        if (gameOverAnimStart == 0)
            gameOverAnimStart = AnimationStart(now);
        const int elapsed = now - static_cast<int>(gameOverAnimStart);
        gameOverScale = GetPictureScale(elapsed, gameOverAnimTime);
        const float oldAlpha = max2d::GetAlpha();
        max2d::SetAlpha(GetPictureAlpha(elapsed, gameOverAnimTime));
        _picture->Draw(static_cast<float>(W / 2), 380, -1, &ALIGN_CENTER_CENTER, gameOverScale);
        max2d::SetAlpha(oldAlpha);
    }

    if (auto font = TBitmapFontManager::GetInstance().Get("score", 40)) {
        if (_hint.empty())
            _hint = GetHintText();
        font->drawBlock(_hint, static_cast<float>(W / 2 - HINT_WIDTH / 2), static_cast<float>(H / 2 + 150),
                        HINT_WIDTH, HINT_HEIGHT, &ALIGN_CENTER_CENTER, nullptr, 0, 1, 1.0f, 1, 0, -1);
        const TColor gold(255, 215, 90);
        font->drawBlock(_result, static_cast<float>(W / 2 - HINT_WIDTH / 2), static_cast<float>(RESULT_Y),
                        HINT_WIDTH, 60, &ALIGN_CENTER_CENTER, &gold, 0, 1, 1.0f, 1, 0, -1);
    }
    // Drawn after the veil, so the button is not darkened with the field.
    TGUIManager::GetInstance().Draw(&stateName, TGUIManager::NO_Z, TGUIManager::NO_Z, 3);
    RenderInterface();
}
