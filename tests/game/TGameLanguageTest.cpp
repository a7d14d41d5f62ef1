// The controller's texts in German: the announcement with its translated
// level name, and the introduction pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameFixture.h"
#include "game/TGameLevel.h"
#include "game/TGameTexts.h"
#include "game/TTextEntity.h"
#include "localization/TLocalization.h"

namespace {

class TGameLanguageTest : public GameTest {
protected:
    // Needs BK_SOURCE_DIR in the environment to find the language files. A failed assertion here
    // keeps the test body from running, so missing files are not reported as wrong translations.
    void SetUp() override {
        GameTest::SetUp();
        const char* src = std::getenv("BK_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        ASSERT_EQ(TGameTexts::Setup("de", std::string(src) + "/" + TGameTexts::FILE_PATTERN), "de");
    }
    // Drops the localization before the base fixture is torn down, so German texts do not carry
    // over into later tests of the same process.
    void TearDown() override {
        TLocalization::Dispose();
        GameTest::TearDown();
    }
};

TEST_F(TGameLanguageTest, TheAnnouncementNamesTheLevelInGerman) {
    // Levels carry their English name, which serves as the key for the translation. The
    // announcement adds the number and the German quotation marks.
    const struct {
        int number;
        const char* name;
        const char* expected;
    } cases[] = {
        {1, "Blue Boodle Boogey", "Level 1\n„Blauer-Bommel-Boogie“"},
        {8, "Fry in Hell, BANANA!", "Level 8\n„Schmor in der Hölle, BANANE!“"},
        {40, "Random Level", "Level 40\n„Zufallslevel“"},
        // A name no language file knows is shown as it is.
        {3, "Home Made", "Level 3\n„Home Made“"},
    };
    for (const auto& c : cases) {
        profile->currentLevelNumber = c.number;
        auto level = std::make_shared<TGameLevel>();
        level->name = c.name;
        game->currentLevel = level;
        // Emptied on each pass so that the new announcement is the sole entry and sits at index 0.
        game->activeHudEntities.clear();
        game->StartLevelAnnounce();
        ASSERT_EQ(game->activeHudEntities.size(), 1u);
        auto* text = dynamic_cast<TTextEntity*>(game->activeHudEntities[0].get());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->value, c.expected);
    }
}

TEST_F(TGameLanguageTest, IntroductionPagesAreGerman) {
    const struct {
        int id;
        const char* title;
        const char* start;
    } cases[] = {
        {1, "Blauer Bommel", "Dieser verrückte blaue Lutscher"},
        {4, "Grüne Waldhaselnuss", "Eichhörnchen"},
        {8, "Bananen-Schreck", "Der einzige Schokoriegel"},
        {9, "NEUHEIT", "Aber Näheres weiß ich"},
    };
    // Titles are compared whole, texts only by their beginning: rfind with position 0 can match
    // nowhere but at the start, and gives npos otherwise.
    for (const auto& c : cases) {
        EXPECT_EQ(TGame::GetIntroductionTitle(c.id), c.title);
        EXPECT_EQ(TGame::GetIntroductionText(c.id).rfind(c.start, 0), 0u) << TGame::GetIntroductionText(c.id);
    }
}

} // namespace
