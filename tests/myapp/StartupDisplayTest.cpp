// The start-up of the real application, alone in its process: the start
// screen shows with what it draws before what only play uses is loaded, and
// play finds the whole catalogue once the start screen has faded out to it.
#include <gtest/gtest.h>

#include "ScreensDisplayFixture.h"
#include "game/TAssets.h"
#include "myapp/TGameScreen.h"
#include "myapp/TStartScreen.h"
#include "resources/TBitmapFontManager.h"

namespace {

class StartupDisplayTest : public ScreensDisplayFixture {};

bool HasFont(const std::string& name, int size) {
    for (const auto& font : GetBitmapFontManager().List)
        if (font && font->FName == name && font->FSize == size)
            return true;
    return false;
}

// The start button and the region around it: a picture moved into the shared
// picture and a caption drawn from the glyph picture.
constexpr float BUTTON_X0 = (1920 - TStartScreen::BUTTON_WIDTH) / 2.0f - 20, BUTTON_Y0 = 680;
constexpr float BUTTON_X1 = BUTTON_X0 + TStartScreen::BUTTON_WIDTH + 40, BUTTON_Y1 = 860;

TEST_F(StartupDisplayTest, TheStartScreenShowsFirstAndPlayFindsEverythingLoadedAfterTheSwitch) {
    auto assets = TAssets::GetLoaded();
    ASSERT_NE(assets, nullptr);
    // Away from the buttons: none is highlighted.
    MoveTo(100, 300);
    // The start screen's frames load nothing of play's: none of them takes
    // longer for it.
    Steps(30);
    DrawScreen();
    EXPECT_EQ(assets->startScreenLoaded, 1);
    EXPECT_EQ(assets->initialized, 0);
    EXPECT_TRUE(HasFont("score", 32));
    EXPECT_FALSE(HasFont("announce", 72));
    EXPECT_EQ(assets->whiteSprite, nullptr);
    ASSERT_NE(assets->bgStartScreen, nullptr);
    ASSERT_NE(assets->logo, nullptr);
    // The background shows (not the black of an empty window).
    const testsupport::PixelChannels corner = Pixel(40, 40);
    EXPECT_GT(corner.r + corner.g + corner.b, 30);
    const auto before = Grab(BUTTON_X0, BUTTON_Y0, BUTTON_X1, BUTTON_Y1);
    ASSERT_NE(before, nullptr);
    max2d::Flip(0);

    TGameScreen::SwitchTo("game", 0.2f);
    int steps = 0;
    while (CurrentName() != "game" && steps++ < 100)
        Step();
    ASSERT_EQ(CurrentName(), "game");
    EXPECT_EQ(assets->initialized, 1);
    EXPECT_TRUE(HasFont("announce", 72));
    EXPECT_TRUE(HasFont("announce", 44));
    EXPECT_TRUE(HasFont("score", 40));
    EXPECT_NE(assets->whiteSprite, nullptr);
    EXPECT_FALSE(assets->mouseCursorFrames.empty());
    // The same object the game's users ask for, complete.
    EXPECT_EQ(GetAssets(), assets);

    // Back on the start screen its pictures come from the shared picture now,
    // and it looks as it did.
    ShowScreen("startscreen");
    MoveTo(100, 300);
    Steps(30);
    DrawScreen();
    const auto after = Grab(BUTTON_X0, BUTTON_Y0, BUTTON_X1, BUTTON_Y1);
    ASSERT_NE(after, nullptr);
    const long area = static_cast<long>(after->width) * after->height;
    EXPECT_LE(Difference(before, after), area) << "more than one step a pixel on average";
}

} // namespace
