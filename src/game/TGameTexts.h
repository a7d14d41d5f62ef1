#pragma once
// The game's own texts (captions, pages, hints, announcements) by key, in the
// chosen language. English is built in, so the game reads right even when no
// language file could be loaded; the files of res/lang/ replace it.
#include <string>
#include <vector>

class TGameTexts {
public:
    struct TEntry {
        const char* key;
        const char* english;
    };

    static constexpr const char* FILE_PATTERN = "res/lang/game_*.txt";
    static constexpr const char* ENGLISH = "en";

    // Every key the game looks up, with the English it shows.
    static const std::vector<TEntry>& Entries();
    // The built-in English of a key; the key itself for one not in Entries().
    static std::string English(const std::string& key);

    // The key's text in the current language, else in the fallback language,
    // else `english`. "%1", "%2", ... are replaced by params in that order; the
    // parameters themselves are not searched.
    static std::string GetOr(const std::string& key, const std::string& english,
                             const std::vector<std::string>& params = {});
    // GetOr with the built-in English of the key.
    static std::string Get(const std::string& key, const std::vector<std::string>& params = {});

    // "de_DE.UTF-8" -> "de"; "" for "", "C" and "POSIX".
    static std::string LanguageFromLocale(const std::string& locale);
    // The language the locale variables ask for (LC_ALL, then LC_MESSAGES,
    // then LANG; the first one set decides), "" when none does.
    static std::string LanguageFromEnvironment();

    // Every character beyond ASCII that a loaded language's texts or the
    // built-in English contain, each once, in code order.
    static std::u32string CharactersBeyondAscii();

    // Loads the language files of the pattern, makes English the fallback and
    // chooses the current language: `wanted` (from the settings; "" or "auto"
    // means automatic), else the locale's, else English, whichever is loaded
    // first. Returns the code chosen ("en" when nothing could be loaded).
    static std::string Setup(const std::string& wanted, const std::string& pattern = FILE_PATTERN);
};
