// Feeds arbitrary bytes to the language-file reader and runs the lookups that
// read its result: decoding, sections, escapes, variants, placeholders and the
// serialized form of a text held in several languages.
#include "localization/TLocalization.h"
#include "localization/TLocalizationLanguage.h"
#include "localization/TLocalizedString.h"
#include "platform/os/OsRandom.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto language = TLocalizationLanguage::CreateFromBytes(bytes, "de");

    TLocalization::Dispose();
    os::SeedRandom(static_cast<std::uint32_t>(size));
    TLocalization::AddLanguage(language);
    TLocalization::AddLanguage(TLocalizationLanguage::CreateFromBytes(bytes.substr(size / 2), "en"));
    TLocalization::SetCurrentLanguage("de");
    TLocalization::SetFallbackLanguage("en");

    // Look up a few of the keys the input defined, in every way a caller can.
    int looked = 0;
    for (const auto& [key, text] : language->map) {
        if (++looked > 8) {
            break;
        }
        const std::size_t sep = key.find("::");
        const std::string group = sep == std::string::npos ? "" : key.substr(0, sep);
        const std::string name = sep == std::string::npos ? key : key.substr(sep + 2);
        (void)TLocalization::GetString(name, group);
        (void)TLocalization::GetStringWithParams(name, group, {text, "%1", "%2%10"});
        (void)TLocalization::GetRandomString(name);
        (void)TLocalization::GetRandomString2({name, text});
        (void)language->HasSub(name, group);
        auto localized = TLocalization::GetLocalizedString(name, group);
        localized->Append(TLocalization::GetRandomLocalizedString(name));
        localized->ReplaceLocalized(text.substr(0, 2), localized);

        // The serialized form must read back to the same texts.
        TLocalizedString back;
        back.DeSerializeTLocalizedStringFromString(localized->SerializeTLocalizedStringToString());
        if (!(back == *localized)) {
            __builtin_trap();
        }
    }
    (void)TLocalization::GetTranslationState("en");

    // The input as a serialized text of its own.
    TLocalizedString parsed;
    parsed.DeSerializeTLocalizedStringFromString(std::string(bytes));
    (void)parsed.ToString();
    TLocalization::Dispose();
    return 0;
}
