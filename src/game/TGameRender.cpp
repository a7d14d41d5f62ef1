// Drawing of the play screen: the entities in their layers, the head-up
// display and the introduction paper.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/TGraphicsManager.h"
#include "base/MathHelper.h"
#include "base/StringHelper.h"
#include "core/Time.h"
#include "game/TAssets.h"
#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "game/TGameTexts.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "platform/draw2d/Max2D.h"
#include "platform/os/OsProcess.h"
#include "profiles/TGameConfig.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TSprite.h"

namespace {

// The sweets that have an introduction of their own.
constexpr int INTRODUCTION_COUNT = 8;

// Null entries are passed over, and skip is compared by address, so one sweet can be left out
// without touching the list.
template <class T>
void RenderList(const std::vector<std::shared_ptr<T>>& list, const TSweet* skip = nullptr) {
    for (const auto& entity : list) {
        if (entity && entity.get() != skip)
            entity->Render(0, 0);
    }
}

} // namespace

std::string TGame::GetIntroductionTitle(int sweetID) {
    if (sweetID >= 1 && sweetID <= INTRODUCTION_COUNT)
        return TGameTexts::Get("sweet." + std::to_string(sweetID) + ".name");
    return TGameTexts::Get("sweet.unknown.name");
}

std::string TGame::GetIntroductionText(int sweetID) {
    if (sweetID >= 1 && sweetID <= INTRODUCTION_COUNT)
        return TGameTexts::Get("sweet." + std::to_string(sweetID) + ".text");
    return TGameTexts::Get("sweet.unknown.text");
}

// The order of the calls is the layering, since later drawing covers earlier. The dragged sweet
// therefore passes over the other sweets and the score entities but under the head-up display, and
// an introduction paper covers everything.
int TGame::Render() {
    RenderBackground();
    if (sweetBag)
        sweetBag->Render(0, 0);
    if (currentLevel)
        currentLevel->Render();
    RenderActiveEntities();
    RenderActiveSweets();
    RenderActiveScoreEntities();
    RenderDraggedSweet();
    RenderActiveHudEntities();
    RenderHud();

    // Only the front key is drawn and the queue is left as it is, so the same paper shows each
    // frame until other code removes the key or changes the step.
    if (levelStartStep == STARTSTEP_INTRODUCTION && !introductionsToShow.empty()) {
        const std::string& key = introductionsToShow.front();
        if (key == "welcome") {
            RenderWelcome();
        } else if (const size_t at = key.find("sweet_"); at != std::string::npos) {
            // The 6 is the length of "sweet_", so "sweet_3" gives 3. With no digits after it atoi
            // returns 0, which the check below turns into a fatal error.
            const int id = std::atoi(key.c_str() + at + 6);
            if (id < 1)
                os::FatalError("unknown introduction key: \"" + key + "\"");
            RenderIntroduceSweet(id);
        }
    }
    return 1;
}

void TGame::RenderBackground() {}

void TGame::RenderActiveSweets() {
    // RenderDraggedSweet draws the dragged sweet later; without the skip it would appear twice,
    // once beneath its neighbours.
    RenderList(activeSweets, draggedSweet.get());
}

void TGame::RenderDraggedSweet() {
    if (draggedSweet)
        draggedSweet->Render(0, 0);
}

void TGame::RenderActiveEntities() {
    RenderList(activeEntities);
}

void TGame::RenderActiveScoreEntities() {
    RenderList(activeScoreEntities);
}

void TGame::RenderActiveHudEntities() {
    RenderList(activeHudEntities);
}

// Prints one right-aligned line of the head-up display in a box 60 high whose top is y; without
// the score font the line is left out.
void TGame::_RenderHudText(const std::string& text, float y) {
    auto font = GetBitmapFontManager().Get("score", 40, -1);
    if (!font)
        return;
    // A long career outgrows the box: the smaller score face, reaching a little
    // further towards the icon, keeps every digit up to ten figures.
    float boxWidth = 190.0f;
    if (font->GetWidth(text) > boxWidth)
        if (auto smaller = GetBitmapFontManager().Get("score", 32, -1)) {
            // Font and box width change together. The left edge is computed from boxWidth further
            // down, so the right edge stays 10 short of the window's edge while the left one moves
            // from w - 200 to w - 220.
            font = smaller;
            boxWidth = 210.0f;
        }
    const float w = static_cast<float>(TGraphicsManager::GetInstance()->GetWidth());
    font->drawBlock(text, w - 10.0f - boxWidth, y, boxWidth, 60.0f, &ALIGN_RIGHT_CENTER);
}

void TGame::RenderHud() {
    const float w = static_cast<float>(TGraphicsManager::GetInstance()->GetWidth());
    if (auto hud = GetAssets()->hudTopRight)
        hud->Draw(w, 0, -1, &ALIGN_RIGHT_TOP);
    // The whole 64-bit score: a long career must not wrap to a negative one.
    _RenderHudText(MathHelper::DottedLong(GetScoreLong(), "."), 10);
    _RenderHudText(std::to_string(GetShownCoins()), 76);
    if (currentLevel) {
        _RenderHudText(std::to_string(currentLevel->GetCurrentWaveNumber()) + " / " +
                           std::to_string(currentLevel->GetWaveCount()),
                       130);
        _RenderHudText(std::to_string(GetShownTimeLeft() / 1000) + "s", 184);
    }
}

// Everything on the page is placed by fixed offsets from (px, py), the paper's top left corner.
// Without a paper picture that point stays at the window's centre and the texts are still drawn. A
// null sprite leaves out the whole item window.
void TGame::RenderPaper(const std::string& title, const std::string& text,
                        const std::shared_ptr<TSprite>& sprite) {
    TGraphicsManager* gm = TGraphicsManager::GetInstance();
    const int W = gm->GetWidth(), H = gm->GetHeight();
    std::shared_ptr<TAssets> assets = GetAssets();
    const int cx = static_cast<int>(0.5f * W), cy = static_cast<int>(0.5f * H);
    int px = cx, py = cy;
    if (assets->paper) {
        px = static_cast<int>(cx - 0.5f * assets->paper->GetWidth());
        py = static_cast<int>(cy - 0.5f * assets->paper->GetHeight());
        assets->paper->Draw(static_cast<float>(cx), static_cast<float>(cy), -1, &ALIGN_CENTER_CENTER);
    }

    if (sprite) {
        // Limits drawing to the paper's item window, so the turning sunburst cannot spill over the
        // page. The full viewport has to be set again at the end of this block, or the texts below
        // and later drawing would be cut off too.
        gm->SetViewport(px + 155, py + 395, 255, 255);
        const int64_t real = Time::MilliSecsLong();
        if (assets->sunburst) {
            max2d::SetAlpha(0.25f);
            // One turn a minute.
            max2d::SetRotation(static_cast<float>(std::fmod(static_cast<double>(real) * 0.006, 360.0)));
            // The sunburst's middle lies a quarter of its size in from the window's corner, so a
            // quarter of it hangs out at the left and top and is cut off by the viewport.
            assets->sunburst->Draw(px + 150 + 0.25f * assets->sunburst->GetWidth(),
                                   py + 390 + 0.25f * assets->sunburst->GetHeight(), -1,
                                   &ALIGN_CENTER_CENTER);
            max2d::SetRotation(0);
            max2d::SetAlpha(1.0f);
        }
        // The scale swings between 0.96 and 1.00, so the sweet pulses without growing beyond its
        // own size.
        const float s = 0.98f + 0.02f * static_cast<float>(MathHelper::Sin(0.1 * static_cast<double>(real)));
        max2d::SetScale(s, s);
        sprite->Draw(px + 155 + 0.5f * sprite->GetWidth(), py + 400 + 0.5f * sprite->GetHeight(), -1,
                     &ALIGN_CENTER_CENTER);
        // Scale, like rotation and alpha above, stays in force until changed; the overlay and the
        // texts need it back at 1.
        max2d::SetScale(1.0f, 1.0f);
        if (assets->paperItemOverlay)
            assets->paperItemOverlay->Draw(static_cast<float>(px + 150), static_cast<float>(py + 390));
        gm->SetViewport(0, 0, W, H);
    }

    auto& fonts = GetBitmapFontManager();
    if (auto titleFont = fonts.Get("score", 40, -1))
        titleFont->draw(title, static_cast<float>(px + 140), static_cast<float>(py + 170));
    if (auto textFont = fonts.Get("text", 30, -1)) {
        const TColor black(0, 0, 0);
        textFont->drawBlock(text, static_cast<float>(px + 140), static_cast<float>(py + 230), 470, 300,
                            nullptr, &black);
        const TColor brown(120, 90, 50);
        textFont->drawBlock(TGameTexts::Get("paper.click_to_continue"), static_cast<float>(px + 140),
                            static_cast<float>(py + 650), 470, 60, &ALIGN_CENTER_TOP, &brown);
    }
}

void TGame::RenderIntroduceSweet(int sweetID) {
    RenderPaper(GetIntroductionTitle(sweetID), GetIntroductionText(sweetID),
                GetAssets()->GetSweetSprite(sweetID));
}

void TGame::RenderWelcome() {
    // The name comes from a file: escaped, so it cannot rewrite the markup.
    const std::string name =
        TBitmapFont::EscapeMarkup(StringHelper::ToUpperUnicode(TGameConfig::GetInstance().GetPlayerName()));
    RenderPaper(TGameTexts::Get("paper.welcome_title", {name}), TGameTexts::Get("paper.welcome_text"),
                nullptr);

    // The welcome page has no item window: below its text there is room to
    // say what the red seconds flying to the countdown are.
    TGraphicsManager* gm = TGraphicsManager::GetInstance();
    // Works out the paper's corner again, as RenderPaper does not hand it back. A change to the
    // placing there has to be made here too, or the sketch and the hint drift away from the page.
    float px = 0.5f * static_cast<float>(gm->GetWidth()), py = 0.5f * static_cast<float>(gm->GetHeight());
    if (auto paper = GetAssets()->paper) {
        px = std::floor(px - 0.5f * static_cast<float>(paper->GetWidth()));
        py = std::floor(py - 0.5f * static_cast<float>(paper->GetHeight()));
    }
    // The font is fetched before the sketch is drawn, so that without it the bar does not appear
    // with no explanation.
    auto textFont = GetBitmapFontManager().Get("text", 30, -1);
    if (!textFont)
        return;
    // A sketch of a child's impatience bar filling up, then the text.
    int r, g, b;
    // The drawing colour is shared state; it is kept here and put back once the bar is done.
    max2d::GetColor(r, g, b);
    const float barX = px + 140.0f, barY = py + 436.0f;
    max2d::SetColor(50, 50, 50);
    TAssets::DrawRect(barX, barY, 120.0f, 12.0f);
    max2d::SetColor(230, 80, 60);
    // Inset by 2 on each side, the frame leaves 116 for the filling, so 90 shows a bar a little
    // over three quarters full.
    TAssets::DrawRect(barX + 2.0f, barY + 2.0f, 90.0f, 8.0f);
    max2d::SetColor(r, g, b);
    const TColor red(200, 20, 0);
    if (auto small = GetBitmapFontManager().Get("default", 36, -1))
        small->draw("-1s", barX + 135.0f, barY - 18.0f, &red);
    const TColor dark(90, 30, 20);
    // Narrower than the page's text: the paper's seal sits at the right.
    textFont->drawBlock(TGameTexts::Get("paper.patience_hint"), px + 140.0f, py + 468.0f, 410, 176, nullptr,
                        &dark);
}
