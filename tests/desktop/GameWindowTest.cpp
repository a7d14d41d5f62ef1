#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

#include "harness/GameHarness.h"
#include "harness/PlayHelpers.h"
#include "harness/Screenshots.h"
#include "support/WindowManager.h"

// The real game's window as a player meets it on a desktop, on the bare
// server and under a window manager that reparents, places and focuses it:
// the keyboard reaches the game once it starts, the close request ends it
// with the settings stored, the window-size buttons and F11 give the sizes
// asked for, clicks land on the designed places, and a size given from
// outside is letterboxed at the next frame.
namespace {

using namespace harness;

class GameWindowTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Ok()) << "no X display";
        if (GetParam()) {
            if (!testwm::Installed())
                GTEST_SKIP() << "openbox is not installed";
            ASSERT_TRUE(manager.Start()) << "openbox did not take the display";
        }
        // Keys may not follow the pointer: it rests outside every window.
        window.MoveAway();
    }
    void TearDown() override { manager.Stop(); }

    // A click at a designed position, the pointer back outside afterwards.
    void ClickDesigned(float x, float y) {
        window.Click(x, y);
        window.MoveAway();
    }
    // A key pressed without giving the window the focus first.
    void Tap(KeySym sym) { window.TapKey(sym, 150, KeyFocus::Leave); }
    bool ClickUntilSize(float x, float y, int w, int h) {
        for (int attempt = 0; attempt < 6; ++attempt) {
            ClickDesigned(x, y);
            if (window.WaitForSize(w, h, 2000))
                return true;
        }
        return false;
    }
    bool TapUntilSize(KeySym sym, int w, int h) {
        for (int attempt = 0; attempt < 6; ++attempt) {
            Tap(sym);
            if (window.WaitForSize(w, h, 2000))
                return true;
        }
        return false;
    }
    int HoldEscapeWithoutFocus(GameProcess& game) {
        return HoldEscapeUntilExit(window, game, KeyFocus::Leave);
    }
    // F12 until the screenshot exists.
    std::shared_ptr<TPixmap> Screenshot(const std::string& dir, const std::string& name) {
        if (!TakeScreenshot(window, dir, name, KeyFocus::Leave))
            return nullptr;
        return LoadScreenshot(dir + "/" + name);
    }

    GameWindow window;
    testwm::Openbox manager;
};

TEST_P(GameWindowTest, TheKeyboardReachesTheGameOnceItStarts) {
    const std::string dir = PrepareFolder(GetParam() ? "keys_managed" : "keys_bare");
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(window.display, window.window, &hint));
    EXPECT_STREQ(hint.res_name, "brimkettle");
    EXPECT_STREQ(hint.res_class, "Brimkettle");
    XFree(hint.res_name);
    XFree(hint.res_class);
    // The game's icon is there when its pictures are.
    const char* source = std::getenv("BK_SOURCE_DIR");
    const bool haveIcon = source && FileExists(std::string(source) + "/res/icons/brimkettle_16.png");
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(window.display, window.window, XInternAtom(window.display, "_NET_WM_ICON", False), 0,
                       2, False, XA_CARDINAL, &type, &format, &count, &after, &data);
    if (haveIcon) {
        ASSERT_EQ(count, 2u);
        EXPECT_EQ(reinterpret_cast<unsigned long*>(data)[0], 16u) << "the smallest size first";
    } else if (!GetParam()) {
        // (openbox gives an icon of its own to windows without one)
        EXPECT_EQ(count, 0u);
    }
    if (data)
        XFree(data);
    Pause(1000);
    ASSERT_EQ(HoldEscapeWithoutFocus(game), 0) << game.Stderr();
    EXPECT_NE(game.Stdout().find("Storing configuration"), std::string::npos) << game.Stdout();
}

TEST_P(GameWindowTest, TheCloseRequestStoresTheSettingsAndEnds) {
    const std::string dir = PrepareFolder(GetParam() ? "close_managed" : "close_bare");
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    Pause(1000);
    if (GetParam()) {
        // the title bar's close button: the manager asks the game to close
        testwm::Openbox::CloseWindow(window.display, window.window);
    } else {
        window.RequestClose();
    }
    ASSERT_EQ(game.WaitExit(10000), 0) << game.Stderr();
    EXPECT_NE(game.Stdout().find("Storing configuration"), std::string::npos) << game.Stdout();
    const std::string settings = ReadFile(dir + "/config/settings.xml");
    EXPECT_EQ(StoredValue(settings, "currentProfile"), LoadedProfileName(game.Stdout())) << settings;
}

TEST_P(GameWindowTest, SizesAskedForAreGivenAndClicksLandInThem) {
    const std::string dir = PrepareFolder(GetParam() ? "sizes_managed" : "sizes_bare");
    GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    const int dw = DisplayWidth(window.display, DefaultScreen(window.display));
    const int dh = DisplayHeight(window.display, DefaultScreen(window.display));
    Pause(1000);

    ASSERT_TRUE(ClickUntilSize(Menu::FULL_X, Menu::FULL_Y, 1920, 1080))
        << window.Width() << " x " << window.Height();
    ASSERT_TRUE(TapUntilSize(XK_F11, dw, dh)) << window.Width() << " x " << window.Height();
    ASSERT_TRUE(TapUntilSize(XK_F11, 1920, 1080)) << window.Width() << " x " << window.Height();
    // from full screen, the button still opens the window it names
    ASSERT_TRUE(TapUntilSize(XK_F11, dw, dh)) << window.Width() << " x " << window.Height();
    ASSERT_TRUE(ClickUntilSize(Menu::SMALL_X, Menu::SMALL_Y, 960, 540))
        << window.Width() << " x " << window.Height();

    // A size from outside, of another shape: bars above and below.
    XResizeWindow(window.display, window.window, 1280, 1024);
    ASSERT_TRUE(window.WaitForSize(1280, 1024)) << window.Width() << " x " << window.Height();
    Pause(1500); // the logo settles
    auto before = Screenshot(dir, "screenshot_001.png");
    ASSERT_TRUE(before) << game.Log();
    ASSERT_EQ(before->width, 1280);
    ASSERT_EQ(before->height, 1024);
    for (int y : {0, 75, 151, 872, 1023})
        EXPECT_EQ(PixelMean(*before, 0, y, 1280, y + 1).Brightness(), 0.0) << "bar row " << y;
    EXPECT_GT(PixelMean(*before, 0, 300, 1280, 800).Brightness(), 10.0);

    // "New Player Profile" at its designed place in the letterboxed window:
    // the welcome text shows another name (a new random name may be the old
    // one again: one in eight, so a few clicks).
    bool renamed = false;
    for (int attempt = 0; attempt < 5 && !renamed; ++attempt) {
        ClickDesigned(Menu::PROFILE_X, Menu::PROFILE_Y);
        Pause(400);
        const std::string name = "screenshot_00" + std::to_string(attempt + 2) + ".png";
        auto after = Screenshot(dir, name);
        ASSERT_TRUE(after) << game.Log();
        EXPECT_LT(SameSizeDifference(*before, *after, 760, 980, 1160, 1030), 1.0) << "the exit button";
        renamed = SameSizeDifference(*before, *after, 700, 600, 1220, 650) > 1.0;
    }
    EXPECT_TRUE(renamed) << "the welcome text never changed";

    ASSERT_EQ(HoldEscapeWithoutFocus(game), 0) << game.Stderr();
    EXPECT_FALSE(StoredValue(ReadFile(dir + "/config/settings.xml"), "currentProfile").empty());
    // the sizes the window took are not the settings' business
    EXPECT_EQ(StoredValue(ReadFile(dir + "/config/settings.xml"), "screen_width"), "0");
}

INSTANTIATE_TEST_SUITE_P(Desktop, GameWindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("UnderOpenbox") : std::string("BareServer");
                         });

} // namespace
