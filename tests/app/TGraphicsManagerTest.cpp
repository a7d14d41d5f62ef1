/*
 * Checks the settings object and the letterbox arithmetic as plain state and numbers. The fixture
 * tests share one manager singleton, which is put back to defaults before each of them, so they
 * can run in any order. The tests outside the fixture use a local layout object, the shared one,
 * or a child process for the case that ends the program. Expected values sit in small tables whose
 * rows run in sequence on the same object, so state carries over from row to row.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "app/TVirtualGfx.h"

// No window is opened in this suite: everything here is bookkeeping that must
// hold before (and without) a display.
namespace {

class TGraphicsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Modules come first, then a default-constructed manager is assigned over the singleton.
        // The object stays the same, so the pointer held by the fixture remains valid while
        // settings from an earlier test disappear.
        InitializeModules();
        *gm = TGraphicsManager();
    }
    TGraphicsManager* gm = TGraphicsManager::GetInstance();
};

TEST_F(TGraphicsManagerTest, Defaults) {
    EXPECT_EQ(gm->GetRealWidth(), 800);
    EXPECT_EQ(gm->GetRealHeight(), 600);
    EXPECT_EQ(gm->GetColordepth(), 16);
    EXPECT_EQ(gm->GetRenderer(), 0);
    EXPECT_EQ(gm->GetFullscreen(), 0);
    EXPECT_EQ(gm->hertz, 60);
    EXPECT_EQ(gm->vsync, 1);
    // Without a designed size the real size is the layout size.
    EXPECT_EQ(gm->GetWidth(), 800);
    EXPECT_EQ(gm->GetHeight(), 600);
    EXPECT_EQ(gm->IsWindowOpen(), 0);
}

TEST_F(TGraphicsManagerTest, SettersReportWhetherSomethingChanged) {
    // The defaults are already 800 x 600, so this counts as no change. Further down, 960 x 541
    // after 960 x 540 shows that one differing dimension is enough to report 1.
    EXPECT_EQ(gm->SetResolution(800, 600), 0);
    EXPECT_EQ(gm->SetResolution(960, 540), 1);
    EXPECT_EQ(gm->SetResolution(960, 540), 0);
    EXPECT_EQ(gm->SetResolution(960, 541), 1);
    EXPECT_EQ(gm->GetRealHeight(), 541);
    EXPECT_EQ(gm->SetVSync(1), 0);
    EXPECT_EQ(gm->SetVSync(0), 1);
    EXPECT_EQ(gm->SetColordepth(16), 0);
    EXPECT_EQ(gm->SetColordepth(32), 1);
    EXPECT_EQ(gm->SetRenderer(0), 0);
    EXPECT_EQ(gm->SetRenderer(4), 1);
    gm->SetHertz(0);
    gm->SetFlags(8);
    EXPECT_EQ(gm->hertz, 0);
    EXPECT_EQ(gm->flags, 8);
}

TEST_F(TGraphicsManagerTest, FullscreenBeforeAnyWindowIsOnlyRecorded) {
    EXPECT_EQ(gm->SetFullscreen(0, 1), 0);
    EXPECT_EQ(gm->SetFullscreen(1, 1), 1);
    EXPECT_EQ(gm->GetFullscreen(), 1);
    EXPECT_EQ(gm->IsWindowOpen(), 0);
    gm->SwitchFullscreen();
    EXPECT_EQ(gm->GetFullscreen(), 0);
    EXPECT_EQ(gm->IsWindowOpen(), 0);
    // Only the value 1 counts as full screen.
    gm->fullscreen = 2;
    EXPECT_EQ(gm->GetFullscreen(), 0);
}

TEST_F(TGraphicsManagerTest, RendererNames) {
    struct Case {
        int id;
        const char* name;
    } cases[] = {{0, "OpenGL"},          {1, "DirectX 7"}, {2, "DirectX 9"}, {3, "DirectX 11"},
                 {4, "Buffered OpenGL"}, {5, "GL2SDL"},    {6, "UNKNOWN"},   {-2, "UNKNOWN"}};
    for (const auto& c : cases)
        EXPECT_EQ(gm->GetRendererName(c.id), c.name) << c.id;
    // An id of -1 asks for the name of the renderer currently set, here 5. Other ids outside 0 to
    // 5, such as -2 in the table, give UNKNOWN.
    gm->SetRenderer(5);
    EXPECT_EQ(gm->GetRendererName(-1), "GL2SDL");
}

TEST_F(TGraphicsManagerTest, BlackBarsCompareSizesNotAspectRatios) {
    // 960 x 540 has the same 16:9 shape as 1920 x 1080 and still reports bars, because only equal
    // sizes count as none. The -1 row stands for no designed size and reports none.
    struct Case {
        int designedW, designedH, realW, realH, bars;
    } cases[] = {
        {-1, -1, 960, 540, 0},       {1920, 1080, 1920, 1080, 0}, {1920, 1080, 960, 540, 1},
        {1920, 1080, 1280, 1024, 1}, {1920, 1080, 1920, 1200, 1},
    };
    for (const auto& c : cases) {
        gm->SetDesignedResolution(c.designedW, c.designedH);
        gm->SetResolution(c.realW, c.realH);
        EXPECT_EQ(gm->HasBlackBars(), c.bars)
            << c.designedW << "x" << c.designedH << " in " << c.realW << "x" << c.realH;
    }
    // The last row left the real size at 1920 x 1200, so a height of 1080 shows that the layout
    // size follows the designed one.
    gm->SetDesignedResolution(1920, 1080);
    EXPECT_EQ(gm->GetWidth(), 1920);
    EXPECT_EQ(gm->GetHeight(), 1080);
}

// The scale is the smaller of the two real-to-designed ratios. For 1280 x 1024 that is 1280 / 1920
// = 0.6667; the window is then 1024 / 0.6667 = 1536 units high, leaving (1536 - 1080) / 2 = 228
// units for each bar. Effective sizes drop their fraction: 1025 / 0.6667 = 1537.5 becomes 1537.
TEST(TVirtualGfxTest, LetterboxArithmetic) {
    struct Case {
        int gw, gh;
        int vxoff, vyoff, effW, effH;
        float vscale;
    } cases[] = {
        {960, 540, 0, 0, 1920, 1080, 0.5f},
        {1920, 1080, 0, 0, 1920, 1080, 1.0f},
        {1280, 1024, 0, 228, 1920, 1536, 0.6666667f},
        // 228.75 units of bar round to 229.
        {1280, 1025, 0, 229, 1920, 1537, 0.6666667f},
        // 77.76 units of bar round to 78.
        {1921, 1000, 78, 0, 2074, 1080, 0.9259259f},
        {2560, 1080, 320, 0, 2560, 1080, 1.0f},
        {1920, 1200, 0, 60, 1920, 1200, 1.0f},
        {3840, 2160, 0, 0, 1920, 1080, 2.0f},
    };
    TVirtualGfx v;
    for (const auto& c : cases) {
        v.Create(1920, 1080);
        v.ComputeLetterbox(static_cast<float>(c.gw), static_cast<float>(c.gh));
        EXPECT_EQ(v.vxoff, c.vxoff) << c.gw << "x" << c.gh;
        EXPECT_EQ(v.vyoff, c.vyoff) << c.gw << "x" << c.gh;
        EXPECT_EQ(v.effectiveVWidth, c.effW) << c.gw << "x" << c.gh;
        EXPECT_EQ(v.effectiveVHeight, c.effH) << c.gw << "x" << c.gh;
        EXPECT_FLOAT_EQ(v.vscale, c.vscale) << c.gw << "x" << c.gh;
    }
    // A degenerate size must not produce infinities or undefined conversions.
    v.ComputeLetterbox(0, 0);
    EXPECT_EQ(v.vxoff, 0);
    EXPECT_EQ(v.vyoff, 0);
    EXPECT_FLOAT_EQ(v.vscale, 1.0f);
    TVirtualGfx::getInstance()->Create(800, 600);
}

TEST(TVirtualGfxTest, MisuseWithoutAWindowIsNoticedAndHarmless) {
    InitializeModules();
    TVirtualGfx* v = TVirtualGfx::getInstance();
    struct Case {
        bool initFirst;
        const char* notice;
    } cases[] = {{false, "Programmer error! Call InitVirtualGraphics before Graphics!"},
                 {true, "Programmer error! Must call Graphics before SetVirtualGraphics"}};
    // The row without Init must stay first: nothing in the loop undoes Init, so the first notice
    // could not be provoked after it.
    for (const auto& c : cases) {
        if (c.initFirst) {
            v->Init();
            EXPECT_EQ(TVirtualGfx::IsInitialized(), 1);
            EXPECT_GT(TVirtualGfx::DesktopWidth(), 0);
        }
        // Zeroed here so that the offset checks below reflect this call alone, not an earlier
        // layout.
        v->vxoff = v->vyoff = 0;
        ::testing::internal::CaptureStderr();
        TVirtualGfx::SetVirtualGraphics(1920, 1080, 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.notice), std::string::npos) << err;
        // The designed size is kept, nothing was divided by a zero window size.
        EXPECT_EQ(TVirtualGfx::getInstance()->VirtualWidth(), 1920);
        EXPECT_EQ(v->vxoff, 0);
        EXPECT_EQ(v->vyoff, 0);
        EXPECT_FLOAT_EQ(v->VMouseX(), 0);
    }
    v->Create(800, 600);
}

TEST(TGraphicsManagerDeathTest, WindowThatCannotOpenEndsTheProcess) {
    // The statement runs in a child process, so removing DISPLAY and exiting leave the test
    // process untouched. The exit code and the text on stderr must both match.
    EXPECT_EXIT(
        {
            InitializeModules();
            // Without a display nothing can be opened.
            unsetenv("DISPLAY");
            TGraphicsManager::GetInstance()->InitGraphics();
        },
        ::testing::ExitedWithCode(1), "Failed to initialize graphics! No render engine available.");
}

} // namespace
