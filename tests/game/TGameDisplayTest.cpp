// What the controller draws, read back from the window: the head-up display,
// the introduction paper with its clipped sunburst, the welcome page, and the
// cost of a busy play frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/TGraphicsManager.h"
#include "base/MathHelper.h"
#include "game/TAssets.h"
#include "game/TGameLevel.h"
#include "game/TSweetBag.h"
#include "game/TSweetReceiver.h"
#include "game/TSweetStack.h"
#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TPixmap.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TSprite.h"
#include "support/AllocationCounter.h"
#include "support/WindowPixels.h"

namespace {

constexpr uint32_t GREY = 0xFF808080, WHITE = 0xFFFFFFFF, GREEN = 0xFF00FF00, NAVY = 0xFF000080;

// The window shows the designed area at half size.
testsupport::PixelChannels At(float x, float y) {
    return testsupport::WindowPixel(static_cast<int>(x / 2), static_cast<int>(y / 2));
}

// Window pixels of a designed rectangle.
std::shared_ptr<TPixmap> Grab(int x, int y, int w, int h) {
    return max2d::GrabPixmap(x / 2, y / 2, w / 2, h / 2);
}

int CountDifferent(const TPixmap& a, const TPixmap& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            n += (a.ReadPixel(x, y) & 0xFFFFFF) != (b.ReadPixel(x, y) & 0xFFFFFF);
    return n;
}

class TGameDisplayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        assets = GetAssets();
        saved = {assets->hudTopRight, assets->paper, assets->paperItemOverlay, assets->sunburst};
    }
    void TearDown() override {
        assets->hudTopRight = saved[0];
        assets->paper = saved[1];
        assets->paperItemOverlay = saved[2];
        assets->sunburst = saved[3];
        GameTest::TearDown();
    }
    void Clear() { testsupport::ResetDrawState(1920, 1080); }
    void StartBusyPlay();
    std::vector<long> PlaySignature() const;

    std::shared_ptr<TAssets> assets;
    std::vector<std::shared_ptr<TSprite>> saved;
};

TEST_F(TGameDisplayTest, HudShowsScoreCoinsWaveAndTimeAtTheirPlaces) {
    assets->hudTopRight = SolidSprite(400, 260, NAVY, "hudTest");
    struct TCase {
        int64_t score;
        const char* shown;
        int size;
        float box;
    };
    // Above 2^31 the whole score is shown, never a wrapped negative one; from
    // eight figures on it moves to the smaller face, whole.
    const TCase cases[] = {{12345, "12.345", 40, 190},
                           {12345678, "12.345.678", 32, 210},
                           {2147483653LL, "2.147.483.653", 32, 210},
                           {0, "0", 40, 190}};
    StartLevelWithoutPages();
    profile->coins = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        profile->score = c.score;
        Clear();
        game->RenderHud();
        max2d::Flush();
        auto drawn = Grab(1480, 0, 440, 260);
        // The panel hangs from the top-right corner.
        EXPECT_EQ(At(1525, 250).b, 128);
        EXPECT_EQ(At(1515, 250).b, 0);

        // The same texts drawn by hand where they belong.
        Clear();
        assets->hudTopRight->Draw(1920, 0, -1, &ALIGN_RIGHT_TOP);
        auto font = GetBitmapFontManager().Get("score", 40, -1);
        ASSERT_TRUE(font);
        const std::string wave = std::to_string(game->currentLevel->GetCurrentWaveNumber()) + " / " +
                                 std::to_string(game->currentLevel->GetWaveCount());
        const std::string time = std::to_string(game->currentLevel->GetTimeLeft() / 1000) + "s";
        auto scoreFont = GetBitmapFontManager().Get("score", c.size, -1);
        ASSERT_TRUE(scoreFont);
        EXPECT_LE(scoreFont->GetWidth(c.shown), c.box);
        scoreFont->drawBlock(c.shown, 1910 - c.box, 10, c.box, 60, &ALIGN_RIGHT_CENTER);
        font->drawBlock("7", 1720, 76, 190, 60, &ALIGN_RIGHT_CENTER);
        font->drawBlock(wave, 1720, 130, 190, 60, &ALIGN_RIGHT_CENTER);
        font->drawBlock(time, 1720, 184, 190, 60, &ALIGN_RIGHT_CENTER);
        max2d::Flush();
        auto expected = Grab(1480, 0, 440, 260);
        ASSERT_TRUE(drawn && expected);
        EXPECT_EQ(CountDifferent(*drawn, *expected), 0);
        // And there is text: the score row is not plain panel.
        int lit = 0;
        for (int x = 860; x < 958; ++x)
            lit += testsupport::WindowPixel(x, 20).r > 60;
        EXPECT_GT(lit, 0);
    }
}

TEST_F(TGameDisplayTest, PaperClipsTheSunburstToItsWindow) {
    assets->paper = SolidSprite(700, 800, GREY, "paperTest");
    assets->sunburst = SolidSprite(600, 600, WHITE, "sunburstTest");
    assets->paperItemOverlay = SolidSprite(2, 2, 0x00000000, "overlayTest");
    auto item = SolidSprite(100, 100, GREEN, "itemTest");
    Clear();
    game->RenderPaper("", "", item);
    max2d::Flush();
    // The paper's corner is at (610, 140); the item window is (765, 535)
    // to (1020, 790). The sunburst's inner circle covers both points below.
    const auto outside = At(700, 500);
    const auto inside = At(1000, 600);
    EXPECT_EQ(outside.r, 128);
    EXPECT_NEAR(inside.r, 159, 3); // a quarter of white over the grey
    EXPECT_EQ(At(620, 150).r, 128);
    EXPECT_EQ(At(600, 150).r, 0);
    // The item breathes around its centre.
    const auto itemPixel = At(815, 590);
    EXPECT_EQ(itemPixel.g, 255);
    EXPECT_LT(itemPixel.r, 10);
    // Drawing is unrestricted again afterwards.
    int x, y, w, h;
    TGraphicsManager::GetInstance()->GetViewport(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    float alpha = max2d::GetAlpha();
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_FLOAT_EQ(max2d::GetRotation(), 0.0f);
}

TEST_F(TGameDisplayTest, WelcomePageShowsAMarkupNameAsText) {
    assets->paper = SolidSprite(700, 800, GREY, "paperTest");
    profile->name = "ann|x|red";
    // The right end of the lit title line: (750, 310) to (1900, 370).
    auto rightEnd = [] {
        auto title = Grab(750, 310, 1150, 60);
        int right = -1;
        for (int y = 0; y < title->height; ++y)
            for (int x = 0; x < title->width; ++x)
                if (((title->ReadPixel(x, y) >> 16) & 255) > 200)
                    right = std::max(right, x);
        return right;
    };
    auto font = GetBitmapFontManager().Get("score", 40, -1);
    ASSERT_TRUE(font);
    // Pasted as it is, "|X|" would be taken for markup and vanish.
    Clear();
    assets->paper->Draw(960, 540, -1, &ALIGN_CENTER_CENTER);
    font->draw("Welcome ANN|X|RED", 750, 310);
    max2d::Flush();
    const int swallowed = rightEnd();
    Clear();
    assets->paper->Draw(960, 540, -1, &ALIGN_CENTER_CENTER);
    font->draw("Welcome ANN\\|X\\|RED", 750, 310);
    max2d::Flush();
    const int shown = rightEnd();
    ASSERT_GT(shown, swallowed + 5);

    Clear();
    game->RenderWelcome();
    max2d::Flush();
    EXPECT_EQ(rightEnd(), shown);
}

TEST_F(TGameDisplayTest, MissingPicturesAreSkipped) {
    assets->hudTopRight = nullptr;
    assets->paper = nullptr;
    assets->sunburst = nullptr;
    assets->paperItemOverlay = nullptr;
    profile->score = 12345;
    Clear();
    game->RenderHud();
    // Kind 9 has no picture; the page is drawn without its item.
    game->RenderIntroduceSweet(9);
    game->RenderPaper("Title", "Text", SolidSprite(50, 50, GREEN, "itemTest"));
    max2d::Flush();
    int lit = 0;
    for (int x = 860; x < 958; ++x)
        lit += testsupport::WindowPixel(x, 20).r > 60;
    EXPECT_GT(lit, 0);
    int x, y, w, h;
    TGraphicsManager::GetInstance()->GetViewport(x, y, w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
}

TEST_F(TGameDisplayTest, IntroductionPagesHaveTheirTexts) {
    struct TCase {
        int id;
        const char* title;
    };
    const TCase cases[] = {{1, "Blue Boodle"},
                           {4, "Green Forest Hazelnut"},
                           {8, "Banana Bugaboo"},
                           {9, "NEW ITEM"},
                           {0, "NEW ITEM"}};
    for (const auto& c : cases)
        EXPECT_EQ(TGame::GetIntroductionTitle(c.id), c.title) << c.id;
    EXPECT_EQ(TGame::GetIntroductionText(6), "Only genuine with 3 whips of nougat.");
    EXPECT_EQ(TGame::GetIntroductionText(12), "But I do not have any details about it yet.");
}

// Level 12 in full swing: four children, a full bag, a sweet held in the
// middle of the screen and points flying to the score.
void TGameDisplayTest::StartBusyPlay() {
    for (int id = 1; id <= 8; ++id)
        profile->SetIntroducedSweet(id, 1);
    profile->currentLevelNumber = 12;
    game->StartOldGame();
    ASSERT_TRUE(StepUntil([&] { return game->levelStartStep == TGame::STARTSTEP_STARTED; }, 5000));
    for (int i = 0; i < 200; ++i)
        Step();
    MouseTo(game->sweetBag->GetScreenX() + 80, game->sweetBag->GetScreenY() + 60);
    Press();
    ASSERT_TRUE(StepUntil([&] { return game->draggedSweet != nullptr; }, 500));
    MouseTo(900, 600);
    Step();
    for (int slot = 1; slot <= 4; ++slot) {
        if (auto child = game->currentLevel->GetReceiver(slot, 0))
            game->onReceiverReceivesSweet(child.get(), 1);
    }
    Step();
    ASSERT_GE(game->activeScoreEntities.size(), 3u);
    game->AddScore(12345);
}

// What a step may change by an event of play (a child arriving, leaving or
// growing impatient, a sweet made or given, a floating text born or gone),
// each of which creates or drops objects. Frames where none of it changes are
// the steady ones.
std::vector<long> TGameDisplayTest::PlaySignature() const {
    std::vector<long> sig = {static_cast<long>(game->activeScoreEntities.size()),
                             static_cast<long>(game->activeSweets.size()),
                             static_cast<long>(game->activeEntities.size()),
                             static_cast<long>(game->activeHudEntities.size()), game->draggedSweet ? 1L : 0L};
    for (const auto& stack : game->sweetBag->sweetStacks) {
        sig.push_back(stack ? stack->availableSweets.GetCount() : -1);
        sig.push_back(stack ? stack->nextSweets.GetCount() : -1);
        sig.push_back(stack ? stack->producedSweets : -1);
    }
    for (int slot = 1; slot <= 4; ++slot) {
        auto child = game->currentLevel->GetReceiver(slot, 0);
        sig.push_back(child ? reinterpret_cast<long>(child.get()) : 0);
        sig.push_back(child ? static_cast<long>(child->neededSweetIDs.size()) : -1);
        sig.push_back(child ? child->states : -1);
    }
    return sig;
}

TEST_F(TGameDisplayTest, SteadyPlayFrameNeitherAllocatesNorBreaksItsBatches) {
    StartBusyPlay();
    if (HasFatalFailure())
        return;

    // The clock stands still: every frame draws the same.
    auto frame = [&] {
        Clear();
        game->Render();
        max2d::Flip(0);
    };
    for (int i = 0; i < 3; ++i)
        frame();
    const long before = AllocationCount();
    frame();
    const long after = AllocationCount();
    const int calls = max2d::DrawCallsLastFrame();
    if (before >= 0) {
        EXPECT_EQ(after - before, 0);
    }
    // Bag, children, sweets and texts come from one shared picture: a child
    // costs a run for itself and one for its wish picture, a floating text
    // one for its picture, the dragged sweet and the head-up display one
    // more each. A texture per part would be several times this.
    int children = 0;
    for (int slot = 1; slot <= 4; ++slot)
        children += game->currentLevel->GetReceiver(slot, 0) != nullptr;
    EXPECT_EQ(children, 4);
    EXPECT_LE(calls, 2 * children + static_cast<int>(game->activeScoreEntities.size()) + 3);
    Clear();
    game->RenderHud();
    max2d::Flip(0);
    EXPECT_LE(max2d::DrawCallsLastFrame(), 2);
}

// The clock runs: children wobble and wait, stacks produce, the dragged sweet
// follows the mouse, texts fly, the countdown and the score change on the
// head-up display. Steps and frames without an event of play allocate
// nothing, updating or drawing.
TEST_F(TGameDisplayTest, RunningPlayAllocatesOnlyForEventsOfPlay) {
    StartBusyPlay();
    if (HasFatalFailure())
        return;
    if (AllocationCount() < 0)
        GTEST_SKIP() << "allocations are not counted in this build";
    auto frame = [&] {
        Clear();
        game->Render();
        max2d::Flip(0);
    };
    // Warm: every glyph of the clock's digits and every drawing state seen.
    for (int i = 0; i < 30; ++i) {
        Step();
        frame();
    }
    int quiet = 0, clockChanges = 0, scoreChanges = 0;
    int seconds = game->currentLevel->GetTimeLeft() / 1000;
    for (int i = 0; i < 120; ++i) {
        // A new score to show, as an event of play would set it; what the
        // frame then costs is the drawing of the new text.
        const bool newScore = i % 10 == 5;
        if (newScore)
            game->AddScore(250);
        const std::vector<long> sig = PlaySignature();
        const long a0 = AllocationCount();
        Step();
        frame();
        const long spent = AllocationCount() - a0;
        if (PlaySignature() != sig)
            continue;
        ++quiet;
        const int now = game->currentLevel->GetTimeLeft() / 1000;
        clockChanges += now != seconds;
        seconds = now;
        scoreChanges += newScore;
        EXPECT_EQ(spent, 0) << "step " << i << (newScore ? " (new score)" : "");
    }
    // The checks above must have seen the texts change, or they prove little.
    EXPECT_GE(quiet, 60);
    EXPECT_GE(clockChanges, 2);
    EXPECT_GE(scoreChanges, 5);
}

} // namespace
