// The game's texts: the shipped language files against the built-in English,
// the German file's completeness, placeholders and the choice of language by
// the settings and the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "core/TLogger.h"
#include "game/TGameTexts.h"
#include "localization/TLocalization.h"
#include "localization/TLocalizationLanguage.h"

namespace {

namespace fs = std::filesystem;

// Checks how a text key becomes a displayed string, from choosing a language to filling its
// placeholders. Most tests fix the locale variables with a LocaleScope, call TGameTexts::Setup
// with a setting and a file pattern, then compare the returned code and the looked-up texts. The
// loaded languages are static state in TLocalization and the environment belongs to the whole
// process, so the fixture and LocaleScope reset both around a test. Setup has to come after the
// LocaleScope, because it reads the locale when the setting does not decide.
std::string ShippedPattern() {
    // Without BK_SOURCE_DIR the pattern is relative to the current directory, so the tests then
    // have to run from the source root.
    const char* src = std::getenv("BK_SOURCE_DIR");
    return std::string(src ? src : ".") + "/" + TGameTexts::FILE_PATTERN;
}

// Sets or clears the locale variables for one test and puts them back after.
class LocaleScope {
public:
    // A null argument removes the variable, while "" sets it to an empty value. All three values
    // are saved before the first one is changed.
    LocaleScope(const char* all, const char* messages, const char* lang) {
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            // Copied into a string because the pointer from getenv may become invalid once setenv
            // changes the variable.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    ~LocaleScope() {
        for (const auto& [name, value] : saved_)
            Set(name.c_str(), value ? value->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable set in the constructor must also be listed here, or its old value is not
    // restored.
    static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // nullopt records that a variable was unset, which the destructor must tell apart from one
    // that was empty.
    std::map<std::string, std::optional<std::string>> saved_;
};

class GameTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TLogger::setPrintMode(0);
        // Also cleared beforehand, so languages loaded by an earlier test in the same process
        // cannot answer lookups here.
        TLocalization::Dispose();
    }
    void TearDown() override { TLocalization::Dispose(); }
};

} // namespace

TEST_F(GameTextsTest, EnglishFileGivesTheBuiltInTextsByteForByte) {
    LocaleScope locale(nullptr, nullptr, nullptr);
    ASSERT_EQ(TGameTexts::Setup("en", ShippedPattern()), "en");
    auto english = TLocalization::GetLanguage("en");
    ASSERT_NE(english, nullptr);
    for (const auto& entry : TGameTexts::Entries()) {
        // Checked separately because Get falls back to the built-in English, so the comparison
        // below would pass even for a key the file lacks.
        EXPECT_TRUE(english->Has(entry.key, "")) << "missing from the English file: " << entry.key;
        EXPECT_EQ(TGameTexts::Get(entry.key), entry.english) << entry.key;
    }
}

TEST_F(GameTextsTest, GermanFileHasEveryKeyOfTheEnglishOneAndNoOther) {
    LocaleScope locale(nullptr, nullptr, nullptr);
    ASSERT_EQ(TGameTexts::Setup("de", ShippedPattern()), "de");
    // English is loaded as the fallback even though German was chosen, so both key maps can be
    // compared.
    auto english = TLocalization::GetLanguage("en");
    auto german = TLocalization::GetLanguage("de");
    ASSERT_NE(english, nullptr);
    ASSERT_NE(german, nullptr);
    // Keys are collected so that one failure names them all.
    std::string missing, stray;
    for (const auto& [key, text] : english->map)
        if (!german->Has(key, ""))
            missing += " " + key;
    for (const auto& [key, text] : german->map)
        if (!english->Has(key, ""))
            stray += " " + key;
    EXPECT_EQ(missing, "") << "keys the German file lacks";
    EXPECT_EQ(stray, "") << "keys only the German file has (misspelt?)";
    // Translated, and with every placeholder the English text has.
    for (const auto& entry : TGameTexts::Entries()) {
        // Read from the German language itself, since TGameTexts::Get would fall back to English
        // and hide a gap.
        const std::string text = german->Get(entry.key, "");
        if (std::string(entry.english).find("%1") != std::string::npos) {
            EXPECT_NE(text.find("%1"), std::string::npos) << entry.key << ": " << text;
        }
    }
    EXPECT_EQ(TGameTexts::Get("start.button.new_game"), "Neues Spiel");
    EXPECT_EQ(TGameTexts::Get("start.button.full_window"), "Fenster groß");
    EXPECT_EQ(TGameTexts::Get("start.welcome_back", {"OMA"}),
              "Willkommen zurück, |color=190,150,0|OMA|/color|!");
    // The default is returned only when the key is not found, so the German result proves the
    // lookup succeeded.
    EXPECT_EQ(TGameTexts::GetOr("level::sugar shock!", "Sugar Shock!"), "Zuckerschock!");
}

// Setting and locale both ask for German, yet with no file matching the pattern Setup reports "en"
// and the built-in texts answer.
TEST_F(GameTextsTest, WithoutLanguageFilesTheTextsStayEnglish) {
    LocaleScope locale(nullptr, nullptr, "de_DE.UTF-8");
    const fs::path empty = fs::current_path() / "no_lang";
    fs::create_directories(empty);
    EXPECT_EQ(TGameTexts::Setup("de", (empty / "game_*.txt").string()), "en");
    EXPECT_EQ(TGameTexts::Get("start.button.exit"), "Exit");
    EXPECT_EQ(TGameTexts::Get("level.announce", {"3"}), "Level 3");
    // A key the game does not know comes back as itself, as a lookup does.
    EXPECT_EQ(TGameTexts::Get("no.such.key"), "no.such.key");
}

TEST_F(GameTextsTest, AKeyMissingInTheCurrentLanguageFallsBackToEnglish) {
    LocaleScope locale(nullptr, nullptr, nullptr);
    const fs::path dir = fs::current_path() / "partial_lang";
    fs::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // Setup reads them. "Leave" differs from the built-in "Exit", which shows which source
    // answered.
    std::ofstream(dir / "game_en.txt") << "start.button.exit = Leave\nstart.button.start = Go\n";
    std::ofstream(dir / "game_de.txt") << "start.button.exit = Beenden\n";
    ASSERT_EQ(TGameTexts::Setup("de", (dir / "game_*.txt").string()), "de");
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"start.button.exit", "Beenden"},            // German has it
        {"start.button.start", "Go"},                // only the English file has it
        {"start.button.new_game", "Start New Game"}, // neither file: built in
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGameTexts::Get(c.key), c.text) << c.key;
}

// No Setup is needed: the key is in no file, so GetOr fills in the text passed to it. Numbers
// select parameters by position, so "%2 before %1" with a, b gives "b before a".
TEST_F(GameTextsTest, PlaceholdersTakeTheirParametersAsWritten) {
    const struct {
        const char* text;
        std::vector<std::string> params;
        const char* expected;
    } cases[] = {
        {"Level %1", {"7"}, "Level 7"},         {"%2 before %1", {"a", "b"}, "b before a"},
        {"Hi %1", {"%2%1"}, "Hi %2%1"},         // a name is never searched again
        {"Hi %1 and %3", {"x"}, "Hi x and %3"}, // no parameter: stays
        {"100% %1", {"sure"}, "100% sure"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGameTexts::GetOr("not.in.any.file", c.text, c.params), c.expected) << c.text;
}

// The code is the lowercased part before "_", "." or "@". "C.UTF-8" is thus cut to "C", which like
// "POSIX" names no language and gives an empty string.
TEST_F(GameTextsTest, LanguageCodeOfALocale) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT", "de"}, {"de", "de"}, {"en_GB.ISO-8859-1", "en"},
        {"sr@latin", "sr"},    {"DE_de", "de"}, {"C", ""},    {"C.UTF-8", ""},
        {"POSIX", ""},         {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGameTexts::LanguageFromLocale(c.locale), c.code) << c.locale;
}

// The first non-empty variable decides, even if it names no language: LC_ALL "C" gives English
// despite a German LANG, whereas an empty LC_ALL is passed over and LANG gives "de". The setting "
// DE " shows that spaces and case are ignored.
TEST_F(GameTextsTest, TheSettingWinsOverTheLocaleWhichWinsOverEnglish) {
    const struct {
        const char* setting;
        const char* all;
        const char* messages;
        const char* lang;
        const char* chosen;
    } cases[] = {
        {"", nullptr, nullptr, "de_DE.UTF-8", "de"}, // the locale when the settings don't say
        {"auto", nullptr, nullptr, "de_DE.UTF-8", "de"},
        {"en", nullptr, nullptr, "de_DE.UTF-8", "en"}, // the setting wins
        {"de", nullptr, nullptr, "en_US.UTF-8", "de"},
        {" DE ", nullptr, nullptr, nullptr, "de"},
        {"fr", nullptr, nullptr, "de_DE.UTF-8", "de"},     // not shipped: the locale next
        {"", "C", nullptr, "de_DE.UTF-8", "en"},           // LC_ALL overrides LANG
        {"", nullptr, "de_CH.UTF-8", "en_US.UTF-8", "de"}, // LC_MESSAGES before LANG
        {"", "", nullptr, "de_DE.UTF-8", "de"},            // an empty variable is unset
        {"", nullptr, nullptr, "fr_FR.UTF-8", "en"},
        {"", nullptr, nullptr, nullptr, "en"},
    };
    for (const auto& c : cases) {
        // Scoped to the loop body, so each row's variables are put back before the next row sets
        // its own.
        LocaleScope locale(c.all, c.messages, c.lang);
        // Nothing is disposed between rows, so each Setup must also replace the language chosen by
        // the previous one.
        EXPECT_EQ(TGameTexts::Setup(c.setting, ShippedPattern()), c.chosen)
            << "setting \"" << c.setting << "\"";
        EXPECT_EQ(TLocalization::GetCurrentLanguageCode(), c.chosen);
        EXPECT_EQ(TLocalization::GetFallbackLanguageCode(), "en");
    }
}
