/*
 * Forwards each call to the TLocalization lookup of the same kind, with the group left empty or
 * the unread extra argument filled in, so the choice of language and the handling of missing keys
 * happen there.
 */
#include "localization/LocalizationShortcuts.h"

#include "localization/TLocalization.h"
#include "localization/TLocalizedString.h"

std::string GetLocale(const std::string& key) {
    return TLocalization::GetString(key, "");
}

std::string GetRandomLocale(const std::string& key) {
    return TLocalization::GetRandomString(key, -1);
}

std::string GetRandomLocale2(const std::vector<std::string>& keys) {
    return TLocalization::GetRandomString2(keys, -1);
}

std::shared_ptr<TLocalizedString> GetLocalizedLocale(const std::string& key) {
    return TLocalization::GetLocalizedString(key, "");
}

std::shared_ptr<TLocalizedString> GetRandomLocalizedLocale(const std::string& key) {
    return TLocalization::GetRandomLocalizedString(key, "");
}
