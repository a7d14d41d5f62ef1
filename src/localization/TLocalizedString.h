#pragma once

#include "base/TObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// One text in several languages at once, keyed by language code. An empty
// language code stands for "not given" throughout: Set then uses the fallback
// code and Get the current one.
class TLocalizedString : public TObject {
public:
    static constexpr const char* BASE_LANGUAGE = "de";

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Language code → text, ordered by code.
    std::map<std::string, std::string> values;

    virtual std::shared_ptr<TLocalizedString> Copy() const;

    static void SetCurrentLanguage(const std::string& languageCode);
    static std::string GetCurrentLanguage();
    static void SetFallbackLanguage(const std::string& languageCode);
    static std::string GetFallbackLanguage();

    virtual TLocalizedString& Set(const std::string& text, const std::string& languageCode = "");
    // The text of the code (the current code when empty). When there is none:
    // "" unless `useFallback`; then the fallback code's text, then the base
    // language's text, else "".
    virtual std::string Get(const std::string& languageCode = "", int useFallback = 1) const;
    virtual TLocalizedString& Replace(const std::string& find, const std::string& with);
    // Replaces `find` in each language's text by `with`'s text of the same
    // language (with fallback). A null `with` changes nothing.
    virtual TLocalizedString& ReplaceLocalized(const std::string& find, const TLocalizedString* with);
    TLocalizedString& ReplaceLocalized(const std::string& find,
                                       const std::shared_ptr<TLocalizedString>& with) {
        return ReplaceLocalized(find, with.get());
    }
    virtual int HasLanguageKey(const std::string& languageCode) const;
    virtual std::string GetFirstLanguageKey() const;
    virtual std::vector<std::string> GetLanguageKeys() const;

    // code "::" text "::" code "::" text ..., with backslashes doubled and
    // colons escaped inside each piece.
    virtual std::string SerializeTLocalizedStringToString() const;
    // Sets every code/text pair found in `text` (the form written above).
    virtual TLocalizedString& DeSerializeTLocalizedStringFromString(const std::string& text);

    virtual TLocalizedString& Append(const TLocalizedString* other);
    TLocalizedString& Append(const std::shared_ptr<TLocalizedString>& other) { return Append(other.get()); }

    // One line per language in code order: code ": " text.
    std::string ToString() const override;

    bool operator==(const TLocalizedString& other) const { return values == other.values; }
};
