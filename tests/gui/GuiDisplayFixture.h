#pragma once
// A real window with the game's GUI pictures and font loaded, scripted mouse
// input, and pixel read-back of what the GUI drew.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "GuiTestSupport.h"
#include "app/TGraphicsManager.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TRegistryLoader.h"
#include "support/WindowPixels.h"

struct Px {
    int r, g, b;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Px& o) const { return !(*this == o); }
    int Sum() const { return r + g + b; }
};
inline std::ostream& operator<<(std::ostream& os, const Px& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class GuiDisplayFixture : public GuiFixture {
protected:
    static constexpr int W = 320;
    static constexpr int H = 240;

    static void SetUpTestSuite() {
        InitializeModules();
        // The manifest names its files relative to the game's folder.
        const char* src = std::getenv("BK_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        for (const char* dir : {"config", "res"}) {
            std::error_code ec;
            if (!std::filesystem::exists(dir))
                std::filesystem::create_directory_symlink(std::filesystem::path(src) / dir, dir, ec);
        }
        ASSERT_TRUE(max2d::Graphics(W, H)) << max2d::LastError();
        TRegistryLoader loader;
        ASSERT_EQ(loader.LoadFromXML("config/gui.xml", 1), 1);
    }

    void SetUp() override {
        GuiFixture::SetUp();
        TGraphicsManager::GetInstance()->SetDesignedResolution(W, H);
        testsupport::ResetDrawState(W, H);
    }
    void TearDown() override {
        max2d::Flip(0);
        GuiFixture::TearDown();
    }

    // Clears and runs one draw pass of the GUI.
    void DrawGui(const std::string& state = "test") {
        max2d::SetClsColor(0, 0, 0);
        max2d::Cls();
        gui().Draw(state);
        max2d::Flush();
    }

    // With BK_SAVE_PICTURES set, keeps the frame as a PNG for a person to look at.
    static void KeepPicture(const std::string& name) {
        if (!std::getenv("BK_SAVE_PICTURES"))
            return;
        if (auto p = max2d::GrabPixmap(0, 0, W, H))
            max2d::SavePixmapPNG(*p, name + ".png", 5);
    }

    static Px Pixel(int x, int y) {
        const auto c = testsupport::WindowPixel(x, y);
        return {c.r, c.g, c.b};
    }
    // Columns [x0, x1) of rows [y0, y1) that hold a pixel brighter than `level`.
    static void LitColumns(int x0, int y0, int x1, int y1, int level, int& first, int& last) {
        first = -1;
        last = -1;
        auto p = max2d::GrabPixmap(x0, y0, x1 - x0, y1 - y0);
        ASSERT_NE(p, nullptr);
        for (int x = 0; x < x1 - x0; ++x)
            for (int y = 0; y < y1 - y0; ++y) {
                const uint32_t c = p->ReadPixel(x, y);
                if (static_cast<int>(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) > level) {
                    if (first < 0)
                        first = x0 + x;
                    last = x0 + x;
                    break;
                }
            }
    }
};
