/*
 * Calls static functions of the application and of two screens with plain arguments and compares
 * the results with fixed expectations, mostly from tables of cases. Only the screenshot folder
 * tests touch the disk: their fixture empties a folder below the working directory, and each test
 * then places entries there to steer the search for a free name. The other tests keep no state
 * between them, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "myapp/TMyApp.h"
#include "myapp/TScreenGameOver.h"
#include "myapp/TStartScreen.h"
#include "platform/os/OsFiles.h"

// What the application and the screens decide without a window: names of
// screenshots, the texts of the start screen, where its buttons go, and the
// entry animations of the pictures.
namespace {

// Three digits are a minimum width and not a limit: 42 is padded to 042, while 12345 is written in
// full.
TEST(ScreenshotNameTest, PadsToThreeDigitsAndGrowsBeyond) {
    const struct {
        int n;
        const char* name;
    } cases[] = {
        {1, "screenshot_001.png"},   {2, "screenshot_002.png"},     {42, "screenshot_042.png"},
        {999, "screenshot_999.png"}, {1000, "screenshot_1000.png"}, {12345, "screenshot_12345.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMyApp::GetScreenshotName(c.n), c.name) << c.n;
}

// The folder is emptied before each test and not afterwards, so the last test's files stay on
// disk.
class ScreenshotFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Removing a folder that does not exist is no error, so the first run needs no special
        // case.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // Only the name matters to the search, not the content. A failed assertion leaves this helper
    // alone; the calling test goes on, marked as failed.
    void Touch(const std::string& name) { ASSERT_TRUE(os::WriteFileAtomic(dir + name, "x")); }
    // The slash at the end is needed, because file names are simply appended to this string.
    const std::string dir = "shots/";
};

TEST_F(ScreenshotFolderTest, TakesTheFirstNameNothingHasTaken) {
    EXPECT_EQ(TMyApp::FindFreeScreenshotName(dir), "screenshot_001.png");
    Touch("screenshot_001.png");
    Touch("screenshot_002.png");
    EXPECT_EQ(TMyApp::FindFreeScreenshotName(dir), "screenshot_003.png");
}

TEST_F(ScreenshotFolderTest, ADirectoryTakesANameToo) {
    // Any entry of that name blocks it, not only a regular file.
    std::filesystem::create_directory(dir + "screenshot_001.png");
    EXPECT_EQ(TMyApp::FindFreeScreenshotName(dir), "screenshot_002.png");
}

TEST_F(ScreenshotFolderTest, AfterNineHundredNinetyNineComesOneThousand) {
    // Fills all the three-digit names, so the search has to go on into four digits.
    for (int n = 1; n <= 999; ++n)
        Touch(TMyApp::GetScreenshotName(n));
    EXPECT_EQ(TMyApp::FindFreeScreenshotName(dir), "screenshot_1000.png");
}

TEST_F(ScreenshotFolderTest, AGapIsFilledFirst) {
    Touch("screenshot_001.png");
    Touch("screenshot_003.png");
    // The search takes the lowest free number and not the highest plus one, which would give 004
    // here.
    EXPECT_EQ(TMyApp::FindFreeScreenshotName(dir), "screenshot_002.png");
}

TEST(StartScreenTextTest, CaptionAndWelcomeFollowTheLevel) {
    // The change comes between levels 1 and 2: below it the game counts as new, and the line with
    // the last level is left out. Level 0 is treated like level 1.
    const struct {
        int level;
        const char* caption;
        const char* welcome;
    } cases[] = {
        {0, "Start New Game", "Welcome back |color=190,150,0|Gramps|/color|."},
        {1, "Start New Game", "Welcome back |color=190,150,0|Gramps|/color|."},
        {2, "Continue Game", "Welcome back |color=190,150,0|Gramps|/color|.\nLast Level: 2"},
        {17, "Continue Game", "Welcome back |color=190,150,0|Gramps|/color|.\nLast Level: 17"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TStartScreen::GetStartCaption(c.level), c.caption) << c.level;
        EXPECT_EQ(TStartScreen::GetWelcomeText("Gramps", c.level), c.welcome) << c.level;
    }
}

TEST(StartScreenTextTest, ANameEndingInAFullStopGetsNoSecondOne) {
    EXPECT_EQ(TStartScreen::GetWelcomeText("Walter Sr.", 1),
              "Welcome back |color=190,150,0|Walter Sr.|/color|");
    // The full stop is dropped only after the name; the line with the level still follows.
    EXPECT_EQ(TStartScreen::GetWelcomeText("Walter Sr.", 4),
              "Welcome back |color=190,150,0|Walter Sr.|/color|\nLast Level: 4");
    EXPECT_EQ(TStartScreen::GetWelcomeText("Ye olde man", 1),
              "Welcome back |color=190,150,0|Ye olde man|/color|.");
}

TEST(StartScreenTextTest, ANameCannotChangeTheMarkup) {
    // A name from a profile file is outside text: its bars must come out as
    // text, and the gold colour must still be closed by our own markup.
    const std::string text = TStartScreen::GetWelcomeText("Evil|/color||color=255,0,0|", 1);
    // The expected text is built with EscapeMarkup, so this test does not fix how bars are
    // escaped.
    EXPECT_EQ(text, "Welcome back |color=190,150,0|" +
                        TBitmapFont::EscapeMarkup("Evil|/color||color=255,0,0|") + "|/color|.");
    // Needed besides the comparison above, which would also hold if EscapeMarkup gave the name
    // back unchanged.
    EXPECT_EQ(text.find("|/color||color=255"), std::string::npos) << text;
}

TEST(StartScreenTextTest, VersionSitsOnItsShadowWithOurCredit) {
    EXPECT_EQ(TStartScreen::GetVersionText(), "|color=190,150,0|v0.1.4c|/color|");
    const std::string shadow = TStartScreen::GetVersionShadowText();
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix.
    EXPECT_EQ(shadow.rfind("|color=50,40,0|v0.1.4c|/color|", 0), 0u) << shadow;
    EXPECT_GT(shadow.size(), std::string("|color=50,40,0|v0.1.4c|/color|").size()) << "no credit line";
}

TEST(StartScreenLayoutTest, ButtonColumnIsCentred) {
    EXPECT_EQ(TStartScreen::GetButtonColumnX(1920), 760);
    EXPECT_EQ(TStartScreen::GetButtonColumnX(1280), 440);
    // The column is 400 wide: (1920 - 400) / 2 = 760. An odd remainder is rounded down, so 401
    // gives 0 and not 0.5.
    EXPECT_EQ(TStartScreen::GetButtonColumnX(401), 0);
}

// The logo and the game-over picture spring in from nothing, overshoot, and
// rest at their natural size once the animation is over.
TEST(EntryAnimationTest, StartsAtNothingAndSettlesAtFullSize) {
    // Both pictures have to meet the same demands, so their functions are called through pointers.
    // The first argument is the time passed, the second the length of the animation.
    const struct {
        const char* what;
        float (*scale)(int, int);
        float (*alpha)(int, int);
    } pictures[] = {
        {"logo", &TStartScreen::GetLogoScale, &TStartScreen::GetLogoAlpha},
        {"game over", &TScreenGameOver::GetPictureScale, &TScreenGameOver::GetPictureAlpha},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.what);
        EXPECT_FLOAT_EQ(p.scale(0, 1500), 0.0f);
        EXPECT_NEAR(p.scale(1500, 1500), 1.0f, 1e-5);
        EXPECT_NEAR(p.scale(60000, 1500), 1.0f, 1e-5) << "stays at rest";
        EXPECT_FLOAT_EQ(p.alpha(0, 1500), 0.0f);
        EXPECT_GT(p.alpha(300, 1500), 0.0f);
        EXPECT_LT(p.alpha(300, 1500), 1.0f);
        // The fade ends at 750 of 1500, well before the scale comes to rest.
        EXPECT_NEAR(p.alpha(750, 1500), 1.0f, 1e-5) << "opaque at half the time";
        EXPECT_NEAR(p.alpha(1500, 1500), 1.0f, 1e-5);
        float peak = 0.0f;
        // Samples the whole course in steps of 10, since the overshoot lies somewhere between the
        // two ends checked above.
        for (int t = 0; t <= 1500; t += 10)
            peak = std::max(peak, p.scale(t, 1500));
        EXPECT_GT(peak, 1.0f) << "no overshoot";
        // A clock that went backwards or an animation of no length gives no NaN.
        EXPECT_FLOAT_EQ(p.scale(-50, 1500), 0.0f);
        // An animation of length 0 counts as finished, so the picture is fully opaque.
        EXPECT_FLOAT_EQ(p.alpha(100, 0), 1.0f);
    }
}

} // namespace
