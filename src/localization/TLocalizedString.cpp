/*
 * Stores one text per language code in an ordered map and resolves lookups through a chain of
 * codes. The current and fallback codes live in Codes() and are shared by every object, so
 * changing one also affects later Get and Set calls on existing objects. Append and deserialising
 * both store through Set and so follow its rule for empty codes. EscapePiece and SplitSerialized
 * are counterparts: a change to one needs the matching change in the other.
 */
#include "localization/TLocalizedString.h"

#include "localization/TLocalizationText.h"

namespace {

struct TLocalizedStringCodes {
    std::string current = "de";
    std::string fallback = "en";
};

// A function-local static is built on first use, so the defaults are in place even when another
// file's static initialiser asks for a code.
TLocalizedStringCodes& Codes() {
    static TLocalizedStringCodes codes;
    return codes;
}

// With every colon inside a piece escaped, an unescaped "::" can only be a separator: "a:b" is
// written as a\:b.
std::string EscapePiece(const std::string& piece) {
    std::string out;
    out.reserve(piece.size() + 4);
    for (const char c : piece) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == ':') {
            out += "\\:";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Splits at every "::" that is not part of an escape and undoes the escapes of
// each piece. A backslash escapes the character after it, so a text ending in
// a colon (written as backslash-colon right before the separator) stays whole.
std::vector<std::string> SplitSerialized(const std::string& text) {
    // Starting with one piece keeps back() valid; empty input thus yields a single empty piece,
    // which forms no pair.
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Escapes are tested before the separator. In de::a\:::en::b the escaped colon is consumed
        // first, the next two separate, and the pieces are "de", "a:", "en" and "b". A lone
        // backslash at the very end is kept as text.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == ':' || next == '\\') {
                pieces.back().push_back(next);
            } else {
                // Not an escape this format writes; keep it as it stands.
                pieces.back().push_back(c);
                pieces.back().push_back(next);
            }
            ++i;
        } else if (c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            pieces.emplace_back();
            ++i;
        } else {
            pieces.back().push_back(c);
        }
    }
    return pieces;
}

} // namespace

const TTypeInfo& TLocalizedString::TypeInfo() {
    static const TTypeInfo info("TLocalizedString", &TObject::TypeInfo());
    return info;
}

std::shared_ptr<TLocalizedString> TLocalizedString::Copy() const {
    auto copy = std::make_shared<TLocalizedString>();
    copy->values = values;
    return copy;
}

void TLocalizedString::SetCurrentLanguage(const std::string& languageCode) {
    Codes().current = languageCode;
}
std::string TLocalizedString::GetCurrentLanguage() {
    return Codes().current;
}
void TLocalizedString::SetFallbackLanguage(const std::string& languageCode) {
    Codes().fallback = languageCode;
}
std::string TLocalizedString::GetFallbackLanguage() {
    return Codes().fallback;
}

TLocalizedString& TLocalizedString::Set(const std::string& text, const std::string& languageCode) {
    values[languageCode.empty() ? Codes().fallback : languageCode] = text;
    return *this;
}

std::string TLocalizedString::Get(const std::string& languageCode, int useFallback) const {
    const std::string& code = languageCode.empty() ? Codes().current : languageCode;
    // A stored empty text counts as found and is returned without trying the fallback.
    if (const auto it = values.find(code); it != values.end()) {
        return it->second;
    }
    if (!useFallback) {
        return "";
    }
    const std::string& fallback = Codes().fallback;
    if (const auto it = values.find(fallback); it != values.end()) {
        return it->second;
    }
    // With fallback "en", a request for "fr" tries "fr", "en" and then "de". The test avoids
    // looking up the same code twice.
    if (fallback != BASE_LANGUAGE) {
        if (const auto it = values.find(BASE_LANGUAGE); it != values.end()) {
            return it->second;
        }
    }
    return "";
}

TLocalizedString& TLocalizedString::Replace(const std::string& find, const std::string& with) {
    for (auto& [code, text] : values) {
        TLocalizationText::ReplaceAll(text, find, with);
    }
    return *this;
}

TLocalizedString& TLocalizedString::ReplaceLocalized(const std::string& find, const TLocalizedString* with) {
    if (with == nullptr) {
        return *this;
    }
    // Read every replacement first: `with` may be this very object.
    std::map<std::string, std::string> replacements;
    for (const auto& [code, text] : values) {
        // Where `with` has no text for the code, nor for the fallback or base language, Get gives
        // "" and `find` is simply removed from that text.
        replacements[code] = with->Get(code, 1);
    }
    for (auto& [code, text] : values) {
        TLocalizationText::ReplaceAll(text, find, replacements[code]);
    }
    return *this;
}

// Takes the code literally: unlike in Get, an empty code does not stand for the current language.
int TLocalizedString::HasLanguageKey(const std::string& languageCode) const {
    return values.count(languageCode) ? 1 : 0;
}

// First in code order, not in order of setting: "de" comes before "en" whichever was set first.
// Empty when there are no texts.
std::string TLocalizedString::GetFirstLanguageKey() const {
    return values.empty() ? std::string() : values.begin()->first;
}

std::vector<std::string> TLocalizedString::GetLanguageKeys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) {
        keys.push_back(entry.first);
    }
    return keys;
}

std::string TLocalizedString::SerializeTLocalizedStringToString() const {
    std::string out;
    bool first = true;
    for (const auto& [code, text] : values) {
        if (!first) {
            out += "::";
        }
        first = false;
        out += EscapePiece(code);
        out += "::";
        out += EscapePiece(text);
    }
    return out;
}

// Adds to the texts already present, replacing those with the same code and keeping the others.
TLocalizedString& TLocalizedString::DeSerializeTLocalizedStringFromString(const std::string& text) {
    const std::vector<std::string> pieces = SplitSerialized(text);
    // A trailing code without its text defines nothing.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        Set(pieces[i + 1], pieces[i]);
    }
    return *this;
}

// On a shared code the other object's text wins.
TLocalizedString& TLocalizedString::Append(const TLocalizedString* other) {
    if (other == nullptr || other == this) {
        return *this;
    }
    for (const auto& [code, text] : other->values) {
        Set(text, code);
    }
    return *this;
}

// Nothing is escaped here, so this form is for reading and cannot be fed back to the deserialiser.
std::string TLocalizedString::ToString() const {
    std::string out;
    for (const auto& [code, text] : values) {
        out += code;
        out += ": ";
        out += text;
        out += "\n";
    }
    return out;
}
