/*
 * Keeps the loaded languages in one shared state and answers text lookups by key from the current
 * language, going to the fallback language when the current one does not know the key. Languages
 * are added first, directly or from files, and can only then be chosen as current or fallback by
 * their code. Plain lookups return one text, the random ones choose among numbered variants of a
 * key, and the localized ones gather the texts of all loaded languages into one object. Choosing a
 * language also passes its code to TLocalizedString, so both sides follow the same choice.
 */
#include "localization/TLocalization.h"

#include "core/TLogger.h"
#include "localization/TLocalizationLanguage.h"
#include "localization/TLocalizationText.h"
#include "localization/TLocalizedString.h"
#include "platform/os/OsRandom.h"

#include <algorithm>

namespace {

// The map is keyed by language code. The current and fallback entries are further shares of
// languages in that map, and both stay null until a choice succeeds.
struct TLocalizationState {
    std::map<std::string, std::shared_ptr<TLocalizationLanguage>> languages;
    std::shared_ptr<TLocalizationLanguage> current;
    std::shared_ptr<TLocalizationLanguage> fallback;
};

TLocalizationState& State() {
    // Built on the first call, so code running during static initialisation can already use it.
    static TLocalizationState state;
    return state;
}

// 1 to n inclusive, from the program's one random source.
int RandomFrom1To(int n) {
    return os::Rand(1, n);
}

// A language counts as knowing a key for the random lookups when it has the
// key itself or its first numbered variant: a key given only as variants is
// the common way to write alternatives.
bool HasRandomKey(const TLocalizationLanguage& language, const std::string& key) {
    return language.Has(key) || language.Has(key + "1");
}

// The language a lookup uses when a fallback exists that differs from the
// current one and the current language does not know the key; otherwise the
// current language (possibly null, when none is set).
template <typename Knows> const TLocalizationLanguage* ChooseLanguage(Knows knows) {
    // The predicate is asked only of the current language. The fallback is returned even when it
    // lacks the key as well, and the caller's own missing-key handling then applies. The raw
    // pointer stays valid only while the state still holds that language.
    const auto& s = State();
    if (s.fallback && s.fallback != s.current) {
        if (s.current && knows(*s.current)) {
            return s.current.get();
        }
        return s.fallback.get();
    }
    return s.current.get();
}

} // namespace

std::string TLocalization::GetString(const std::string& key, const std::string& group) {
    const auto& s = State();
    if (s.fallback && s.fallback != s.current) {
        if (s.current && s.current->Has(key, group)) {
            return TLocalizationText::WithCarriageReturns(s.current->Get(key, group));
        }
        return TLocalizationText::WithCarriageReturns(s.fallback->Get(key, group));
    }
    if (s.current) {
        return TLocalizationText::WithCarriageReturns(s.current->Get(key, group));
    }
    // Without a current or a differing fallback language the key itself serves as the text.
    return TLocalizationText::WithCarriageReturns(key);
}

std::string TLocalization::GetStringWithParams(const std::string& key, const std::string& group,
                                               const std::vector<std::string>& params) {
    // Placeholders are replaced in turn, "%1" first, so "%1" also takes the
    // start of a "%10". Only the text itself is searched, never a parameter
    // already put in: a parameter holding "%2" stays as it is.
    struct TPiece {
        std::string text;
        bool fromText;
    };
    // Starts as one searchable piece. With "%1 has %2" and the parameters "A" and "3", the first
    // round gives "", "A", " has %2" and the second "", "A", " has ", "3", "", which join to "A
    // has 3".
    std::vector<TPiece> pieces{{GetString(key, group), true}};
    for (std::size_t i = 0; i < params.size(); ++i) {
        // Placeholders count from 1 while the vector counts from 0.
        const std::string placeholder = std::string("%").append(std::to_string(i + 1));
        std::vector<TPiece> next;
        next.reserve(pieces.size());
        for (TPiece& piece : pieces) {
            if (!piece.fromText || piece.text.find(placeholder) == std::string::npos) {
                // Moving is fine here because the old list is discarded by the swap after this
                // round.
                next.push_back(std::move(piece));
                continue;
            }
            std::size_t last = 0;
            for (std::size_t pos = piece.text.find(placeholder); pos != std::string::npos;
                 pos = piece.text.find(placeholder, last)) {
                next.push_back({piece.text.substr(last, pos - last), true});
                next.push_back({params[i], false});
                // Continues behind the placeholder, so repeated uses of the same one are all
                // replaced.
                last = pos + placeholder.size();
            }
            next.push_back({piece.text.substr(last), true});
        }
        pieces.swap(next);
    }
    std::string text;
    for (const TPiece& piece : pieces) {
        text += piece.text;
    }
    return text;
}

std::string TLocalization::_GetRandomString(const TLocalizationLanguage* language, const std::string& key) {
    if (language == nullptr) {
        return key;
    }
    // Every counted variant is a distinct entry, so the map's size bounds the scan.
    int n = 0;
    const std::size_t limit = language->map.size();
    while (static_cast<std::size_t>(n) < limit) {
        const std::string variant = key + std::to_string(n + 1);
        // A text equal to its own key ends the count, so the numbering must run from 1 without
        // gaps: with "hi1", "hi2" and "hi4" only the first two can be drawn.
        if (language->Get(variant) == variant) {
            break;
        }
        ++n;
    }
    // Once a variant "1" exists, the text under the bare key is no longer among the choices.
    const std::string chosen = n == 0 ? key : key + std::to_string(RandomFrom1To(n));
    return TLocalizationText::WithCarriageReturns(language->Get(chosen));
}

std::string TLocalization::_GetRandomString2(const TLocalizationLanguage* language,
                                             const std::vector<std::string>& keys) {
    const std::string first = keys.empty() ? std::string() : keys.front();
    if (language == nullptr) {
        return TLocalizationText::WithCarriageReturns(first);
    }
    // All keys share one pool, and unlike in _GetRandomString the bare key competes with its
    // variants. Entries "a", "a1", "a2" and "b" for the keys "a" and "b" make four candidates, so
    // "a" supplies three of four. A key listed twice enters twice.
    std::vector<std::string> candidates;
    for (const std::string& key : keys) {
        if (language->Has(key)) {
            candidates.push_back(key);
        }
        for (std::size_t i = 1; i <= language->map.size(); ++i) {
            std::string variant = key + std::to_string(i);
            if (!language->Has(variant)) {
                break;
            }
            candidates.push_back(std::move(variant));
        }
    }
    if (candidates.empty()) {
        return TLocalizationText::WithCarriageReturns(first);
    }
    // The draw from 1 to the count is shifted to an index from 0. A single candidate takes no
    // random number.
    const std::size_t index =
        candidates.size() == 1 ? 0 : static_cast<std::size_t>(RandomFrom1To(int(candidates.size())) - 1);
    return TLocalizationText::WithCarriageReturns(language->Get(candidates[index]));
}

std::string TLocalization::GetRandomString(const std::string& key, int) {
    const TLocalizationLanguage* language =
        ChooseLanguage([&](const TLocalizationLanguage& l) { return HasRandomKey(l, key); });
    return _GetRandomString(language, key);
}

std::string TLocalization::GetRandomString2(const std::vector<std::string>& keys, int) {
    const TLocalizationLanguage* language = ChooseLanguage([&](const TLocalizationLanguage& l) {
        return std::any_of(keys.begin(), keys.end(),
                           [&](const std::string& k) { return HasRandomKey(l, k); });
    });
    return _GetRandomString2(language, keys);
}

std::shared_ptr<TLocalizedString> TLocalization::GetLocalizedString(const std::string& key,
                                                                    const std::string& group) {
    auto result = std::make_shared<TLocalizedString>();
    for (const auto& [code, language] : State().languages) {
        result->Set(TLocalizationText::WithCarriageReturns(language->Get(key, group)), code);
    }
    return result;
}

std::shared_ptr<TLocalizedString> TLocalization::GetRandomLocalizedString(const std::string& key,
                                                                          const std::string&) {
    auto result = std::make_shared<TLocalizedString>();
    for (const auto& [code, language] : State().languages) {
        // Each language draws for itself, so the variant numbers can differ between languages.
        std::string text = _GetRandomString(language.get(), key);
        // A result equal to the key counts as no text, and that language is left out of the
        // result.
        if (text != key) {
            result->Set(text, code);
        }
    }
    return result;
}

std::shared_ptr<TLocalizationLanguage> TLocalization::GetLanguage(const std::string& languageCode) {
    const auto& languages = State().languages;
    const auto it = languages.find(languageCode);
    return it == languages.end() ? nullptr : it->second;
}

int TLocalization::AddLanguage(const std::shared_ptr<TLocalizationLanguage>& language) {
    if (!language) {
        TLogger::Log("TLocalization.AddLanguage()", "No language to add.", LOG_WRN | LOG_LOAD);
        return 0;
    }
    auto& s = State();
    auto& slot = s.languages[language->languageCode];
    // A reloaded language takes over as current or fallback language too;
    // otherwise the choice would keep serving the texts of the old file.
    if (slot && s.current == slot) {
        // The test for a filled slot matters: a new code yields a null slot, which would equal an
        // unset current language and make the first language added the current one.
        s.current = language;
    }
    if (slot && s.fallback == slot) {
        s.fallback = language;
    }
    // Replaced last, because the comparisons above need the old pointer.
    slot = language;
    return 1;
}

int TLocalization::SetFallbackLanguage(const std::string& languageCode) {
    auto language = GetLanguage(languageCode);
    // An unknown code leaves the previous fallback in place, here and in TLocalizedString.
    if (!language) {
        return 0;
    }
    State().fallback = std::move(language);
    TLocalizedString::SetFallbackLanguage(languageCode);
    return 1;
}

std::string TLocalization::GetFallbackLanguageCode() {
    const auto& fallback = State().fallback;
    return fallback ? fallback->languageCode : std::string();
}

int TLocalization::SetCurrentLanguage(const std::string& languageCode) {
    auto language = GetLanguage(languageCode);
    if (!language) {
        return 0;
    }
    State().current = std::move(language);
    TLocalizedString::SetCurrentLanguage(languageCode);
    return 1;
}

std::string TLocalization::GetCurrentLanguageCode() {
    const auto& current = State().current;
    return current ? current->languageCode : std::string();
}

int TLocalization::LoadLanguageFile(const std::string& url, const std::string& languageCode) {
    auto language = TLocalizationLanguage::Create(url, languageCode);
    // Create has already said why a file could not be used.
    return language ? AddLanguage(language) : 0;
}

int TLocalization::LoadLanguageFiles(const std::string& pattern) {
    int loaded = 0;
    for (const std::string& file : GetLanguageFiles(pattern)) {
        // A file that fails adds 0 and does not stop the rest, so the result is the number of
        // languages loaded.
        loaded += LoadLanguageFile(file, "");
    }
    return loaded;
}

std::string TLocalization::GetLanguageCodeFromFilename(const std::string& name) {
    // Only the file's own name counts: an underscore in a folder name says
    // nothing about the language.
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos || underscore < start) {
        return "";
    }
    // The code runs from the last underscore to the first dot after it, or to the end without a
    // dot. In "lang/texts_de.txt" the underscore is at 10 and the dot at 13, which leaves the two
    // characters "de".
    const std::size_t dot = name.find('.', underscore + 1);
    return name.substr(underscore + 1, dot == std::string::npos ? std::string::npos : dot - underscore - 1);
}

void TLocalization::Dispose() {
    auto& s = State();
    s.languages.clear();
    // These hold their own shares, so clearing the map alone would keep both languages alive and
    // in use.
    s.current.reset();
    s.fallback.reset();
}

std::vector<std::string> TLocalization::GetLanguageCodes() {
    std::vector<std::string> codes;
    // The map is ordered, so the codes come out sorted.
    for (const auto& entry : State().languages) {
        codes.push_back(entry.first);
    }
    return codes;
}
