#pragma once

#include "base/TObject.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// One language: the texts read from a language file, stored under their
// lower-cased keys. Sections are kept as "section::key" prefixes.
class TLocalizationLanguage : public TObject {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Language files are small; anything far larger is not one of ours and is
    // refused rather than read into memory.
    static constexpr std::size_t MAX_FILE_SIZE = 16u * 1024u * 1024u;

    // Variants key1, key2, ... that HasSub looks at.
    static constexpr int MAX_SUB_VARIANTS = 11;

    std::map<std::string, std::string> map;
    std::string languageCode;

    // Reads the language file at `url`. An empty `languageCode` is taken from
    // the file name ("name_language.extension"). Returns null, after logging
    // why, when no code can be found or the file cannot be read.
    static std::shared_ptr<TLocalizationLanguage> Create(const std::string& url,
                                                         const std::string& languageCode);

    // Builds a language from the raw bytes of a language file.
    static std::shared_ptr<TLocalizationLanguage> CreateFromBytes(std::string_view bytes,
                                                                  const std::string& languageCode);

    // The text of `key` (inside `group` when it is not empty), or the
    // (group-prefixed) key itself when the language has no such entry.
    virtual std::string Get(const std::string& key, const std::string& group = "") const;
    virtual int Has(const std::string& key, const std::string& group = "") const;
    // 1 + the number of consecutive variants key1, key2, ... that exist.
    virtual int HasSub(const std::string& key, const std::string& group = "") const;

    // Adds the entries of the decoded text of a language file; entries already
    // present are replaced by later ones with the same key.
    void ReadText(std::string_view text);

    // The text stored under an already lower-cased key, or null.
    const std::string* Find(const std::string& lowerKey) const;

    // Whether the last ReadText saw section lines made unrecognisable by
    // carriage returns (a file saved with CR LF line ends).
    bool HadCarriageReturnSections() const { return crSectionLines > 0; }

private:
    static std::string _ComposeKey(const std::string& key, const std::string& group);
    void _ReadLine(std::string_view line, std::string& section);

    int crSectionLines = 0;
};
