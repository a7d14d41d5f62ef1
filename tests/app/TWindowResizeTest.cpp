#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "TFrameDisplay.h"
#include "app/TWindowInputSource.h"
#include "platform/window/TWindow.h"

// The window resized while open, as the user or the window manager does it:
// the next frame is letterboxed into the new size without a re-open, the
// graphics manager's size follows and the pointer keeps mapping to designed
// coordinates.
namespace {

using framedisplay::Pixel;

constexpr uint32_t RED = 0xFF0000, BLACK = 0x000000;

class TWindowResizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        other = XOpenDisplay(nullptr);
        ASSERT_TRUE(other) << "no X display";
        framedisplay::Open(960, 540);
        ASSERT_TRUE(gm->IsWindowOpen());
    }
    void TearDown() override {
        if (other)
            XCloseDisplay(other);
    }
    // Presents frames (which read the window's events) until the manager has
    // the size.
    bool FlipUntilSize(int w, int h) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            XSync(other, False);
            gm->Flip(0);
            if (gm->GetRealWidth() == w && gm->GetRealHeight() == h)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void Resize(int w, int h) {
        XResizeWindow(other, TWindow::GetInstance().NativeWindow(), static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
        XSync(other, False);
    }

    TGraphicsManager* gm = TGraphicsManager::GetInstance();
    Display* other = nullptr;
};

TEST_F(TWindowResizeTest, TheNextFrameIsLetterboxedIntoTheNewSize) {
    const int opens = TWindow::GetInstance().OpenCount();
    const auto graphics = max2d::CurrentGraphics()->_graphics;
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    const struct Case {
        int w, h;
        int vxoff, vyoff;
        std::vector<Probe> probes;
    } cases[] = {
        // the designed area 720 pixels tall, 152 below the top
        {1280, 1024, 0, 228, {{640, 151, BLACK}, {640, 152, RED}, {640, 871, RED}, {640, 872, BLACK}}},
        // 320 pixels of bar on each side
        {2560, 1080, 320, 0, {{319, 540, BLACK}, {320, 540, RED}, {2239, 540, RED}, {2240, 540, BLACK}}},
        // smaller than it was: 1 designed unit is a quarter pixel, no bars
        {480, 270, 0, 0, {{0, 0, RED}, {479, 269, RED}}},
    };
    for (const auto& c : cases) {
        Resize(c.w, c.h);
        ASSERT_TRUE(FlipUntilSize(c.w, c.h))
            << c.w << " x " << c.h << ": " << gm->GetRealWidth() << " x " << gm->GetRealHeight();
        EXPECT_EQ(max2d::GraphicsWidth(), c.w);
        const auto* v = TVirtualGfx::getInstance();
        EXPECT_EQ(v->vxoff, c.vxoff) << c.w;
        EXPECT_EQ(v->vyoff, c.vyoff) << c.w;
        framedisplay::PaintDesignedArea(255, 0, 0);
        for (const auto& p : c.probes)
            EXPECT_EQ(Pixel(p.x, p.y), p.colour) << c.w << " x " << c.h << " at " << p.x << "," << p.y;
        // the whole window can be read, at its new size
        auto whole = max2d::GrabPixmap(0, 0, c.w, c.h);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->ReadPixel(c.w - 1, c.h / 2) & 0xFFFFFF, c.vxoff ? BLACK : RED);
        gm->Flip(0);
    }
    // the same window and graphics: textures and render images stay valid
    EXPECT_EQ(TWindow::GetInstance().OpenCount(), opens);
    EXPECT_EQ(max2d::CurrentGraphics()->_graphics, graphics);
}

TEST_F(TWindowResizeTest, ThePointerMapsToDesignedCoordinatesInTheNewSize) {
    Resize(1280, 1024);
    ASSERT_TRUE(FlipUntilSize(1280, 1024));
    TWindowInputSource source;
    const struct {
        int px, py;
        float x, y;
    } cases[] = {
        {640, 152 + 360, 960, 540}, // the middle
        {0, 152, 0, 0},             // the designed area's top-left corner
        {640, 40, 960, 0},          // on the bar above: held to the area's edge
    };
    for (const auto& c : cases) {
        int wx = 0, wy = 0;
        ASSERT_TRUE(TWindow::GetInstance().GetScreenPosition(wx, wy));
        XTestFakeMotionEvent(other, -1, wx + c.px, wy + c.py, CurrentTime);
        XSync(other, False);
        bool arrived = false;
        for (int i = 0; i < 100 && !arrived; ++i) {
            source.Poll();
            arrived = std::abs(source.MouseX() - c.x) <= 1.5f && std::abs(source.MouseY() - c.y) <= 1.5f;
            if (!arrived)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(arrived) << c.px << "," << c.py << " gave " << source.MouseX() << "," << source.MouseY();
    }
}

TEST_F(TWindowResizeTest, FullScreenAndBackRestoreTheSize) {
    const int dw = TWindow::GetInstance().DesktopWidth(), dh = TWindow::GetInstance().DesktopHeight();
    gm->ToggleFullscreenWindow();
    ASSERT_TRUE(FlipUntilSize(dw, dh)) << gm->GetRealWidth() << " x " << gm->GetRealHeight();
    // the open mode from the settings is not changed by it
    EXPECT_EQ(gm->GetFullscreen(), 0);
    framedisplay::PaintDesignedArea(255, 0, 0);
    EXPECT_EQ(Pixel(dw / 2, dh / 2), RED);
    gm->ToggleFullscreenWindow();
    ASSERT_TRUE(FlipUntilSize(960, 540)) << gm->GetRealWidth() << " x " << gm->GetRealHeight();
    EXPECT_EQ(TVirtualGfx::getInstance()->vscale, 0.5f);
}

} // namespace
