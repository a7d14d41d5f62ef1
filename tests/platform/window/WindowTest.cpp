// Drives the real window with real X events: XTest moves the pointer, clicks
// and types on the test display; a second X connection plays the window
// manager and other applications.
#include "platform/window/TInput.h"
#include "platform/window/TKeyMap.h"
#include "platform/window/TWindow.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break it
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {
// Opens the one TWindow anew for each test and acts on it through a second X connection, named
// other. What a test sends there reaches the game side only after the server has handled it and
// the window has polled its events. The tests therefore send, wait in PumpUntil, and only then
// check.
class WindowTest : public ::testing::Test {
protected:
    static constexpr int W = 400, H = 300;

    void SetUp() override {
        other = XOpenDisplay(nullptr);
        ASSERT_TRUE(other) << "no X display";
        int ev, err, maj, min;
        ASSERT_TRUE(XTestQueryExtension(other, &ev, &err, &maj, &min)) << "display without XTest";
        win.SetAppTitle("Brimkettle test");
        ASSERT_TRUE(win.Open(W, H)) << win.LastError();
        win.HidePointer();
        // other suites may show centred windows on the same display at the
        // same time; the top-left corner stays clear of them
        XMoveWindow(other, win.NativeWindow(), 0, 0);
        // Pointer events go to the topmost window under the pointer, so the window must not lie
        // beneath another.
        XRaiseWindow(other, win.NativeWindow());
        XSync(other, False);
        // TInput is shared by the tests and may still hold hits from an earlier one.
        TInput::GetInstance().FlushKeys();
        TInput::GetInstance().FlushMouse();
        Focus(win.NativeWindow());
    }

    // Also runs when an ASSERT in SetUp has failed, so other may still be null here.
    void TearDown() override {
        win.Close();
        if (other)
            XCloseDisplay(other);
    }

    // The window must already be viewable, or X answers with a BadMatch error.
    void Focus(unsigned long w) {
        XSetInputFocus(other, w, RevertToPointerRoot, CurrentTime);
        XSync(other, False);
    }

    // pumps the window's events until the condition holds (or a second passed)
    bool PumpUntil(const std::function<bool()>& done) {
        // Fake events may still wait in the output buffer of this connection; the sync sends them
        // and returns once the server has handled them.
        XSync(other, False);
        for (int i = 0; i < 200; ++i) {
            win.PollEvents();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Takes a point inside the window, while XTest wants screen coordinates, so the window's
    // position is added: with the window at (100, 50), the point (30, 40) becomes (130, 90). The
    // event is only queued; the next XSync, usually the one in PumpUntil, sends it.
    void MoveTo(int x, int y) {
        int wx = 0, wy = 0;
        ASSERT_TRUE(win.GetScreenPosition(wx, wy));
        XTestFakeMotionEvent(other, -1, wx + x, wy + y, 0);
    }

    // XTest presses physical keys, so the symbol is first looked up in the server's keyboard map.
    // The server keeps the key down until a matching call releases it, even across tests.
    void Key(unsigned long sym, bool down) {
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, sym), down ? True : False, 0);
    }

    TWindow& win = TWindow::GetInstance();
    TInput& in = TInput::GetInstance();
    Display* other = nullptr;
};
} // namespace

TEST_F(WindowTest, OpensAtTheSizeWithTheTitle) {
    EXPECT_EQ(win.Width(), W);
    EXPECT_EQ(win.Height(), H);
    XWindowAttributes attrs{};
    ASSERT_TRUE(XGetWindowAttributes(other, win.NativeWindow(), &attrs));
    EXPECT_EQ(attrs.width, W);
    EXPECT_EQ(attrs.height, H);
    EXPECT_EQ(attrs.map_state, IsViewable);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(other, win.NativeWindow(), &name));
    EXPECT_STREQ(name, "Brimkettle test");
    XFree(name);
    EXPECT_TRUE(win.ContextCurrent());
}

TEST_F(WindowTest, DesktopSizeIsTheScreens) {
    EXPECT_EQ(win.DesktopWidth(), DisplayWidth(other, DefaultScreen(other)));
    EXPECT_EQ(win.DesktopHeight(), DisplayHeight(other, DefaultScreen(other)));
    EXPECT_GT(win.DesktopHertz(), 0);
    auto modes = win.DisplayModes();
    ASSERT_FALSE(modes.empty());
    EXPECT_GT(modes[0].width, 0);
}

TEST_F(WindowTest, PointerAndButtonsArriveAsGameButtons) {
    MoveTo(30, 40);
    // The pointer has to arrive before any click, or the buttons would be pressed outside the
    // tested spot.
    ASSERT_TRUE(PumpUntil([&] { return in.MouseX() == 30 && in.MouseY() == 40; }))
        << in.MouseX() << "," << in.MouseY();
    struct Case {
        unsigned xbutton;
        int game;
    };
    // X numbers the middle button 2 and the right one 3
    const std::vector<Case> cases = {{1, 1}, {3, 2}, {2, 3}};
    for (const Case& c : cases) {
        XTestFakeButtonEvent(other, c.xbutton, True, 0);
        // Wait for the press before sending the release: if one poll took in both, the button
        // would never be seen held.
        ASSERT_TRUE(PumpUntil([&] { return in.MouseDown(c.game); })) << "button " << c.game;
        XTestFakeButtonEvent(other, c.xbutton, False, 0);
        ASSERT_TRUE(PumpUntil([&] { return !in.MouseDown(c.game); })) << "button " << c.game;
        EXPECT_EQ(in.MouseHit(c.game), 1) << "button " << c.game;
        EXPECT_EQ(in.MouseHit(c.game), 0) << "button " << c.game;
    }
}

TEST_F(WindowTest, WheelNotchesMoveTheWheelPositionNotTheButtons) {
    MoveTo(10, 10);
    int z0 = in.MouseZ();
    // X reports wheel notches as clicks of buttons 4 and 5. Three of 4 and one of 5 move the
    // position by 3 - 1 = 2.
    for (unsigned b : {4u, 4u, 4u, 5u}) {
        XTestFakeButtonEvent(other, b, True, 0);
        XTestFakeButtonEvent(other, b, False, 0);
    }
    ASSERT_TRUE(PumpUntil([&] { return in.MouseZ() - z0 == 2; })) << in.MouseZ() - z0;
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(in.MouseHit(b), 0);
}

TEST_F(WindowTest, KeysArriveWithTheGameCodes) {
    MoveTo(50, 50);
    struct Case {
        unsigned long sym;
        int code;
    };
    const std::vector<Case> cases = {
        {XK_Escape, 27}, {XK_F12, 123}, {XK_a, 65}, {XK_Return, 13}, {XK_Left, 37}};
    for (const Case& c : cases) {
        Key(c.sym, true);
        ASSERT_TRUE(PumpUntil([&] { return in.KeyDown(c.code); })) << c.code;
        Key(c.sym, false);
        ASSERT_TRUE(PumpUntil([&] { return !in.KeyDown(c.code); })) << c.code;
        EXPECT_EQ(in.KeyHit(c.code), 1) << c.code;
    }
}

TEST_F(WindowTest, FocusLossSuspendsAndReleasesHeldKeys) {
    MoveTo(50, 50);
    Key(XK_space, true);
    XTestFakeButtonEvent(other, 1, True, 0);
    // Both must be held before the focus moves, or finding them released afterwards would prove
    // nothing.
    ASSERT_TRUE(PumpUntil([&] { return in.KeyDown(32) && in.MouseDown(1); }));
    EXPECT_FALSE(win.AppSuspended());
    Window elsewhere = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(other, elsewhere);
    // The new window has to be mapped before it can be given the focus.
    XSync(other, False);
    Focus(elsewhere);
    ASSERT_TRUE(PumpUntil([&] { return win.AppSuspended(); }));
    EXPECT_FALSE(in.KeyDown(32));
    EXPECT_FALSE(in.MouseDown(1));
    // The server still has the key and the button down, whatever TInput says; let them go so they
    // don't carry over into later tests.
    Key(XK_space, false);
    XTestFakeButtonEvent(other, 1, False, 0);
    Focus(win.NativeWindow());
    EXPECT_TRUE(PumpUntil([&] { return !win.AppSuspended(); }));
    XDestroyWindow(other, elsewhere);
}

TEST_F(WindowTest, CloseButtonIsATerminateRequest) {
    EXPECT_FALSE(win.AppTerminate());
    // The message a window manager sends for its close button: type WM_PROTOCOLS, with
    // WM_DELETE_WINDOW as the first item and a time as the second.
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win.NativeWindow();
    ev.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(other, win.NativeWindow(), False, NoEventMask, &ev);
    EXPECT_TRUE(PumpUntil([&] { return win.AppTerminate(); }));
    // The window object is shared, so a request left standing could reach the next test.
    win.ClearTerminate();
}

TEST_F(WindowTest, ClosingReleasesHeldInputAndReopeningMakesANewWindow) {
    MoveTo(20, 20);
    Key(XK_b, true);
    ASSERT_TRUE(PumpUntil([&] { return in.KeyDown(66); }));
    unsigned long first = win.NativeWindow();
    int opens = win.OpenCount();
    win.Close();
    // The key is still physically down, so it is closing the window that must release it; the real
    // release below comes when there is no window left to receive it.
    EXPECT_FALSE(in.KeyDown(66));
    EXPECT_FALSE(win.ContextCurrent());
    Key(XK_b, false);
    // Makes sure the server has the key up before the next window opens.
    XSync(other, False);
    ASSERT_TRUE(win.Open(320, 200));
    EXPECT_EQ(win.OpenCount(), opens + 1);
    EXPECT_NE(win.NativeWindow(), first);
    EXPECT_EQ(win.Width(), 320);
    EXPECT_TRUE(win.ContextCurrent());
}

TEST_F(WindowTest, FullScreenAsksTheWindowManagerForIt) {
    ASSERT_TRUE(win.Open(640, 480, 32));
    EXPECT_TRUE(win.IsFullscreen());
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for at most 16 items of type ATOM. Xlib returns 32-bit items as longs, which is why the
    // data can be read as an Atom array below.
    ASSERT_EQ(XGetWindowProperty(other, win.NativeWindow(), XInternAtom(other, "_NET_WM_STATE", False), 0, 16,
                                 False, XA_ATOM, &type, &format, &count, &after, &data),
              Success);
    // Stops the test before the first item is read if the list is empty.
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(reinterpret_cast<Atom*>(data)[0], XInternAtom(other, "_NET_WM_STATE_FULLSCREEN", False));
    XFree(data);
}

TEST_F(WindowTest, BadSizesAreRefused) {
    EXPECT_FALSE(win.Open(0, 100));
    EXPECT_FALSE(win.LastError().empty());
    EXPECT_FALSE(win.Open(100, -5));
}

TEST_F(WindowTest, SyncedSwapWithoutSwapControlIsPacedToTheRefreshRate) {
    // pacing by -1 is ours whatever the driver offers: 30 hertz asked
    ASSERT_TRUE(win.Open(100, 100, 0, 30));
    // Flips are scheduled from the first one, so time from before it: a slow
    // first swap (a busy machine) leaves less to wait for the second.
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        win.SwapBuffers(-1);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Five swaps have four gaps of about 33 ms at 30 hertz; less 5 ms of tolerance, that is at
    // least 127 ms. There is no upper limit, since a busy machine may take longer.
    EXPECT_GE(ms, 4 * 33.0 - 5);
}
