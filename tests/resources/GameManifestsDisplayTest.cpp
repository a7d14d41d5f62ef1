/*
 * Loads the two GUI manifests of the project through a registry loader, checks that loading logs
 * nothing, then looks up a fixed list of names as sprites and checks their width and nine-patch
 * state. The default bitmap font is checked last, after the same load.
 */
#include <cstdlib>
#include <fstream>

#include "DisplayFixture.h"
#include "resources/ResourceLog.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryLoader.h"
#include "resources/TSprite.h"

namespace {

class GameManifestsTest : public DisplayTest {};

std::string ProjectDir() {
    // With BK_SOURCE_DIR unset the result is "./", so the manifests are sought from the working
    // folder.
    const char* src = std::getenv("BK_SOURCE_DIR");
    return std::string(src ? src : ".") + "/";
}

} // namespace

// The game's own manifests, walked the way the game walks them: every sprite
// the code looks up is there, nine-patches where they are stretched.
TEST_F(GameManifestsTest, EverySpriteTheGameLooksUpIsDefined) {
    const std::string root = ProjectDir();
    if (!std::ifstream(root + "config/gui.xml") || !std::ifstream(root + "config/hud.xml"))
        GTEST_SKIP() << "the game's manifests are not in this tree";
    // Starting from a fresh registry and font manager keeps earlier tests from supplying a missing
    // entry.
    GetRegistry().Init();
    GetBitmapFontManager().Reset();
    // Drops earlier messages, so that the check after loading covers these two files alone.
    ResLog::TakeRecentLog();
    TRegistryLoader loader;
    loader.SetBaseURI(root);
    ASSERT_EQ(loader.LoadFromXML("config/gui.xml", 1), 1);
    ASSERT_EQ(loader.LoadFromXML("config/hud.xml", 1), 1);
    EXPECT_EQ(ResLog::TakeRecentLog(), "");

    struct Case {
        const char* name;
        bool ninePatch;
    } cases[] = {{"gfx_gui_button.default", true},
                 {"gfx_gui_button.default.hover", true},
                 {"gfx_gui_button.default.active", true},
                 {"gfx_gui_tooltip.bg", true},
                 {"gfx_gui_tooltip.arrow.up", false},
                 {"gfx_gui_tooltip.arrow.down", false},
                 {"gfx_gui_tooltip.arrow.left", false},
                 {"gfx_gui_tooltip.arrow.right", false},
                 {"hud_top_right", false},
                 {"bag.left", false},
                 {"bag.center", false},
                 {"bag.right", false},
                 {"bag_slot_bg", false},
                 {"bag_slot_bg.overlay", false},
                 {"bag_slot_counter", false},
                 {"bag_slot_progress", false},
                 {"bag_slot_progress.overlay", false}};
    for (const auto& c : cases) {
        auto sprite = GetRegistry().Get(c.name).As<TSprite>();
        // A missing sprite ends the test here, as the next lines dereference it; the other checks
        // report and go on.
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_GT(sprite->GetWidth(1), 0) << c.name;
        EXPECT_EQ(sprite->IsNinePatchEnabled(), c.ninePatch ? 1 : 0) << c.name;
    }
    auto font = GetBitmapFont("default", -1, -1);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->FFile.find("Griffy-Regular.ttf"), std::string::npos);
    EXPECT_GT(font->GetWidth("Trick or treat"), 0);
}
