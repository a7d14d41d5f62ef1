#include <gtest/gtest.h>

#include <cmath>

#include "TFrameDisplay.h"
#include "TXInjector.h"
#include "base/TKeyManager.h"
#include "base/TMouseManager.h"

// Real X events reach the managers through the window, in designed coordinates.
namespace {

class TWindowInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Ok());
        mouse->ResetAll();
        keys->ResetAll();
    }
    void TearDown() override {
        mouse->_doubleClickTime = 250;
        // Nothing may stay held for the next test.
        for (unsigned b : {1u, 2u, 3u})
            x.Button(b, false);
        x.Key(XK_Escape, false);
        x.Sync();
    }
    void Step() {
        mouse->Update();
        keys->Update();
    }
    // Moves the pointer and waits until the manager reports the designed position.
    void PointAt(int px, int py, float dx, float dy) {
        x.MoveTo(px, py);
        x.FocusGameWindow();
        EXPECT_TRUE(TXInjector::RunUntil([&] {
            Step();
            return std::fabs(mouse->GetX() - dx) < 0.01f && std::fabs(mouse->GetY() - dy) < 0.01f;
        })) << "pointer at "
            << mouse->GetX() << "," << mouse->GetY() << " instead of " << dx << "," << dy;
    }
    void Click(unsigned button, int holdMs) {
        x.Button(button, true);
        TXInjector::RunFor(holdMs, [&] { Step(); });
        x.Button(button, false);
    }

    TXInjector x;
    TMouseManager* mouse = TMouseManager::GetInstance();
    TKeyManager* keys = TKeyManager::GetInstance();
};

TEST_F(TWindowInputSourceTest, PointerAndHitsInDesignedCoordinates) {
    framedisplay::Open(960, 540);
    PointAt(100, 50, 200, 100);
    x.Button(1, true);
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return mouse->isHit(1) == 1;
    }));
    auto hit = mouse->GetHitPosition(1);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->x, 200);
    EXPECT_FLOAT_EQ(hit->y, 100);
    Step();
    EXPECT_EQ(mouse->isDown(1), 1);
    PointAt(300, 200, 600, 400);
    x.Button(1, false);
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return mouse->isClicked(1) == 1;
    }));
    EXPECT_FLOAT_EQ(mouse->GetClickPosition(1)->x, 600);
    EXPECT_FLOAT_EQ(mouse->GetClickPosition(1)->y, 400);
    // Far corner of the window is the last designed unit.
    PointAt(959, 539, 1918, 1078);
}

TEST_F(TWindowInputSourceTest, LetterboxIsRemovedAndBarsClamp) {
    framedisplay::Open(1280, 1024);
    // 152 pixels of bar, then 2/3 pixel per designed unit.
    PointAt(200, 252, 300, 150);
    PointAt(200, 20, 300, 0);
    PointAt(1279, 1010, 1918.5f, 1079);
}

TEST_F(TWindowInputSourceTest, SingleDoubleAndLongClicks) {
    framedisplay::Open(960, 540);
    PointAt(400, 300, 800, 600);
    // A slow, loaded machine must not split a double click: a wider series
    // window than the default 250 ms, which the unit tests cover exactly.
    mouse->_doubleClickTime = 700;

    struct Case {
        const char* what;
        int clicks;
        int holdMs;
        unsigned xbutton;
        int button;
    } cases[] = {
        {"single", 1, 30, 1, 1},       {"double", 2, 30, 1, 1},        {"long", 1, 600, 1, 1},
        {"right button", 1, 30, 3, 2}, {"middle button", 2, 30, 2, 3},
    };
    for (const auto& c : cases) {
        int singles = 0, doubles = 0, longs = 0, shorts = 0;
        auto observe = [&] {
            Step();
            singles += mouse->isSingleClicked(c.button);
            doubles += mouse->isDoubleClicked(c.button, 1);
            longs += mouse->isLongClicked(c.button);
            shorts += mouse->isShortClicked(c.button);
        };
        for (int i = 0; i < c.clicks; ++i) {
            x.Button(c.xbutton, true);
            TXInjector::RunFor(c.holdMs, observe);
            x.Button(c.xbutton, false);
            TXInjector::RunFor(60, observe);
        }
        // Let the click series close.
        TXInjector::RunFor(1000, observe);
        EXPECT_EQ(singles, c.clicks == 1 ? 1 : 0) << c.what;
        EXPECT_EQ(doubles, c.clicks == 2 ? 1 : 0) << c.what;
        EXPECT_EQ(longs, c.holdMs > 400 ? 1 : 0) << c.what;
        EXPECT_EQ(shorts, c.holdMs > 400 ? 0 : c.clicks) << c.what;
    }
}

TEST_F(TWindowInputSourceTest, WheelAndKeys) {
    framedisplay::Open(960, 540);
    PointAt(10, 10, 20, 20);
    int moved = 0;
    // One notch towards the user (X button 5).
    x.Button(5, true);
    x.Button(5, false);
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        moved += mouse->GetScrollwheelMovement();
        return moved != 0;
    }));
    EXPECT_EQ(moved, 1);

    x.Key(XK_Escape, true);
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return keys->isHit(27) == 1;
    }));
    Step();
    EXPECT_EQ(keys->isDown(27), 1);
    x.Key(XK_Escape, false);
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return keys->isUp(27) == 1;
    }));
}

TEST_F(TWindowInputSourceTest, AKeyTappedBetweenTwoStepsIsAHit) {
    framedisplay::Open(960, 540);
    PointAt(10, 10, 20, 20);
    // Pressed and let go before the managers look again, as a quick tap or
    // a slow frame gives: one hit, then up.
    for (int round = 0; round < 2; ++round) {
        x.Key(XK_m, true);
        x.Key(XK_m, false);
        x.Sync();
        int hits = 0;
        ASSERT_TRUE(TXInjector::RunUntil([&] {
            Step();
            hits += keys->isHit(77);
            return hits > 0;
        })) << "round "
            << round;
        for (int i = 0; i < 5; ++i) {
            Step();
            hits += keys->isHit(77);
        }
        EXPECT_EQ(hits, 1) << "round " << round;
        EXPECT_EQ(keys->isDown(77), 0);
    }
}

TEST_F(TWindowInputSourceTest, FocusLossReleasesButtonsWithoutStaleHits) {
    framedisplay::Open(960, 540);
    PointAt(200, 200, 400, 400);
    Window w = TWindow::GetInstance().NativeWindow();
    XSetInputFocus(x.display, w, RevertToNone, CurrentTime);
    x.Sync();
    x.Button(1, true);
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return mouse->isDown(1) == 1;
    }));

    // A click not yet seen by the managers, then another window takes the
    // focus: the click is stale by the time the window is back.
    x.Button(1, false);
    x.Button(1, true);
    x.Button(1, false);
    Window other = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(x.display, other);
    x.Sync();
    XSetInputFocus(x.display, other, RevertToNone, CurrentTime);
    x.Sync();
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return TWindow::GetInstance().AppSuspended();
    }));
    Step();
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(mouse->isNormal(b), 1) << b;

    XSetInputFocus(x.display, w, RevertToNone, CurrentTime);
    x.Sync();
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return !TWindow::GetInstance().AppSuspended();
    }));
    int hits = 0, clicks = 0;
    TXInjector::RunFor(300, [&] {
        Step();
        hits += mouse->isHit(1);
        clicks += mouse->isClicked(1);
    });
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(clicks, 0);
    XDestroyWindow(x.display, other);
    // Back to the server's default, focus follows the pointer, for whoever
    // sends keys next.
    XSetInputFocus(x.display, PointerRoot, RevertToPointerRoot, CurrentTime);
    x.Sync();
}

// A window manager unmaps a minimised window; the focus may stay where it was
// (here it follows the pointer), so being unmapped alone suspends the game.
TEST_F(TWindowInputSourceTest, AnUnmappedWindowIsSuspendedUntilMappedAgain) {
    framedisplay::Open(960, 540);
    XSetInputFocus(x.display, PointerRoot, RevertToPointerRoot, CurrentTime);
    PointAt(200, 200, 400, 400);
    x.Button(1, true);
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return mouse->isDown(1) == 1;
    }));
    ASSERT_FALSE(TWindow::GetInstance().AppSuspended());

    Window w = TWindow::GetInstance().NativeWindow();
    XUnmapWindow(x.display, w);
    x.Sync();
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return TWindow::GetInstance().AppSuspended();
    }));
    Step();
    EXPECT_EQ(mouse->isNormal(1), 1) << "the held button is let go";
    x.Button(1, false);

    XMapWindow(x.display, w);
    x.Sync();
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Step();
        return !TWindow::GetInstance().AppSuspended();
    }));
    int hits = 0;
    TXInjector::RunFor(200, [&] {
        Step();
        hits += mouse->isHit(1);
    });
    EXPECT_EQ(hits, 0);
}

} // namespace
