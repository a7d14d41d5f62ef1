/*
 * Turns a language file into a table of lower-cased keys and answers lookups on it. Create settles
 * the language code, reads the bytes and passes them to CreateFromBytes, which decodes them for
 * ReadText; that hands each line to _ReadLine, with the section in force carried along in a string
 * ReadText owns. Get, Has and HasSub compose and lower-case their key before calling Find, so
 * lookups ignore case as far as LowerCase maps it.
 */
#include "localization/TLocalizationLanguage.h"

#include "core/TLogger.h"
#include "localization/TLocalization.h"
#include "localization/TLocalizationText.h"

#include "platform/os/OsFiles.h"

#include <cstdint>

namespace {

constexpr const char* CREATE_SOURCE = "TLocalizationLanguage.Create()";

// Reads a whole regular file. On failure `error` says why and false is returned.
bool ReadLanguageFile(const std::string& url, std::string& bytes, std::string& error) {
    std::string reason;
    const int result =
        os::ReadRegularFile(url, bytes, static_cast<std::int64_t>(TLocalizationLanguage::MAX_FILE_SIZE), &reason);
    if (result != os::READ_OK) {
        error = result == os::READ_MISSING ? "no such file" : reason;
        return false;
    }
    return true;
}

} // namespace

const TTypeInfo& TLocalizationLanguage::TypeInfo() {
    static const TTypeInfo info("TLocalizationLanguage", &TObject::TypeInfo());
    return info;
}

std::shared_ptr<TLocalizationLanguage> TLocalizationLanguage::Create(const std::string& url,
                                                                     const std::string& languageCode) {
    std::string code = languageCode;
    // The code is settled before the file is touched, so a file without one is refused unread.
    if (code.empty()) {
        code = TLocalization::GetLanguageCodeFromFilename(url);
    }
    if (code.empty()) {
        TLogger::Log(CREATE_SOURCE,
                     "No language was specified for loading the resource file and the language could not be "
                     "detected from the filename itself.\r\nPlease specify the language or use the format "
                     "\"name_language.extension\" for the resource files.",
                     LOG_ERR | LOG_LOAD);
        TLogger::Log(CREATE_SOURCE, "Language file \"" + url + "\" not loaded.", LOG_ERR | LOG_LOAD);
        return nullptr;
    }
    std::string bytes;
    std::string error;
    if (!ReadLanguageFile(url, bytes, error)) {
        TLogger::Log(CREATE_SOURCE, "Cannot read language file \"" + url + "\": " + error,
                     LOG_ERR | LOG_LOAD);
        return nullptr;
    }
    auto language = CreateFromBytes(bytes, code);
    // This needs the raw bytes, because decoding drops the mark. The language is still returned
    // after either warning.
    if (!TLocalizationText::HasByteOrderMark(bytes) && TLocalizationText::LooksLikeUtf8(bytes)) {
        TLogger::Log(CREATE_SOURCE,
                     "Language file \"" + url +
                         "\" has no byte-order mark, so every byte is read as one character, but it looks "
                         "like UTF-8. Save it as UTF-8 with a byte-order mark.",
                     LOG_WRN | LOG_LOAD);
    }
    if (language->HadCarriageReturnSections()) {
        TLogger::Log(CREATE_SOURCE,
                     "Language file \"" + url +
                         "\" has carriage returns at the ends of its section lines; those sections are "
                         "ignored. Save it with line feeds only.",
                     LOG_WRN | LOG_LOAD);
    }
    // The count is of table entries, not lines: a new key inside a section adds its prefixed form
    // and, unless already present, its plain one.
    TLogger::Log(CREATE_SOURCE,
                 "Loaded language \"" + code + "\" from \"" + url + "\" (" +
                     std::to_string(language->map.size()) + " entries)",
                 LOG_LOAD);
    return language;
}

std::shared_ptr<TLocalizationLanguage>
TLocalizationLanguage::CreateFromBytes(std::string_view bytes, const std::string& languageCode) {
    auto language = std::make_shared<TLocalizationLanguage>();
    language->languageCode = languageCode;
    // The decoded temporary lives until ReadText returns, and the table stores its own strings, so
    // no view outlasts it.
    language->ReadText(TLocalizationText::DecodeFileBytes(bytes));
    return language;
}

void TLocalizationLanguage::ReadText(std::string_view text) {
    // Reset for each text, while the table is not cleared: a second call adds to it.
    crSectionLines = 0;
    std::string section;
    std::size_t start = 0;
    // Text ending in a line feed yields one last empty line, which _ReadLine ignores.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        _ReadLine(text.substr(start, end - start), section);
        start = end + 1;
    }
}

void TLocalizationLanguage::_ReadLine(std::string_view line, std::string& section) {
    if (line.size() >= 2 && line[0] == '/' && line[1] == '/') {
        return;
    }
    if (!line.empty() && line.front() == '[') {
        // "[]" gives an empty section, so the keys after it are stored without a prefix again. A
        // lone "[" fails this test, so size - 2 cannot wrap round.
        if (line.back() == ']') {
            section.assign(TLocalizationText::Trim(line.substr(1, line.size() - 2)));
            return;
        }
        // Kept as written: such a line is no section, but it is worth a warning.
        if (line.size() >= 2 && line.back() == '\r' && line[line.size() - 2] == ']') {
            ++crSectionLines;
        }
    }
    // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return;
    }
    const std::string_view key = TLocalizationText::Trim(line.substr(0, eq));
    if (key.empty()) {
        return;
    }
    std::string value(TLocalizationText::Trim(line.substr(eq + 1)));
    // The order matters and is part of the file format: doubled backslashes
    // are reduced first, so "\\\\n" ends up as a line feed too.
    TLocalizationText::ReplaceAll(value, "\\\\", "\\");
    TLocalizationText::ReplaceAll(value, "\\n", "\n");
    TLocalizationText::ReplaceAll(value, "\\t", "\t");

    const std::string plainKey = TLocalizationText::LowerCase(key);
    if (section.empty()) {
        map[plainKey] = std::move(value);
        return;
    }
    // With x=1 in section A and then x=2 in section B, the table holds "a::x"=1, "b::x"=2 and
    // "x"=1: a prefixed key takes the latest value, while try_emplace lets the plain one keep the
    // first. The value is copied here because the next line moves it.
    map[TLocalizationText::LowerCase(section) + "::" + plainKey] = value;
    map.try_emplace(plainKey, std::move(value));
}

std::string TLocalizationLanguage::_ComposeKey(const std::string& key, const std::string& group) {
    return group.empty() ? key : group + "::" + key;
}

// The pointer leads into the table and is valid while that entry exists; adding other entries does
// not disturb it.
const std::string* TLocalizationLanguage::Find(const std::string& lowerKey) const {
    const auto it = map.find(lowerKey);
    return it == map.end() ? nullptr : &it->second;
}

std::string TLocalizationLanguage::Get(const std::string& key, const std::string& group) const {
    std::string full = _ComposeKey(key, group);
    if (const std::string* text = Find(TLocalizationText::LowerCase(full))) {
        return *text;
    }
    // The composed key keeps the caller's spelling: a missing "Yes" in group "Menu" gives
    // "Menu::Yes".
    return full;
}

int TLocalizationLanguage::Has(const std::string& key, const std::string& group) const {
    return Find(TLocalizationText::LowerCase(_ComposeKey(key, group))) != nullptr ? 1 : 0;
}

// Counting stops at the first gap: key1, key2 and key4 give 3. The bare key is not looked up, so 1
// means no variants, and the result is at most 12.
int TLocalizationLanguage::HasSub(const std::string& key, const std::string& group) const {
    const std::string base = TLocalizationText::LowerCase(_ComposeKey(key, group));
    int count = 0;
    while (count < MAX_SUB_VARIANTS && Find(base + std::to_string(count + 1)) != nullptr) {
        ++count;
    }
    return 1 + count;
}
