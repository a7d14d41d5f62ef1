/*
 * Finds display texts by key and fills in their parameters, with a built-in English table as the
 * last resort. Setup loads the language files and chooses the current and the fallback language,
 * which TLocalization holds; lookups made before it cannot see those files. Get fetches the
 * table's English and passes it to GetOr, which prefers the current language, then the fallback
 * language, then that English. CharactersBeyondAscii reads both the table and the loaded
 * languages, so it has to run after Setup to cover the translations.
 */
#include "game/TGameTexts.h"

#include <cstdlib>
#include <set>
#include <unordered_map>

#include "core/TLogger.h"
#include "localization/TLocalization.h"
#include "localization/TLocalizationLanguage.h"
#include "localization/TLocalizationText.h"
#include "resources/TStyledTextCursor.h"

namespace {

const char* const SOURCE = "TGameTexts.Setup()";

// Markers %1 to %9 are replaced by GetOr, in any order a translation likes, while the |color=...|
// parts pass through it untouched. A key used in the game but absent both here and from the
// languages consulted shows up on screen as the key itself.
const std::vector<TGameTexts::TEntry> ENTRIES = {
    // Start screen.
    {"start.button.start", "Start Game"},
    {"start.button.new_game", "Start New Game"},
    {"start.button.continue_game", "Continue Game"},
    {"start.button.new_profile", "New Player Profile"},
    {"start.button.small_window", "Small Window"},
    {"start.button.full_window", "Full Window"},
    {"start.button.exit", "Exit"},
    {"start.welcome_back", "Welcome back |color=190,150,0|%1|/color|."},
    {"start.last_level", "Last Level: %1"},
    {"start.credit", "Brimkettle - sweets for the little visitors at the door"},
    // Game over.
    {"gameover.hint", "Hit ESCAPE to return to main menu"},
    {"gameover.score", "Score: %1"},
    {"gameover.level", "Level reached: %1"},
    {"gameover.try_again", "Try again"},
    // Play held while the window is not the player's.
    {"pause.title", "Paused"},
    // The player's own pause (P or the Pause key).
    {"pause.hint", "Press P to play on"},
    // The volume panel of the start screen.
    {"volume.music", "Music"},
    {"volume.effects", "Effects"},
    // The paper of the introductions.
    {"paper.click_to_continue", "Click to continue"},
    {"paper.welcome_title", "Welcome %1"},
    {"paper.patience_hint",
     "Do not keep them waiting: when a child's bar fills up, it grows impatient, and that costs you seconds "
     "of your time."},
    {"paper.welcome_text",
     "You are here to help |color=100,0,0|old Granny|/color| to give sweets to all children knocking on "
     "their door. Please be aware that children have specific wishes of what sweets should fill their bag."},
    {"sweet.1.name", "Blue Boodle"},
    {"sweet.1.text", "This crazy blue lollipop is so tasty that all children just want to have one."},
    {"sweet.2.name", "Red Raspberry"},
    {"sweet.2.text", "No raspberries were harmed making this lollipop."},
    {"sweet.3.name", "Honey Hunger"},
    {"sweet.3.text",
     "A thousand bee lives went into producing the honey put into this candy. Soooo delicious."},
    {"sweet.4.name", "Green Forest Hazelnut"},
    {"sweet.4.text", "Squirrels worked hard to crack a big pile of nuts. Crunchy."},
    {"sweet.5.name", "Pink Pomelo"},
    {"sweet.5.text", "Bitter sweet candy. May contain pieces of pomelo peel."},
    {"sweet.6.name", "Blue Nougat Bam"},
    {"sweet.6.text", "Only genuine with 3 whips of nougat."},
    {"sweet.7.name", "Purple Princess"},
    {"sweet.7.text",
     "Even boys enjoy this wonderful sweet. Ingredients are kept a secret for over 100 years now."},
    {"sweet.8.name", "Banana Bugaboo"},
    {"sweet.8.text", "The only chocolate bar with fried banana pieces. No way not to like it."},
    {"sweet.unknown.name", "NEW ITEM"},
    {"sweet.unknown.text", "But I do not have any details about it yet."},
    // The level announcement; level names are looked up as "level::" + name.
    {"level.announce", "Level %1"},
    {"level.announce_name", "\"%1\""},
    // The banner of a won level.
    {"level.done", "Level %1 done!"},
    {"level.done_details", "Points: %1    Time left: %2s"},
    {"level::blue boodle boogey", "Blue Boodle Boogey"},
    {"level::restless raspberry", "Restless Raspberry"},
    {"level::dear honey bee", "Dear Honey Bee"},
    {"level::hazardous hazelnut", "Hazardous Hazelnut"},
    {"level::pranking pomelos", "Pranking Pomelos"},
    {"level::nagging nougat", "Nagging Nougat"},
    {"level::the princess is in another castle", "The Princess Is In Another Castle"},
    {"level::fry in hell, banana!", "Fry in Hell, BANANA!"},
    {"level::the princess and the banana!", "The Princess And The Banana!"},
    {"level::honey hunters!", "Honey Hunters!"},
    {"level::faster old man!", "Faster Old Man!"},
    {"level::sugar shock!", "Sugar Shock!"},
    {"level::random level", "Random Level"},
};

// Gives the language only when it has the key, so that GetOr can move on to the next choice. The
// pointer is borrowed from TLocalization: use it at once and do not keep it across Setup, which
// disposes of the languages.
const TLocalizationLanguage* Holding(const std::string& code, const std::string& key) {
    if (code.empty())
        return nullptr;
    auto language = TLocalization::GetLanguage(code);
    return language && language->Has(key, "") ? language.get() : nullptr;
}

} // namespace

const std::vector<TGameTexts::TEntry>& TGameTexts::Entries() {
    return ENTRIES;
}

std::string TGameTexts::English(const std::string& key) {
    // Built once, on the first call. Should a key stand twice in the table, emplace keeps the
    // first entry.
    static const std::unordered_map<std::string, const char*> byKey = [] {
        std::unordered_map<std::string, const char*> map;
        for (const TEntry& entry : ENTRIES)
            map.emplace(entry.key, entry.english);
        return map;
    }();
    const auto found = byKey.find(key);
    // An unknown key comes back unchanged, so a missing text is visible instead of blank.
    return found == byKey.end() ? key : std::string(found->second);
}

std::string TGameTexts::GetOr(const std::string& key, const std::string& english,
                              const std::vector<std::string>& params) {
    const TLocalizationLanguage* language = Holding(TLocalization::GetCurrentLanguageCode(), key);
    if (!language)
        language = Holding(TLocalization::GetFallbackLanguageCode(), key);
    // The passed English is used only when neither language has the key; it goes through the same
    // replacement as a translation.
    std::string text = language ? language->Get(key, "") : english;
    // Replaced in one pass from the left, so a parameter holding "%2" (a
    // player's name, say) is put in as written and never replaced itself.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // One digit is read, so "%12" means parameter 1 followed by a "2". With {"50", "8"},
        // "Points: %1    Time left: %2s" becomes "Points: 50    Time left: 8s".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t index = static_cast<size_t>(text[i + 1] - '1');
            // A marker without a matching parameter falls through and is copied as written.
            if (index < params.size()) {
                out += params[index];
                // Steps onto the digit; the loop's own increment then passes it.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string TGameTexts::Get(const std::string& key, const std::vector<std::string>& params) {
    return GetOr(key, English(key), params);
}

std::string TGameTexts::LanguageFromLocale(const std::string& locale) {
    // Cuts at the first of "_", "." or "@": "de_DE.UTF-8" gives "de" and "C.UTF-8" gives "c".
    // Without any of them the whole string is taken.
    const std::string code = TLocalizationText::LowerCase(locale.substr(0, locale.find_first_of("_.@")));
    // The C and POSIX locales name no language, so the empty result lets Setup go on to its next
    // candidate.
    if (code == "c" || code == "posix")
        return "";
    return code;
}

std::string TGameTexts::LanguageFromEnvironment() {
    // The first variable that is set and not empty decides, even if it yields no language: with
    // LC_ALL=C, LANG is not looked at.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return LanguageFromLocale(value);
    }
    return "";
}

// The set removes duplicates and puts the result in ascending order of code point.
std::u32string TGameTexts::CharactersBeyondAscii() {
    std::set<char32_t> found;
    auto add = [&found](const std::string& text) {
        // The loop has no increment of its own; DecodeUtf8 moves pos past the character it reads.
        for (size_t pos = 0; pos < text.size();) {
            const uint32_t c = TStyledTextCursor::DecodeUtf8(text, pos);
            if (c >= 128)
                found.insert(static_cast<char32_t>(c));
        }
    };
    for (const TEntry& entry : Entries())
        add(entry.english);
    for (const std::string& code : TLocalization::GetLanguageCodes()) {
        if (const auto language = TLocalization::GetLanguage(code))
            for (const auto& [key, text] : language->map)
                add(text);
    }
    return {found.begin(), found.end()};
}

// Returns the code of the language chosen. The candidates are tried in order: the setting, unless
// it is empty or "auto", then the environment's language, then English.
std::string TGameTexts::Setup(const std::string& wanted, const std::string& pattern) {
    // Clears what an earlier call loaded, so the languages do not mix when Setup runs again.
    TLocalization::Dispose();
    if (TLocalization::LoadLanguageFiles(pattern) == 0)
        TLogger::Log(SOURCE, "No language files found (" + pattern + "): the texts stay English.",
                     LOG_WRN | LOG_LOAD);
    if (!TLocalization::SetFallbackLanguage(ENGLISH))
        TLogger::Log(SOURCE, "No English language file: missing texts show the built-in English.",
                     LOG_WRN | LOG_LOAD);

    // Trimmed and lowercased, so " DE " asks for "de" and "Auto" counts as "auto".
    const std::string setting = TLocalizationText::LowerCase(TLocalizationText::Trim(wanted));
    std::vector<std::string> candidates;
    if (!setting.empty() && setting != "auto")
        candidates.push_back(setting);
    candidates.push_back(LanguageFromEnvironment());
    candidates.push_back(ENGLISH);
    for (const std::string& code : candidates) {
        if (code.empty())
            continue;
        if (TLocalization::SetCurrentLanguage(code)) {
            TLogger::Log(SOURCE, "Language: " + code, LOG_INFO | LOG_LOAD);
            return code;
        }
        // Only a language the player asked for is worth a warning; one from the environment that
        // cannot be set is passed over silently.
        if (code == setting)
            TLogger::Log(SOURCE, "Language \"" + code + "\" of the settings is not available.",
                         LOG_WRN | LOG_LOAD);
    }
    // Reached when not even English could be set; the built-in table still supplies the texts.
    return ENGLISH;
}
