/*
 * Checks how a language code is taken from a file name, how a wildcard pattern is turned into a
 * list of files, how those files become loaded languages, and what the listing of translated and
 * missing keys looks like. The pattern tests run against a small folder that their fixture builds
 * in the working directory, while the loading and listing tests use the shipped language files.
 * Loaded languages live in static state of TLocalization, so both groups rely on the reset that
 * LocalizationTest does before and after each test.
 */
#include "localization/TLocalization.h"
#include "localization/TLocalizationLanguage.h"

#include "LocalizationTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using l10ntest::Fixture;
using l10ntest::FixtureDir;
using l10ntest::LocalizationTest;
using l10ntest::WriteFile;

// The code is what follows the last underscore of the bare file name, up to the next dot.
// "my_game_pt-BR.lang" therefore gives "pt-BR", and "game_de.txt.bak" gives "de". Both kinds of
// slash end a folder name, and an empty result stands for "no code".
TEST(TLocalizationFileName, LanguageCodeFromFileName) {
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"game_de.txt", "de"},
        {"res/lang/game_en.txt", "en"},
        {"my_game_pt-BR.lang", "pt-BR"},
        {"game_fr", "fr"},
        {"game_de.txt.bak", "de"},
        {"game.txt", ""},
        {"game_.txt", ""},
        {"lang_files/game.txt", ""}, // an underscore in a folder is no language
        {"lang_files\\game.txt", ""},
        {"lang_files/game_it.txt", "it"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLocalization::GetLanguageCodeFromFilename(c.name), c.code) << c.name;
    }
}

// Builds its files relative to the working directory, because the expected lists name them that
// way. The tests therefore need a writable working directory that nothing else uses for "langs".
class TLocalizationFiles : public LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // Leftovers of an aborted run would show up in the listings, which are compared as exact
        // lists.
        std::filesystem::remove_all("langs");
        // Makes "langs" and, inside it, a folder named like a language file. Listing returns it as
        // an entry, and loading has to skip it.
        std::filesystem::create_directories("langs/sub_zz.txt");
        WriteFile("langs/game_de.txt", "title = Titel\n");
        WriteFile("langs/game_en.txt", "title = Title\n");
        // Differs from game_en.txt by case alone, so the fixture needs a file system that tells
        // the two names apart; otherwise this write would replace the English file.
        WriteFile("langs/game_EN.TXT", "title = LOUD\n");
        WriteFile("langs/other_fr.txt", "title = Titre\n");
        WriteFile("langs/game_.txt", "title = none\n");
        WriteFile("langs/x.txt", "");
        WriteFile("top_xx.lng", "");
    }
    void TearDown() override {
        std::filesystem::remove_all("langs");
        std::filesystem::remove("top_xx.lng");
        LocalizationTest::TearDown();
    }
};

// The results are sorted by byte value, so "game_.txt" comes before "game_EN.TXT" and that before
// "game_de.txt". Matching respects case, which keeps "game_EN.TXT" out of "*.txt". The star may
// stand for nothing, as in "x*.txt" for "x.txt", but "x.txt*x.txt" needs a name of at least ten
// characters. Returned paths use forward slashes even when the pattern has a backslash.
TEST_F(TLocalizationFiles, ListsMatchingEntriesOfTheFolder) {
    using V = std::vector<std::string>;
    const struct {
        const char* pattern;
        V files;
    } cases[] = {
        {"langs/game_*.txt", V{"langs/game_.txt", "langs/game_de.txt", "langs/game_en.txt"}},
        {"langs/*.txt", V{"langs/game_.txt", "langs/game_de.txt", "langs/game_en.txt", "langs/other_fr.txt",
                          "langs/sub_zz.txt", "langs/x.txt"}},
        {"langs/*_fr.txt", V{"langs/other_fr.txt"}},
        {"langs\\game_d*", V{"langs/game_de.txt"}},
        {"langs/game_*", V{"langs/game_.txt", "langs/game_EN.TXT", "langs/game_de.txt", "langs/game_en.txt"}},
        {"langs/x.txt*x.txt", V{}}, // prefix and suffix may not overlap
        {"langs/x*.txt", V{"langs/x.txt"}},
        {"langs/game_de.txt", V{}}, // no "*": nothing
        {"", V{}},
        {"missing_folder/*.txt", V{}},
        {"*.lng", V{"top_xx.lng"}}, // the working directory, named relative to it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLocalization::GetLanguageFiles(c.pattern), c.files) << c.pattern;
    }
}

TEST_F(TLocalizationFiles, LoadsEveryMatchingFileUnderItsOwnCode) {
    // game_.txt and x.txt have no code and sub_zz.txt is a folder: they are
    // skipped with a log line, the others are loaded.
    EXPECT_EQ(TLocalization::LoadLanguageFiles("langs/*.txt"), 3);
    // There is no "EN" here, because the pattern's lower-case ".txt" does not match game_EN.TXT.
    EXPECT_EQ(TLocalization::GetLanguageCodes(), (std::vector<std::string>{"de", "en", "fr"}));
    ASSERT_EQ(TLocalization::SetCurrentLanguage("fr"), 1);
    EXPECT_EQ(TLocalization::GetString("title"), "Titre");
    EXPECT_EQ(TLocalization::LoadLanguageFiles("langs/none*.txt"), 0);
}

TEST_F(LocalizationTest, MissingOrUnreadableFileLeavesLanguagesAsTheyWere) {
    LoadGameLanguages();
    ASSERT_EQ(TLocalization::SetCurrentLanguage("en"), 1);
    // Kept to compare the pointer afterwards: the same object must still be registered, which an
    // equal but reloaded language would not satisfy.
    const auto before = TLocalization::GetLanguage("en");
    // Three different failures follow: a name with a code but no file, a folder given an explicit
    // code so that reading is what fails, and an existing file whose name has no code.
    EXPECT_EQ(TLocalization::LoadLanguageFile("no_such_file_en.txt"), 0);
    EXPECT_EQ(TLocalization::LoadLanguageFile(FixtureDir(), "en"), 0);
    EXPECT_EQ(TLocalization::LoadLanguageFile(Fixture("untagged.txt")), 0);
    EXPECT_EQ(TLocalization::GetLanguage("en"), before);
    EXPECT_EQ(TLocalization::GetLanguageCodes(), (std::vector<std::string>{"de", "en"}));
    EXPECT_EQ(TLocalization::GetString("title"), "Sweets");
}

// The state of "en" is measured against "de". A key found in both goes under AVAILABLE, and one
// that "de" alone has goes under MISSING with an empty "en" row. No language has to be chosen for
// this.
TEST_F(LocalizationTest, ListingShowsTranslatedAndMissingKeys) {
    LoadGameLanguages();
    // The UTF-8 bytes of a zero-width space and a line feed, which close each pair of rows.
    const std::string zw = "\xE2\x80\x8B\n";
    // Keys are sorted and compared in full, so "menu::start" is missing in "en" although a plain
    // "start" exists there. The literal with "es oder Saures!" is split because the "e" would
    // otherwise be read as another digit of the hex escape before it.
    const std::string expected = "=== LANGUAGE FILES =============\n"
                                 "AVAILABLE:\n"
                                 "----------\n"
                                 "de |menu::quit = Beenden\n"
                                 "en |menu::quit = Quit\n" +
                                 zw +
                                 "de |quit = Beenden\n"
                                 "en |quit = Quit\n" +
                                 zw +
                                 "de |score = Punkte: %1 von %2\n"
                                 "en |score = Score: %1 of %2\n" +
                                 zw +
                                 "de |start = Spiel starten\n"
                                 "en |start = Start game\n" +
                                 zw +
                                 "de |title = S\xC3\xBC\xC3\x9Figkeiten\n"
                                 "en |title = Sweets\n" +
                                 zw +
                                 "\t\n"
                                 "MISSING:\n"
                                 "--------\n"
                                 "de |greeting1 = Hallo!\n"
                                 "en |greeting1 = \n" +
                                 zw +
                                 "de |greeting2 = Guten Abend!\n"
                                 "en |greeting2 = \n" +
                                 zw +
                                 "de |greeting3 = S\xC3\xBC\xC3\x9F"
                                 "es oder Saures!\n"
                                 "en |greeting3 = \n" +
                                 zw +
                                 "de |menu::start = Los geht's\n"
                                 "en |menu::start = \n" +
                                 zw +
                                 "de |only_de = Nur auf Deutsch\n"
                                 "en |only_de = \n" +
                                 zw + "================================\n";
    EXPECT_EQ(TLocalization::GetTranslationState("en"), expected);

    testing::internal::CaptureStdout();
    TLocalization::PrintCurrentTranslationState("en");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

// Loads the files one at a time, so that first the "de" side and then the requested language is
// the absent one. Either way the result is empty without even the headings, and nothing is
// printed.
TEST_F(LocalizationTest, ListingNeedsBothLanguages) {
    ASSERT_EQ(TLocalization::LoadLanguageFile(Fixture("game_en.txt")), 1);
    EXPECT_EQ(TLocalization::GetTranslationState("en"), ""); // no "de"
    ASSERT_EQ(TLocalization::LoadLanguageFile(Fixture("game_de.txt")), 1);
    EXPECT_EQ(TLocalization::GetTranslationState("fr"), "");
    testing::internal::CaptureStdout();
    TLocalization::PrintCurrentTranslationState("fr");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
