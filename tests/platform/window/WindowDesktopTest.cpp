// The window as the desktop sees it, on the bare test server and under a real
// window manager (openbox): its class, UTF-8 title, icon and size hints, the
// keyboard focus, sizes given by others, full screen and back, and the
// manager's close request.
#include "platform/window/TInput.h"
#include "platform/window/TKeyMap.h"
#include "platform/window/TWindow.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/WindowManager.h"

namespace {

std::vector<unsigned long> LongProperty(Display* d, Window w, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1 << 16, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        data) {
        // Xlib hands 32-bit items over as longs, sign-extended
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i)
                out.push_back(reinterpret_cast<unsigned long*>(data)[i] & 0xffffffffUL);
        XFree(data);
    }
    return out;
}

std::string TextProperty(Display* d, Window w, const char* name) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &actual,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (format == 8)
            out.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return out;
}

// Run once on the bare server and once under the manager.
class WindowDesktopTest : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int W = 480, H = 270;

    void SetUp() override {
        other = XOpenDisplay(nullptr);
        ASSERT_TRUE(other) << "no X display";
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (Managed()) {
            if (!testwm::Installed())
                GTEST_SKIP() << "openbox is not installed";
            ASSERT_TRUE(manager.Start()) << "openbox did not take the display";
        }
        ASSERT_TRUE(win.Open(W, H)) << win.LastError();
        ASSERT_EQ(win.HasWindowManager(), Managed());
    }
    void TearDown() override {
        win.SetIcons({});
        win.Close();
        manager.Stop();
        if (other)
            XCloseDisplay(other);
    }
    bool Managed() const { return GetParam(); }

    bool PumpUntil(const std::function<bool()>& done, int ms = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            XSync(other, False);
            win.PollEvents();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The window's requests travel on its own connection: another client
    // sees them only once the server has read that connection, so wait.
    ::testing::AssertionResult IconBecomes(Window w, const std::vector<unsigned long>& icon) {
        std::vector<unsigned long> seen;
        if (PumpUntil([&] { return (seen = LongProperty(other, w, "_NET_WM_ICON", XA_CARDINAL)) == icon; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the icon property holds " << seen.size() << " items"
                                             << (seen.size() >= 2 ? ", the first icon " + std::to_string(seen[0]) +
                                                                        " x " + std::to_string(seen[1])
                                                                  : std::string());
    }
    bool ServerSizeIs(int w, int h) {
        XWindowAttributes a{};
        return XGetWindowAttributes(other, win.NativeWindow(), &a) && a.width == w && a.height == h;
    }

    TWindow& win = TWindow::GetInstance();
    Display* other = nullptr;
    testwm::Openbox manager;
};

TEST_P(WindowDesktopTest, TellsTheDesktopItsClassTitleIconAndThatItMayBeResized) {
    const Window w = win.NativeWindow();
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(other, w, &hint));
    EXPECT_STREQ(hint.res_name, "brimkettle");
    EXPECT_STREQ(hint.res_class, "Brimkettle");
    XFree(hint.res_name);
    XFree(hint.res_class);

    const std::string title = "Brimkettle \xc3\x9c"; // a letter outside Latin-1 text rules
    win.SetAppTitle(title);
    std::string seenTitle;
    EXPECT_TRUE(PumpUntil([&] { return (seenTitle = TextProperty(other, w, "_NET_WM_NAME")) == title; }))
        << seenTitle;

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(other, w, &hints, &supplied));
    EXPECT_FALSE(hints.flags & PMaxSize) << "a largest size pins the window";
    ASSERT_TRUE(hints.flags & PMinSize);
    EXPECT_LT(hints.min_width, W);
    EXPECT_LT(hints.min_height, H);

    // No icon given: none shown, rather than an empty one (a manager may put
    // its own there).
    Window shown = w;
    if (!Managed()) {
        EXPECT_TRUE(LongProperty(other, w, "_NET_WM_ICON", XA_CARDINAL).empty());
    } else {
        // A manager writes a default icon of its own onto a window that has
        // none, whenever it looks at the window's icons; a window shown
        // without one races that write. The game gives its icon before the
        // window is shown, so do the same here.
        win.SetIcons({TWindowIcon{1, 1, {0xff000000u}}});
        ASSERT_TRUE(win.Open(W, H));
        shown = win.NativeWindow();
        const Atom wmState = XInternAtom(other, "WM_STATE", False);
        ASSERT_TRUE(PumpUntil([&] { return !LongProperty(other, shown, "WM_STATE", wmState).empty(); }))
            << "the manager never took the window on";
        const std::vector<unsigned long> first = {1, 1, 0xff000000u};
        EXPECT_TRUE(IconBecomes(shown, first));
    }
    TWindowIcon small{2, 1, {0xff112233u, 0x80ffffffu}};
    TWindowIcon big{1, 2, {0x01020304u, 0xfffefdfcu}};
    TWindowIcon broken{3, 3, {0u}}; // fewer pixels than its size: left out
    win.SetIcons({small, broken, big});
    const std::vector<unsigned long> expected = {2, 1, 0xff112233u, 0x80ffffffu,
                                                 1, 2, 0x01020304u, 0xfffefdfcu};
    EXPECT_TRUE(IconBecomes(shown, expected));
    // kept for the next window
    ASSERT_TRUE(win.Open(W, H));
    EXPECT_TRUE(IconBecomes(win.NativeWindow(), expected));
}

TEST_P(WindowDesktopTest, KeysReachTheWindowWithoutAnyoneGivingItTheFocus) {
    // the pointer rests outside the window: keys cannot follow it there
    XTestFakeMotionEvent(other, -1, 1, 1, CurrentTime);
    XSync(other, False);
    Window focus = 0;
    int revert = 0;
    ASSERT_TRUE(PumpUntil([&] {
        XGetInputFocus(other, &focus, &revert);
        return focus == win.NativeWindow();
    })) << "focus is on "
        << focus;
    TInput::GetInstance().FlushKeys();
    bool hit = false;
    for (int attempt = 0; attempt < 10 && !hit; ++attempt) {
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Escape), True, CurrentTime);
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Escape), False, CurrentTime);
        hit = PumpUntil([&] { return TInput::GetInstance().KeyHit(TKeyMap::KEY_ESCAPE) > 0; }, 300);
    }
    EXPECT_TRUE(hit);
}

TEST_P(WindowDesktopTest, SizesGivenByOthersAreTakenWithoutReopening) {
    const int opens = win.OpenCount();
    const struct { int w, h; } sizes[] = {{800, 600}, {1280, 1024}, {W, H}};
    for (const auto& s : sizes) {
        const int before = win.ResizeCount();
        XResizeWindow(other, win.NativeWindow(), static_cast<unsigned>(s.w), static_cast<unsigned>(s.h));
        ASSERT_TRUE(PumpUntil([&] { return win.Width() == s.w && win.Height() == s.h; }))
            << s.w << " x " << s.h << ": " << win.Width() << " x " << win.Height();
        EXPECT_EQ(win.ResizeCount(), before + 1);
    }
    EXPECT_EQ(win.OpenCount(), opens);
    EXPECT_TRUE(win.ContextCurrent());
}

TEST_P(WindowDesktopTest, FullScreenCoversTheDesktopAndGivesTheSizeBack) {
    const int dw = win.DesktopWidth(), dh = win.DesktopHeight();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(win.ToggleFullscreen());
        ASSERT_TRUE(PumpUntil([&] { return win.Width() == dw && win.Height() == dh; }))
            << win.Width() << " x " << win.Height();
        EXPECT_TRUE(win.IsFullscreen());
        EXPECT_TRUE(ServerSizeIs(dw, dh));
        // A manager may give the new size and the new place in two steps.
        int x = -1, y = -1;
        EXPECT_TRUE(PumpUntil([&] { return win.GetScreenPosition(x, y) && x == 0 && y == 0; }))
            << x << ", " << y;
        if (Managed()) {
            const auto state = LongProperty(other, win.NativeWindow(), "_NET_WM_STATE", XA_ATOM);
            const Atom full = XInternAtom(other, "_NET_WM_STATE_FULLSCREEN", False);
            EXPECT_NE(std::find(state.begin(), state.end(), full), state.end());
        }
        ASSERT_TRUE(win.ToggleFullscreen());
        ASSERT_TRUE(PumpUntil([&] { return win.Width() == W && win.Height() == H; }))
            << win.Width() << " x " << win.Height();
        EXPECT_FALSE(win.IsFullscreen());
    }
}

TEST_P(WindowDesktopTest, TheManagersCloseIsATerminateRequest) {
    if (!Managed())
        GTEST_SKIP() << "only a manager has a title bar";
    testwm::Openbox::CloseWindow(other, win.NativeWindow());
    EXPECT_TRUE(PumpUntil([&] { return win.AppTerminate(); }));
    EXPECT_TRUE(win.IsOpen());
    win.ClearTerminate();
}

INSTANTIATE_TEST_SUITE_P(Desktop, WindowDesktopTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("UnderOpenbox") : std::string("BareServer");
                         });

} // namespace
