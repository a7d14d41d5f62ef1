// The game's texts: the shipped language files against the built-in English,
// the German file's completeness, placeholders and the choice of language by
// the settings and the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/TLogger.h"
#include "game/TGame.h"
#include "game/TGameTexts.h"
#include "localization/TLocalization.h"
#include "localization/TLocalizationLanguage.h"

namespace {

namespace fs = std::filesystem;

// The pattern is relative to the source tree, which BK_SOURCE_DIR names. When the variable is
// unset the working directory stands in for it, so the tests that use shipped files then have to
// be run from the source root.
std::string ShippedPattern() {
    const char* src = std::getenv("BK_SOURCE_DIR");
    return std::string(src ? src : ".") + "/" + TGameTexts::FILE_PATTERN;
}

// Sets or clears the locale variables for one test and puts them back after.
class LocaleScope {
public:
    // A null argument unsets its variable, while "" sets it to an empty string; the two are
    // different inputs for the language choice. All three old values are recorded before the first
    // Set, so none of the values put back later is one this constructor wrote.
    LocaleScope(const char* all, const char* messages, const char* lang) {
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            // The value is copied because the pointer from getenv may no longer hold after a later
            // setenv or unsetenv. nullopt keeps "was not set" apart from "was set to nothing".
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    // Runs when a test leaves early through a failed ASSERT too, since that is a plain return. A
    // variable that did not exist before is removed again, not left behind empty.
    ~LocaleScope() {
        for (const auto& [name, value] : saved_)
            Set(name.c_str(), value ? value->c_str() : nullptr);
    }

private:
    // The 1 tells setenv to overwrite; with 0 a value already in the environment would win over
    // the one the test asks for.
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> saved_;
};

// The loaded languages and the current one are reached through static calls of TLocalization, so
// they outlive a single test. Disposing on both sides keeps one test's languages out of the next,
// and also out of other suites in the same program.
class GameTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TLogger::setPrintMode(0);
        TLocalization::Dispose();
    }
    void TearDown() override { TLocalization::Dispose(); }
};

} // namespace

namespace {

// The English texts a player reads, as the game's design gives them: each
// must come out the same from the shipped English file and, without any
// language file, from the built-in table.
struct TShownText {
    const char* what;
    // A callable and not a string: the lookup happens when the test calls it, and so reads the
    // language that is set up at that moment.
    std::function<std::string()> shown;
    const char* expected;
};

// The rows cover lookups by key, with and without parameters, and the introduction pages by kind
// number. Kinds 0 and 9 stand for numbers on either side of the eight that have a page, and get
// the placeholder title.
std::vector<TShownText> ShownEnglishTexts() {
    auto key = [](const char* k, std::vector<std::string> params = {}) {
        // Captured by value, because the inner function is called long after key() has returned.
        // Only the pointer of k is copied, which is enough for the string literals passed here.
        return [k, params] { return TGameTexts::Get(k, params); };
    };
    auto title = [](int id) { return [id] { return TGame::GetIntroductionTitle(id); }; };
    auto text = [](int id) { return [id] { return TGame::GetIntroductionText(id); }; };
    return {
        {"start button", key("start.button.start"), "Start Game"},
        {"start button, new player", key("start.button.new_game"), "Start New Game"},
        {"start button, returning player", key("start.button.continue_game"), "Continue Game"},
        {"profile button", key("start.button.new_profile"), "New Player Profile"},
        {"small window button", key("start.button.small_window"), "Small Window"},
        {"full window button", key("start.button.full_window"), "Full Window"},
        {"exit button", key("start.button.exit"), "Exit"},
        {"welcome back", key("start.welcome_back", {"OMA"}), "Welcome back |color=190,150,0|OMA|/color|."},
        {"last level", key("start.last_level", {"12"}), "Last Level: 12"},
        {"game-over hint", key("gameover.hint"), "Hit ESCAPE to return to main menu"},
        {"paper footer", key("paper.click_to_continue"), "Click to continue"},
        {"welcome paper title", key("paper.welcome_title", {"TESTER"}), "Welcome TESTER"},
        {"welcome paper text", key("paper.welcome_text"),
         "You are here to help |color=100,0,0|old Granny|/color| to give sweets to all children knocking on "
         "their door. Please be aware that children have specific wishes of what sweets should fill their "
         "bag."},
        {"announcement", key("level.announce", {"3"}), "Level 3"},
        {"announced name", key("level.announce_name", {"Dear Honey Bee"}), "\"Dear Honey Bee\""},
        {"title 1", title(1), "Blue Boodle"},
        {"text 1", text(1), "This crazy blue lollipop is so tasty that all children just want to have one."},
        {"title 2", title(2), "Red Raspberry"},
        {"text 2", text(2), "No raspberries were harmed making this lollipop."},
        {"title 3", title(3), "Honey Hunger"},
        {"text 3", text(3),
         "A thousand bee lives went into producing the honey put into this candy. Soooo delicious."},
        {"title 4", title(4), "Green Forest Hazelnut"},
        {"text 4", text(4), "Squirrels worked hard to crack a big pile of nuts. Crunchy."},
        {"title 5", title(5), "Pink Pomelo"},
        {"text 5", text(5), "Bitter sweet candy. May contain pieces of pomelo peel."},
        {"title 6", title(6), "Blue Nougat Bam"},
        {"text 6", text(6), "Only genuine with 3 whips of nougat."},
        {"title 7", title(7), "Purple Princess"},
        {"text 7", text(7),
         "Even boys enjoy this wonderful sweet. Ingredients are kept a secret for over 100 years now."},
        {"title 8", title(8), "Banana Bugaboo"},
        {"text 8", text(8), "The only chocolate bar with fried banana pieces. No way not to like it."},
        {"title of a kind without a page", title(9), "NEW ITEM"},
        {"text of a kind without a page", text(9), "But I do not have any details about it yet."},
        {"title of kind 0", title(0), "NEW ITEM"},
    };
}

} // namespace

// Runs the same table of expected texts against two sources, so the shipped English file and the
// built-in table can't drift apart: a text changed in one of them alone fails in the row of the
// other.
TEST_F(GameTextsTest, PlayersReadTheDesignedEnglishTextsFromTheFileAndWithoutIt) {
    LocaleScope locale(nullptr, nullptr, nullptr);
    // A directory of its own that gets no files, so the pattern built from it matches nothing and
    // Setup has only the built-in texts to offer. It still has to answer "en".
    const fs::path empty = fs::current_path() / "no_lang_at_all";
    fs::create_directories(empty);
    const struct {
        const char* source;
        std::string pattern;
    } sources[] = {{"shipped English file", ShippedPattern()},
                   {"built-in table", (empty / "game_*.txt").string()}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.source);
        ASSERT_EQ(TGameTexts::Setup("en", source.pattern), "en");
        for (const auto& c : ShownEnglishTexts())
            EXPECT_EQ(c.shown(), c.expected) << c.what;
    }
    // Every built-in text is in the English file, so a player never sees a
    // translation fall back to a text the file was meant to change.
    ASSERT_EQ(TGameTexts::Setup("en", ShippedPattern()), "en");
    // Asks the language object itself. TGameTexts::Get would fill a gap in the file from the
    // built-in table and so hide the missing key. The loop above ended on the built-in row, hence
    // the Setup with the shipped files just before.
    auto english = TLocalization::GetLanguage("en");
    ASSERT_NE(english, nullptr);
    for (const auto& entry : TGameTexts::Entries())
        EXPECT_TRUE(english->Has(entry.key, "")) << "missing from the English file: " << entry.key;
}

// Compares the key sets in both directions, then the placeholders, then a few texts word for word.
// Choosing German must leave English loaded as well, since both language objects are fetched after
// the one Setup.
TEST_F(GameTextsTest, GermanFileHasEveryKeyOfTheEnglishOneAndNoOther) {
    LocaleScope locale(nullptr, nullptr, nullptr);
    ASSERT_EQ(TGameTexts::Setup("de", ShippedPattern()), "de");
    auto english = TLocalization::GetLanguage("en");
    auto german = TLocalization::GetLanguage("de");
    ASSERT_NE(english, nullptr);
    ASSERT_NE(german, nullptr);
    // The keys are gathered first and compared with "" at the end, so one failing run names all of
    // them and doesn't stop at the first.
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
        const std::string text = german->Get(entry.key, "");
        // Without its %1 a German text would silently drop the level number or the player's name.
        // Entries whose English text has no %1 are passed over.
        if (std::string(entry.english).find("%1") != std::string::npos) {
            EXPECT_NE(text.find("%1"), std::string::npos) << entry.key << ": " << text;
        }
    }
    EXPECT_EQ(TGameTexts::Get("start.button.new_game"), "Neues Spiel");
    EXPECT_EQ(TGameTexts::Get("start.button.full_window"), "Fenster groß");
    // The parameter lands between the colour tags, so the translation has to carry the markup
    // along with the placeholder.
    EXPECT_EQ(TGameTexts::Get("start.welcome_back", {"OMA"}),
              "Willkommen zurück, |color=190,150,0|OMA|/color|!");
    // GetOr is handed the English text to use when the key is unknown. Getting the German word
    // back shows that the key, with its colons, space and exclamation mark, was found in the file.
    EXPECT_EQ(TGameTexts::GetOr("level::sugar shock!", "Sugar Shock!"), "Zuckerschock!");
}

// Setting and locale both ask for German here, yet Setup reports "en", the language it could
// really provide. Parameters are filled into built-in texts in the same way as into those from a
// file.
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

// Walks the three steps of a lookup: current language, English file, built-in table. The English
// file says "Go" where the built-in text is "Start Game", so the second case can tell those two
// sources apart.
TEST_F(GameTextsTest, AKeyMissingInTheCurrentLanguageFallsBackToEnglish) {
    LocaleScope locale(nullptr, nullptr, nullptr);
    const fs::path dir = fs::current_path() / "partial_lang";
    fs::create_directories(dir);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before Setup reads it. Opening also truncates, which makes a leftover from an earlier
    // run harmless.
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

// The characters beyond ASCII that any loaded language shows, each once in
// code order; what only a file that was not loaded has is not among them.
TEST_F(GameTextsTest, TheCharactersBeyondAsciiAreThoseOfTheLoadedTexts) {
    LocaleScope locale(nullptr, nullptr, nullptr);
    const fs::path dir = fs::current_path() / "chars_lang";
    fs::create_directories(dir);
    // UTF-8 files, as the shipped ones: with the byte order mark.
    std::ofstream(dir / "game_en.txt") << "\xEF\xBB\xBFstart.button.exit = Exit \xE2\x80\xA6\n";
    // The e after the sharp s is written as \x65 because a hex escape takes in as many hex digits
    // as follow, and a plain e is one of them. The sharp s occurs in both lines of the file, to
    // show that a repeated character is reported once.
    std::ofstream(dir / "game_de.txt") << "\xEF\xBB\xBFstart.button.exit = Schlie\xC3\x9F\x65n\nlevel.announce = Stufe %1 \xC3\xBC\xC3\x9F\n";
    // This name doesn't match game_*.txt, so its é must not turn up in the result.
    std::ofstream(dir / "other_xx.txt") << "\xEF\xBB\xBFstart.button.exit = \xC3\xA9\n";
    ASSERT_EQ(TGameTexts::Setup("de", (dir / "game_*.txt").string()), "de");
    // Sorted by code: DF, FC, 2026. The ellipsis comes from the English file although German is
    // current, so all loaded languages count. The byte order mark, U+FEFF, is beyond ASCII too and
    // must be gone by now.
    EXPECT_EQ(TGameTexts::CharactersBeyondAscii(), U"\u00DF\u00FC\u2026");
    // The shipped texts: the German letters are there.
    ASSERT_EQ(TGameTexts::Setup("de", ShippedPattern()), "de");
    const std::u32string shipped = TGameTexts::CharactersBeyondAscii();
    // Checks only that these letters are present, so the shipped texts may use further characters
    // without breaking the test. The cast makes a failure print the code as a number.
    for (char32_t c : std::u32string(U"\u00E4\u00F6\u00FC\u00DF"))
        EXPECT_NE(shipped.find(c), std::u32string::npos) << static_cast<uint32_t>(c);
}

// No Setup is needed: the key is in no language, so GetOr works on the text given with it.
// Placeholders count from 1, so %1 takes params[0]. The "%2%1" row demands a single pass over the
// text, as replacing one number after the other would expand the inserted value again. A percent
// sign without a number stays as it is.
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

// The code is what stands before the first "_", "." or "@", in lower case: "DE_de" gives "de" and
// "sr@latin" gives "sr". "C" and "POSIX" name no language and give an empty code, also with an
// encoding behind them as in "C.UTF-8".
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

// The setting comes first, then LC_ALL, LC_MESSAGES and LANG, then English. A setting is trimmed
// and lower-cased, so " DE " means "de". Note the "C" row: LC_ALL is set, so it decides and LANG's
// German is not consulted, although "C" itself yields no language.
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
        // One scope per row, built before Setup reads the environment and undone at the end of the
        // round. Null entries clear the variables, so the locale of the machine running the test
        // can't decide a row.
        LocaleScope locale(c.all, c.messages, c.lang);
        EXPECT_EQ(TGameTexts::Setup(c.setting, ShippedPattern()), c.chosen)
            << "setting \"" << c.setting << "\"";
        EXPECT_EQ(TLocalization::GetCurrentLanguageCode(), c.chosen);
        // The fallback stays English even when German is chosen; the lookup of keys missing in
        // German rests on this.
        EXPECT_EQ(TLocalization::GetFallbackLanguageCode(), "en");
    }
}
