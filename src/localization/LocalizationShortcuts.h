#pragma once

#include <memory>
#include <string>
#include <vector>

class TLocalizedString;

// Short forms of the most used lookups, for code that shows texts.

// TLocalization::GetString(key, "")
std::string GetLocale(const std::string& key);
// TLocalization::GetRandomString(key, -1)
std::string GetRandomLocale(const std::string& key);
// TLocalization::GetRandomString2(keys, -1)
std::string GetRandomLocale2(const std::vector<std::string>& keys);
// TLocalization::GetLocalizedString(key, "")
std::shared_ptr<TLocalizedString> GetLocalizedLocale(const std::string& key);
// TLocalization::GetRandomLocalizedString(key, "")
std::shared_ptr<TLocalizedString> GetRandomLocalizedLocale(const std::string& key);
