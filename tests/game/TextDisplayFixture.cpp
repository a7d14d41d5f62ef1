/*
 * Sets up the process-wide clock, window and default font for drawing tests, and reads back pixels
 * and the log. Open may run several times in one test: time restarts on each call, while a window
 * of the right size and a loaded default font are kept.
 */
#include "TextDisplayFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/ModuleInit.h"
#include "core/Time.h"
#include "game/GameTime.h"
#include "resources/TBitmapFontManager.h"
#include "support/WindowPixels.h"

void TextDisplayTest::Open(int w, int h) {
    InitializeModules();
    // The clock goes in before Time and GameTime restart, so that both begin from it.
    os::SetClock(&clock);
    Time::InitModule();
    GameTime::Reset();
    if (!max2d::CurrentGraphics() || max2d::GraphicsWidth() != w || max2d::GraphicsHeight() != h) {
        if (max2d::CurrentGraphics())
            max2d::CloseGraphics();
        ASSERT_TRUE(max2d::Graphics(w, h)) << max2d::LastError();
    }
    testsupport::ResetDrawState(static_cast<float>(w), static_cast<float>(h));

    auto& fonts = GetBitmapFontManager();
    // A non-null font is not enough; it must also be named "default".
    if (!fonts.Get("default", -1, -1) || fonts.Get("default", -1, -1)->FName != "default") {
        fonts.Reset();
        ASSERT_NE(fonts.Add("default", GameFontPath(), 24, 0), nullptr);
    }
}

void TextDisplayTest::TearDown() {
    max2d::Flip(0);
    GameTime::Reset();
    // The clock is a fixture member, so the global pointer must be dropped before the fixture is
    // destroyed.
    os::SetClock(nullptr);
    Time::InitModule();
}

Rgb TextDisplayTest::Pixel(int x, int y) {
    const auto c = testsupport::WindowPixel(x, y);
    return {c.r, c.g, c.b};
}

std::shared_ptr<TImage> TextDisplayTest::SolidImage(int w, int h) {
    auto pix = TPixmap::Create(w, h);
    pix->ClearPixels(0xFFFFFFFFu);
    return max2d::LoadImage(pix, 0);
}

std::string TextDisplayTest::GameFontPath() {
    const char* root = std::getenv("BK_SOURCE_DIR");
    return std::string(root ? root : "../../..") + "/res/fonts/griffy/Griffy-Regular.ttf";
}

std::string TextDisplayTest::ReadLog() {
    std::ifstream in("log.app.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
