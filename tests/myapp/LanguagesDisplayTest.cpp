// The menu and the welcome page in German, chosen by the locale, drawn in a
// real window: the glyphs of the umlauts are there, and a text the German
// file lacks shows in English.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ScreensDisplayFixture.h"
#include "game/TGame.h"
#include "game/TGameTexts.h"
#include "localization/TLocalization.h"
#include "myapp/TScreenGameOver.h"
#include "myapp/TStartScreen.h"
#include "resources/TBitmapFontManager.h"

namespace {

namespace fs = std::filesystem;

// The cast gives null if the screen registered under this name is of another type.
std::shared_ptr<TStartScreen> StartScreen() {
    return std::dynamic_pointer_cast<TStartScreen>(TScreenManager::GetInstance()->Get("startscreen"));
}

// Pixels of a read-back region light enough to be the hint's letters: the
// veil leaves nothing of the field that light.
int BrightPixels(const std::shared_ptr<TPixmap>& pixels) {
    int count = 0;
    for (int y = 0; y < pixels->height; ++y)
        for (int x = 0; x < pixels->width; ++x) {
            const uint32_t c = pixels->ReadPixel(x, y);
            // All three of the lower bytes must exceed 150, so a strong single colour such as 255,
            // 255, 100 does not count. The top byte is ignored.
            if (((c >> 0) & 255) > 150 && ((c >> 8) & 255) > 150 && ((c >> 16) & 255) > 150)
                ++count;
        }
    return count;
}

// Language and profile live in singletons that outlast a test, so SetUp puts both back to a known
// state each time. The helpers switch the language and leave it switched.
class LanguagesDisplayTest : public ScreensDisplayFixture {
protected:
    static void SetUpTestSuite() {
        // The settings do not say: the locale decides when the game prepares.
        unsetenv("LC_ALL");
        // LC_ALL and LC_MESSAGES outrank LANG, so either one left over from the calling shell
        // would decide the language in its place.
        unsetenv("LC_MESSAGES");
        setenv("LANG", "de_DE.UTF-8", 1);
        // Must come after the environment is set: the base class prepares the game, and the locale
        // is read then.
        ScreensDisplayFixture::SetUpTestSuite();
    }
    void SetUp() override {
        // The test before may have ended in English or with texts from another folder.
        TGameTexts::Setup("de");
        ScreensDisplayFixture::SetUp();
        // The start button's caption depends on the level, and the fitting test leaves the profile
        // at level 2. Level 1 gives the "new game" caption that the menu test expects.
        TGameConfig::GetInstance().GetPlayerProfile()->currentLevelNumber = 1;
        TGameConfig::GetInstance().GetPlayerProfile()->name = "Jürgen";
    }
    // The menu in a language, as drawn after it has shown for a moment.
    void ShowMenuIn(const std::string& language, const std::string& pattern = TGameTexts::FILE_PATTERN) {
        // The language is chosen before the screen is shown and stepped, so that the frame drawn
        // last holds the new texts. The pattern lets a test read the language files from a folder
        // of its own.
        TGameTexts::Setup(language, pattern);
        ShowScreen("startscreen");
        Step();
        DrawScreen();
    }
    // The welcome page of the first level.
    static std::shared_ptr<TPixmap> WelcomePage(const std::string& language) {
        TGameTexts::Setup(language);
        // Clears what the last call drew, since two pages are compared pixel by pixel and remains
        // of the first would spoil the result.
        max2d::Cls();
        TGame::GetInstance()->RenderWelcome();
        max2d::Flush();
        return Grab(560, 140, 1360, 940);
    }

    // Two opposite corners in window pixels, in the order Grab takes them; the label names the
    // area when a check fails.
    struct TButtonArea {
        const char* what;
        float x0, y0, x1, y1;
    };
    // The order matters: the test with the partial German file picks entries 1 and 4 by index. The
    // two window buttons share one row of the column: 190 pixels, a gap of 20, and 190 again make
    // the 400 from 760 to 1160.
    static constexpr TButtonArea BUTTONS[] = {
        {"start", 760, 700, 1160, 750},       {"profile", 760, 770, 1160, 820},
        {"small window", 760, 875, 950, 925}, {"full window", 970, 875, 1160, 925},
        {"exit", 760, 980, 1160, 1030},       {"welcome line", 660, 590, 1260, 690},
    };
};

TEST_F(LanguagesDisplayTest, TheLocaleChoseGermanWhenTheSettingsDoNotSay) {
    // Prepared before SetUp chose again: what the program itself did.
    EXPECT_EQ(TGameConfig::GetInstance().language, "");
    // SetUp has already asked for German outright, so the choice is made again from the settings.
    // Without this the next check would pass whatever the locale did.
    TGameTexts::Setup(TGameConfig::GetInstance().language);
    EXPECT_EQ(TLocalization::GetCurrentLanguageCode(), "de");
    TGameConfig::GetInstance().language = "en";
    EXPECT_EQ(TGameTexts::Setup(TGameConfig::GetInstance().language), "en") << "the setting wins";
    // The configuration is shared by the whole run, so the setting must not stay behind for later
    // tests.
    TGameConfig::GetInstance().language.clear();
}

TEST_F(LanguagesDisplayTest, TheMenuIsGermanAndDrawnDifferently) {
    ShowMenuIn("de");
    // Fetched once and used again after the switch to English: the same screen object must take on
    // the new captions.
    auto screen = StartScreen();
    const struct {
        std::shared_ptr<TGUIButton> button;
        const char* caption;
    } captions[] = {
        {screen->guiButtonStart, "Neues Spiel"},
        {screen->guiButtonProfile, "Neues Spielerprofil"},
        {screen->guiButtonSmallWindow, "Fenster klein"},
        {screen->guiButtonFullWindow, "Fenster groß"},
        {screen->guiButtonQuit, "Beenden"},
    };
    for (const auto& c : captions)
        EXPECT_EQ(c.button->GetValue(), c.caption);
    // Filled in the order of BUTTONS, so that german[i] belongs to area i below. The pictures must
    // be taken before the second ShowMenuIn draws over them.
    std::vector<std::shared_ptr<TPixmap>> german;
    for (const auto& area : BUTTONS)
        german.push_back(Grab(area.x0, area.y0, area.x1, area.y1));

    ShowMenuIn("en");
    EXPECT_EQ(screen->guiButtonQuit->GetValue(), "Exit");
    for (size_t i = 0; i < std::size(BUTTONS); ++i) {
        const auto& area = BUTTONS[i];
        EXPECT_GT(Difference(german[i], Grab(area.x0, area.y0, area.x1, area.y1)), 2000) << area.what;
    }
}

TEST_F(LanguagesDisplayTest, CaptionsFitTheirButtonsInEveryLanguage) {
    auto font = TBitmapFontManager::GetInstance().Get("default", 28);
    ASSERT_NE(font, nullptr);
    for (const char* language : {"en", "de"}) {
        ShowMenuIn(language);
        auto screen = StartScreen();
        for (const auto& button :
             {screen->guiButtonStart, screen->guiButtonProfile, screen->guiButtonSmallWindow,
              screen->guiButtonFullWindow, screen->guiButtonQuit}) {
            // The caption must leave at least 10 pixels of the button's width free.
            const float width = font->GetWidth(button->GetValue());
            EXPECT_LE(width, button->GetScreenWidth() - 10) << language << ": " << button->GetValue();
        }
        // The start button has two captions, one for a new game at level 1 and one for continuing
        // from level 2 on. The menu shows only one at a time, so both are measured here directly.
        for (int level : {1, 2}) {
            TGameConfig::GetInstance().GetPlayerProfile()->currentLevelNumber = level;
            const std::string caption = TStartScreen::GetStartCaption(level);
            EXPECT_LE(font->GetWidth(caption), TStartScreen::BUTTON_WIDTH - 10)
                << language << ": " << caption;
        }
    }
}

TEST_F(LanguagesDisplayTest, TheGameOverHintKeepsToOneLineInEveryLanguage) {
    auto font = TBitmapFontManager::GetInstance().Get("score", 40);
    ASSERT_NE(font, nullptr);
    const float line = static_cast<float>(font->GetMaxCharHeight());
    for (const char* language : {"en", "de"}) {
        TGameTexts::Setup(language);
        const std::string hint = TScreenGameOver::GetHintText();
        // Measures the hint as wrapped into its block. With a line height of 40, one line comes to
        // about 40 and two to about 80, so the limit of 60 lies between them.
        const auto block =
            font->GetBlockDimension(hint, TScreenGameOver::HINT_WIDTH, TScreenGameOver::HINT_HEIGHT);
        EXPECT_LT(block.y, 1.5f * line) << language << ": " << hint << " wraps";
        EXPECT_LE(font->GetWidth(hint), TScreenGameOver::HINT_WIDTH - 20) << language;
    }
    // As drawn: the hint's ink lies on one line around the middle of its
    // block, nothing in the rows where a second line would go.
    TGameTexts::Setup("en");
    ShowScreen("gameover");
    Step();
    DrawScreen();
    // The block's top is at 540 + 150 = 690, and half its height further down is the middle.
    const float mid = 540 + 150 + TScreenGameOver::HINT_HEIGHT / 2.0f;
    // Both strips are 40 pixels high and keep 5 pixels away from the middle line. With a line of
    // 40 around y = 740, the line fills 720 to 760 and the strips 675 to 715 and 765 to 805.
    auto above = Grab(360, mid - 0.5f * line - 45, 1560, mid - 0.5f * line - 5);
    auto below = Grab(360, mid + 0.5f * line + 5, 1560, mid + 0.5f * line + 45);
    EXPECT_LT(BrightPixels(above), 20) << "a line above the middle one";
    EXPECT_LT(BrightPixels(below), 20) << "a line below the middle one";
    // Without this check a screen that drew no hint would pass the two above.
    EXPECT_GT(BrightPixels(Grab(360, mid - 0.5f * line, 1560, mid + 0.5f * line)), 200);
}

TEST_F(LanguagesDisplayTest, TheWelcomePageIsGerman) {
    // Relies on the German chosen in SetUp; the value in the list fills the placeholder of the
    // text.
    EXPECT_EQ(TGameTexts::Get("paper.welcome_title", {"JÜRGEN"}), "Willkommen, JÜRGEN");
    auto german = WelcomePage("de");
    auto english = WelcomePage("en");
    EXPECT_GT(Difference(german, english), 20000);
    // A third drawing, back in German, must match the first exactly. This shows that the
    // difference above comes from the language and not from chance changes between drawings.
    EXPECT_EQ(Difference(german, WelcomePage("de")), 0) << "the page is drawn the same each time";
}

TEST_F(LanguagesDisplayTest, UmlautsHaveGlyphsOfTheirOwn) {
    // A character without a glyph is drawn as "?": each umlaut must differ
    // from it and from its plain letter.
    auto font = TBitmapFontManager::GetInstance().Get("score", 40);
    ASSERT_NE(font, nullptr);
    // Each text is drawn alone on a cleared window at the same spot, so two grabs differ only by
    // their glyphs.
    auto drawn = [&](const std::string& text) {
        max2d::Cls();
        font->draw(text, 100, 100);
        max2d::Flush();
        return Grab(80, 60, 200, 180);
    };
    // Each sign is paired with the one it could most easily be mistaken for, so the low German
    // quotation mark stands against a comma.
    const struct {
        const char* umlaut;
        const char* plain;
    } cases[] = {{"ä", "a"}, {"ö", "o"}, {"ü", "u"}, {"Ä", "A"}, {"Ö", "O"},
                 {"Ü", "U"}, {"ß", "B"}, {"„", ","}, {"“", "\""}};
    const auto unknown = drawn("?");
    for (const auto& c : cases) {
        const auto umlaut = drawn(c.umlaut);
        EXPECT_GT(Difference(umlaut, drawn(c.plain)), 500) << c.umlaut;
        EXPECT_GT(Difference(umlaut, unknown), 500) << c.umlaut;
    }
}

TEST_F(LanguagesDisplayTest, ATextTheGermanFileLacksShowsInEnglish) {
    const char* src = std::getenv("BK_SOURCE_DIR");
    // Stops here, because a path must not be built from a null pointer.
    ASSERT_NE(src, nullptr);
    const fs::path dir = fs::current_path() / "partial_lang";
    fs::create_directories(dir);
    std::error_code ec;
    // The folder may remain from an earlier run, hence the overwriting. The full English file goes
    // next to a German one that lacks some texts.
    fs::copy_file(fs::path(src) / "res/lang/game_en.txt", dir / "game_en.txt",
                  fs::copy_options::overwrite_existing, ec);
    fs::copy_file(fs::path(src) / "tests/myapp/fixtures/lang/game_de.txt", dir / "game_de.txt",
                  fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << ec.message();

    const auto& profile = BUTTONS[1];
    const auto& exit = BUTTONS[4];
    ShowMenuIn("en");
    auto englishProfile = Grab(profile.x0, profile.y0, profile.x1, profile.y1);
    auto englishExit = Grab(exit.x0, exit.y0, exit.x1, exit.y1);

    // The star in the pattern stands for the language code, so "de" finds game_de.txt and "en"
    // game_en.txt in the folder.
    ShowMenuIn("de", (dir / "game_*.txt").string());
    EXPECT_EQ(TLocalization::GetCurrentLanguageCode(), "de");
    EXPECT_EQ(StartScreen()->guiButtonProfile->GetValue(), "New Player Profile");
    // Proves that the German file was really read; otherwise a menu wholly in English would
    // satisfy the check before.
    EXPECT_EQ(StartScreen()->guiButtonQuit->GetValue(), "Beenden");
    // Zero is demanded because the caption that fell back must look exactly like the one in the
    // English menu.
    EXPECT_EQ(Difference(englishProfile, Grab(profile.x0, profile.y0, profile.x1, profile.y1)), 0);
    EXPECT_GT(Difference(englishExit, Grab(exit.x0, exit.y0, exit.x1, exit.y1)), 2000);
}

} // namespace
