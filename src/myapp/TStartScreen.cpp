/*
 * Drives the main menu: logo, welcome text, version line, buttons and volume panel. PrepareStart
 * builds the buttons on the first visit, then renews the captions and resets the cached levels to
 * -1. That makes the next Update choose the start button's caption again and the next Render
 * rebuild the welcome text; after that, both do so only when the profile's data changes. Clicks on
 * buttons arrive through onClickButtons, while the volume panel gets its clicks straight from
 * Update. Setup must have filled stateName before Update or Render runs.
 */
#include "myapp/TStartScreen.h"

#include <algorithm>

#include "app/TApp.h"
#include "app/TGraphicsManager.h"
#include "base/TColor.h"
#include "base/TEventManager.h"
#include "base/TKeyManager.h"
#include "base/TMouseManager.h"
#include "game/TAssets.h"
#include "game/TGameTexts.h"
#include "game/TInterpolation.h"
#include "gui/TGUIManager.h"
#include "platform/draw2d/Max2D.h"
#include "profiles/TGameConfig.h"
#include "profiles/TPlayerProfile.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TSpriteTypes.h"

const TTypeInfo& TStartScreen::TypeInfo() {
    // The quoted name is what CreateButtons registers as the click listener; a rename has to be
    // made in both places.
    static const TTypeInfo info("TStartScreen", &TGameScreen::TypeInfo(),
                                {TTypeInfo::Method<&TStartScreen::onClickButtons>("onClickButtons")});
    return info;
}

void TStartScreen::Setup() {
    stateName = TLowerString(name);
}

// Level 1 counts as a new game, even for a profile that has been played; from level 2 on the
// button offers to continue.
std::string TStartScreen::GetStartCaption(int levelNumber) {
    return TGameTexts::Get(levelNumber > 1 ? "start.button.continue_game" : "start.button.new_game");
}

std::string TStartScreen::GetWelcomeText(const std::string& playerName, int levelNumber) {
    std::string text = TGameTexts::Get("start.welcome_back", {TBitmapFont::EscapeMarkup(playerName)});
    // A name that ends its own sentence ("Walter Sr.") takes no second full
    // stop after it.
    if (!playerName.empty() && playerName.back() == '.' && text.size() > 1 && text.back() == '.')
        text.pop_back();
    // Added only after the full stop has been dealt with, because that test looks at the last
    // character of the welcome sentence. Level 1 gets no second line.
    if (levelNumber > 1)
        text.append("\n").append(TGameTexts::Get("start.last_level", {std::to_string(levelNumber)}));
    return text;
}

// Only the version stands inside the colour tags; the credit after them takes the font's normal
// colour. Both this and GetVersionText begin with VERSION, so the two lines cover each other
// letter for letter when Render draws them one pixel apart.
std::string TStartScreen::GetVersionShadowText() {
    // Neutral words of our own after the version.
    return std::string("|color=50,40,0|") + VERSION + "|/color|  " + TGameTexts::Get("start.credit");
}

std::string TStartScreen::GetVersionText() {
    return std::string("|color=190,150,0|") + VERSION + "|/color|";
}

// Centres the column: a width of 1920 gives (1920 - 400) * 0.5 = 760.
int TStartScreen::GetButtonColumnX(int designedWidth) {
    return static_cast<int>((designedWidth - BUTTON_WIDTH) * 0.5);
}

// The product of an overshooting curve and a bouncing one. Time is clamped to the duration, so
// every later frame gets the same final scale, and a duration of zero or less gives 1 without
// asking the curves.
float TStartScreen::GetLogoScale(int elapsed, int duration) {
    if (duration <= 0)
        return 1.0f;
    const double t = std::clamp(elapsed, 0, duration);
    return static_cast<float>(TInterpolation::BackOut(0, 1, t, duration, TInterpolation::BACK_DEFAULT) *
                              TInterpolation::BounceOut(0, 1, t, duration));
}

// Fades in over the first half only: 750 of 1500 ms. A half of 0 would leave the curve no time
// span, so it returns fully opaque instead.
float TStartScreen::GetLogoAlpha(int elapsed, int duration) {
    const int half = duration / 2;
    if (half <= 0)
        return 1.0f;
    return static_cast<float>(TInterpolation::RegularOut(0, 1, std::clamp(elapsed, 0, half), half));
}

void TStartScreen::CreateButtons() {
    const int W = TGraphicsManager::GetInstance()->GetWidth();
    const int x = GetButtonColumnX(W);
    // Made ahead of the others because the type's font is set through an instance, and the type's
    // font and caption colour are set before any button here is created. That is why make takes a
    // finished object instead of making its own.
    guiButtonStart = std::make_shared<TGUIButton>();
    guiButtonStart->SetTypeFont(TBitmapFontManager::GetInstance().Get("default", 28));
    TGUIButton::SetTypeCaptionColor(TColor::CreateGrey(25, 1.0f).get());

    auto make = [this](std::shared_ptr<TGUIButton> button, float bx, float by, float bw,
                       const std::string& caption) {
        const TVec2D pos(bx, by);
        const TVec2D dim(bw, static_cast<float>(BUTTON_HEIGHT));
        button->Create(&pos, &dim, caption, name);
        return button;
    };
    make(guiButtonStart, x, 700, BUTTON_WIDTH, "");
    guiButtonProfile = make(std::make_shared<TGUIButton>(), x, 770, BUTTON_WIDTH, "");
    guiButtonSmallWindow = make(std::make_shared<TGUIButton>(), x, 875, WINDOW_BUTTON_WIDTH, "");
    // The two window buttons share one row of the column: 190 wide, a gap of 20, then 190 again,
    // which ends at 400 like the full-width buttons.
    guiButtonFullWindow = make(std::make_shared<TGUIButton>(), x + 210.0f, 875, WINDOW_BUTTON_WIDTH, "");
    guiButtonQuit = make(std::make_shared<TGUIButton>(), x, 980, BUTTON_WIDTH, "");

    // Runs once, since PrepareStart calls this method only while guiButtonStart is null. The
    // screen must already be held by a shared_ptr, or shared_from_this fails.
    TEventManager::GetInstance().registerListenerMethod("guiobject.onClick", shared_from_this(),
                                                        "onClickButtons");
}

void TStartScreen::PrepareStart() {
    logoAnimStart = 0;
    logoAnimTime = 1500;
    logoScale = 0.0f;
    // The buttons must exist before ApplyCaptions, which uses all five without a null check.
    if (!guiButtonStart)
        CreateButtons();
    ApplyCaptions();
    _versionShadow = GetVersionShadowText();
    _version = GetVersionText();
    if (auto assets = TAssets::GetLoaded())
        _logo = assets->GetLocalized("logo", assets->logo);
    // The panel is closed on every return to the menu, even if it was left open.
    volumePanel.open = 0;
    volumePanel.SetCaptions(TGameTexts::Get("volume.music"), TGameTexts::Get("volume.effects"));
    TGameScreen::PrepareStart();
}

void TStartScreen::ApplyCaptions() {
    // Each time the menu shows, so a language chosen meanwhile takes effect.
    guiButtonStart->SetValue(TGameTexts::Get("start.button.start"));
    guiButtonProfile->SetValue(TGameTexts::Get("start.button.new_profile"));
    guiButtonSmallWindow->SetValue(TGameTexts::Get("start.button.small_window"));
    guiButtonFullWindow->SetValue(TGameTexts::Get("start.button.full_window"));
    guiButtonQuit->SetValue(TGameTexts::Get("start.button.exit"));
    // Both resets are needed. The level of -1 makes Update look the caption up again, and the
    // empty string makes the result count as new. With the old caption kept, an unchanged
    // "continue" text would be skipped and the button would go on showing the plain start caption
    // set above.
    _startCaption.clear();
    _startCaptionLevel = -1;
    _welcomeLevel = -1;
}

int TStartScreen::onClickButtons(const TEventPtr& event) {
    if (!event)
        return 0;
    // Events from buttons of other screens can arrive here too; they match none of the five
    // pointers below and do nothing.
    auto* sender = dynamic_cast<TGUIButton*>(event->GetSender().get());
    if (!sender)
        return 0;
    TGraphicsManager* gfx = TGraphicsManager::GetInstance();
    if (sender == guiButtonStart.get()) {
        SwitchTo("game", 0.2f);
    } else if (sender == guiButtonProfile.get()) {
        // Only replaced: the new profile is written when it finishes a level.
        auto profile = std::make_shared<TPlayerProfile>();
        profile->Initialize();
        // The menu needs no further call: Update and Render read the profile every frame and
        // notice a changed level or name.
        TGameConfig::GetInstance().playerProfile = profile;
    } else if (sender == guiButtonSmallWindow.get()) {
        gfx->SetResolution(960, 540);
        gfx->InitGraphics();
    } else if (sender == guiButtonFullWindow.get()) {
        gfx->SetResolution(1920, 1080);
        gfx->InitGraphics();
    } else if (sender == guiButtonQuit.get()) {
        if (TApp* app = TApp::GetInstance())
            app->exitApp = 1;
    }
    return 0;
}

void TStartScreen::Update() {
    const int level = TGameConfig::GetInstance().GetPlayerProfile()->currentLevelNumber;
    // Looked up only when the level changes: this runs every frame.
    if (guiButtonStart && level != _startCaptionLevel) {
        _startCaptionLevel = level;
        const std::string caption = GetStartCaption(level);
        // Going from level 2 to 3 changes the level but not the caption, so the button is left
        // alone.
        if (_startCaption != caption) {
            _startCaption = caption;
            guiButtonStart->SetValue(_startCaption);
        }
    }
    KeepMusicPlaying();
    if (TKeyManager::GetInstance()->isDown(KEY_ESCAPE))
        if (TApp* app = TApp::GetInstance())
            app->exitApp = 1;
    // The panel gets the position stored for the hit; without one the click is not passed on.
    if (TMouseManager* mouse = TMouseManager::GetInstance(); mouse->isHit(1))
        if (std::shared_ptr<TVec2D> hit = mouse->GetHitPosition(1))
            volumePanel.Click(hit->x, hit->y);
    TGUIManager::GetInstance().Update(&stateName, TGUIManager::NO_Z, TGUIManager::NO_Z, 3);
}

void TStartScreen::Render() {
    TGraphicsManager* gfx = TGraphicsManager::GetInstance();
    const int W = gfx->GetWidth();
    const int H = gfx->GetHeight();
    auto assets = TAssets::GetInstance();
    ClearWithBackground(assets ? assets->bgStartScreen : nullptr);

    // Makes up for a PrepareStart that ran before the assets were loaded.
    if (!_logo && assets)
        _logo = assets->GetLocalized("logo", assets->logo);
    if (_logo) {
        TAssets::EnsurePixels(_logo);
        const int now = NowMs();
        // PrepareStart leaves 0 here, and the first frame with a logo sets the start, so the
        // animation is not used up while there is nothing to show.
        if (logoAnimStart == 0)
            logoAnimStart = AnimationStart(now);
        const int elapsed = now - logoAnimStart;
        logoScale = GetLogoScale(elapsed, logoAnimTime);
        const float oldAlpha = max2d::GetAlpha();
        max2d::SetAlpha(GetLogoAlpha(elapsed, logoAnimTime));
        _logo->Draw(W / 2, 320, -1, &ALIGN_CENTER_CENTER, logoScale);
        max2d::SetAlpha(oldAlpha);
    }

    auto profile = TGameConfig::GetInstance().GetPlayerProfile();
    if (auto font = TBitmapFontManager::GetInstance().Get("score", 32)) {
        // Rebuilt only when the name or the level changes: this runs every frame.
        const int level = profile->currentLevelNumber;
        // The name is compared as well, because a new profile can be on the same level as the old
        // one.
        if (level != _welcomeLevel || profile->name != _welcomeName) {
            _welcomeLevel = level;
            _welcomeName = profile->name;
            _welcomeText = GetWelcomeText(_welcomeName, level);
        }
        font->drawBlock(_welcomeText, W / 2 - 300, 600, 600, 200, &ALIGN_CENTER_TOP, nullptr, 0, 1, 1.0f, 1,
                        0, -1);
    }

    if (auto font = TBitmapFontManager::GetInstance().Get("default", 20)) {
        if (_version.empty()) {
            _versionShadow = GetVersionShadowText();
            _version = GetVersionText();
        }
        // The shadow goes first, one pixel right and down, and the stronger gold version covers
        // it.
        max2d::SetAlpha(0.4f);
        font->draw(_versionShadow, 21, H - 39);
        max2d::SetAlpha(0.8f);
        font->draw(_version, 20, H - 40);
    }
    // Must come before the GUI and the panel: the panel multiplies its own alpha by the current
    // one and would turn faint at 0.8.
    max2d::SetAlpha(1.0f);
    TGUIManager::GetInstance().Draw(&stateName, TGUIManager::NO_Z, TGUIManager::NO_Z, 3);
    volumePanel.Render();
    RenderInterface();
}
