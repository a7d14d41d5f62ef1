#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class TLocalizationLanguage;
class TLocalizedString;

// The table of loaded languages with a current and a fallback language, and the
// lookups on it. Only type functions; the state is process-wide.
class TLocalization {
public:
    // Placeholders "%1", "%2", ... are replaced by params[0], params[1], ... in
    // that order; a placeholder without its parameter stays as written.
    static std::string GetStringWithParams(const std::string& key, const std::string& group,
                                           const std::vector<std::string>& params);
    // The current language's text, else the fallback language's, else the key.
    static std::string GetString(const std::string& key, const std::string& group = "");
    // The key's text in every loaded language.
    static std::shared_ptr<TLocalizedString> GetLocalizedString(const std::string& key,
                                                                const std::string& group = "");
    // A random text among the keys and their numbered variants. The second
    // argument of the random lookups is not read.
    static std::string GetRandomString2(const std::vector<std::string>& keys, int unused = -1);
    // A random text among the variants key1, key2, ... (the key itself when it
    // has none).
    static std::string GetRandomString(const std::string& key, int unused = -1);
    static std::shared_ptr<TLocalizedString> GetRandomLocalizedString(const std::string& key,
                                                                      const std::string& unused = "");
    static std::string _GetRandomString(const TLocalizationLanguage* language, const std::string& key);
    static std::string _GetRandomString2(const TLocalizationLanguage* language,
                                         const std::vector<std::string>& keys);

    static std::shared_ptr<TLocalizationLanguage> GetLanguage(const std::string& languageCode);
    // Stores the language under its code, replacing one with the same code
    // (also as the current or fallback language). Returns 0 for null.
    static int AddLanguage(const std::shared_ptr<TLocalizationLanguage>& language);
    static int SetFallbackLanguage(const std::string& languageCode);
    static std::string GetFallbackLanguageCode();
    static int SetCurrentLanguage(const std::string& languageCode);
    static std::string GetCurrentLanguageCode();
    // Returns 1 when the file was read and its language added; otherwise the
    // languages stay as they were and 0 is returned.
    static int LoadLanguageFile(const std::string& url, const std::string& languageCode = "");
    // Loads every file matching the pattern, its code taken from its name.
    // Returns the number of files loaded.
    static int LoadLanguageFiles(const std::string& pattern);
    static std::string GetLanguageCodeFromFilename(const std::string& name);
    // "dir/prefix*suffix": the matching entries of dir, sorted by name.
    static std::vector<std::string> GetLanguageFiles(const std::string& pattern);
    // Writes GetTranslationState(languageCode) to standard output.
    static void PrintCurrentTranslationState(const std::string& languageCode);
    // Which keys of the base language "de" the given language has and lacks;
    // "" when either language is not loaded.
    static std::string GetTranslationState(const std::string& languageCode);
    // Forgets every language and the current and fallback choice. Lookups then
    // return the key; languages may be loaded afresh.
    static void Dispose();

    // The codes of the loaded languages, in order.
    static std::vector<std::string> GetLanguageCodes();
};
