#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "GameHarness.h"
#include "PlayHelpers.h"
#include "Screenshots.h"
#include "support/WindowManager.h"

// The real game's window as a player meets it on a desktop, on the bare
// server and under a window manager that reparents, places and focuses it:
// the keyboard reaches the game once it starts, the close request ends it
// with the settings stored, the window-size buttons and F11 give the sizes
// asked for, clicks land on the designed places, and a size given from
// outside is letterboxed at the next frame.
namespace {

using namespace e2e;

// Where the designed 1920 x 1080 area sits in a window of this size.
struct Fit {
    float scale, left, top;
    static Fit Of(int w, int h) {
        const float s = std::min(w / 1920.0f, h / 1080.0f);
        return {s, (w - 1920.0f * s) * 0.5f, (h - 1080.0f * s) * 0.5f};
    }
};

const std::string NO_SOUND = "unix:/nonexistent/sound";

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
        XTestFakeMotionEvent(window.display, -1, 1, 1, CurrentTime);
        window.Sync();
    }
    void TearDown() override { manager.Stop(); }

    // A click at a designed position of a window that may be letterboxed.
    void ClickDesigned(float x, float y) {
        const Fit fit = Fit::Of(window.Width(), window.Height());
        int rx = 0, ry = 0;
        Window child = 0;
        XTranslateCoordinates(window.display, window.window, DefaultRootWindow(window.display), 0, 0, &rx,
                              &ry, &child);
        XTestFakeMotionEvent(window.display, -1, rx + static_cast<int>(fit.left + x * fit.scale),
                             ry + static_cast<int>(fit.top + y * fit.scale), CurrentTime);
        window.Sync();
        Pause(100);
        window.Button(true);
        Pause(120);
        window.Button(false);
        Pause(100);
        XTestFakeMotionEvent(window.display, -1, 1, 1, CurrentTime);
        window.Sync();
    }
    // A key pressed without giving the window the focus first.
    void Tap(KeySym sym, int holdMs = 150) {
        window.Key(sym, true);
        Pause(holdMs);
        window.Key(sym, false);
        Pause(60);
    }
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
        for (int attempt = 0; attempt < 20; ++attempt) {
            Tap(XK_Escape, 300);
            const int status = game.WaitExit(1000);
            if (status >= 0)
                return status;
        }
        return -1;
    }
    // F12 until the screenshot exists.
    std::shared_ptr<TPixmap> Screenshot(const std::string& dir, const std::string& name) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            Tap(XK_F12);
            if (WaitFor([&] { return FileExists(dir + "/" + name); }, 1500))
                return LoadScreenshot(dir + "/" + name);
        }
        return nullptr;
    }

    GameWindow window;
    testwm::Openbox manager;
};

// Mean per-channel difference of a designed region in two letterboxed
// pictures of one size.
double DesignedDifference(const TPixmap& a, const TPixmap& b, float x0, float y0, float x1, float y1) {
    const Fit fit = Fit::Of(a.width, a.height);
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(fit.top + y0 * fit.scale); y < static_cast<int>(fit.top + y1 * fit.scale);
         ++y)
        for (int x = static_cast<int>(fit.left + x0 * fit.scale);
             x < static_cast<int>(fit.left + x1 * fit.scale); ++x) {
            const uint32_t p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
            for (int shift : {0, 8, 16})
                sum += std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255));
            n += 3;
        }
    return n ? sum / n : 0;
}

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
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window.window;
        ev.xclient.message_type = XInternAtom(window.display, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(window.display, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(window.display, window.window, False, NoEventMask, &ev);
        window.Sync();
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
        EXPECT_EQ(RegionMean(*before, 0, y * 1080.0f / 1024, 1920, (y + 1) * 1080.0f / 1024).Brightness(),
                  0.0)
            << "bar row " << y;
    EXPECT_GT(RegionMean(*before, 0, 300 * 1080.0f / 1024, 1920, 800 * 1080.0f / 1024).Brightness(), 10.0);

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
        EXPECT_LT(DesignedDifference(*before, *after, 760, 980, 1160, 1030), 1.0) << "the exit button";
        renamed = DesignedDifference(*before, *after, 700, 600, 1220, 650) > 1.0;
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
