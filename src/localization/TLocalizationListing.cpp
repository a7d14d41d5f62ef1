// The parts of TLocalization that look at the disk and at whole languages:
// finding language files and the listing of translated and missing keys.
#include "localization/TLocalization.h"

#include "app/TLogger.h"
#include "localization/TLocalizationLanguage.h"
#include "localization/TLocalizedString.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

std::vector<std::string> TLocalization::GetLanguageFiles(const std::string& pattern) {
    std::vector<std::string> files;
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos) {
        return files;
    }
    const std::string head = pattern.substr(0, star);
    const std::string suffix = pattern.substr(star + 1);
    const std::size_t separator = head.find_last_of("/\\");
    std::string directory;
    std::string prefix = head;
    if (separator != std::string::npos) {
        directory = head.substr(0, separator);
        prefix = head.substr(separator + 1);
        // "/name*" means the root folder, not the working directory.
        if (directory.empty()) {
            directory = head.substr(0, 1);
        }
    }

    std::error_code error;
    std::filesystem::directory_iterator it(directory.empty() ? "." : directory, error);
    if (error) {
        TLogger::Log("TLocalization.GetLanguageFiles()",
                     "Cannot list folder \"" + (directory.empty() ? std::string(".") : directory) +
                         "\": " + error.message(),
                     LOG_WRN | LOG_LOAD);
        return files;
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            break;
        }
        const std::string name = it->path().filename().string();
        if (name == "." || name == ".." || name.size() < prefix.size() + suffix.size()) {
            continue;
        }
        if (name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        if (directory.empty()) {
            files.push_back(name);
        } else if (directory.back() == '/' || directory.back() == '\\') {
            files.push_back(directory + name);
        } else {
            files.push_back(directory + "/" + name);
        }
    }
    // Folder order is whatever the file system gives; a fixed order makes a
    // later file replacing an earlier one with the same code predictable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string TLocalization::GetTranslationState(const std::string& languageCode) {
    const std::string baseCode = TLocalizedString::BASE_LANGUAGE;
    const auto base = GetLanguage(baseCode);
    const auto other = GetLanguage(languageCode);
    if (!base || !other) {
        TLogger::Log("TLocalization.PrintCurrentTranslationState()",
                     "Language \"" + (base ? languageCode : baseCode) + "\" is not loaded; nothing to compare.",
                     LOG_WRN);
        return "";
    }
    const std::string zeroWidthSpace = "\xE2\x80\x8B";
    std::string out = "=== LANGUAGE FILES =============\nAVAILABLE:\n----------\n";
    std::string missing;
    for (const auto& [key, text] : base->map) {
        const std::string baseLine = baseCode + " |" + key + " = " + text + "\n";
        if (const std::string* translated = other->Find(key)) {
            out += baseLine;
            out += languageCode + " |" + key + " = " + *translated + "\n";
            out += zeroWidthSpace + "\n";
        } else {
            missing += baseLine;
            missing += languageCode + " |" + key + " = \n";
            missing += zeroWidthSpace + "\n";
        }
    }
    out += "\t\nMISSING:\n--------\n";
    out += missing;
    out += "================================\n";
    return out;
}

void TLocalization::PrintCurrentTranslationState(const std::string& languageCode) {
    const std::string listing = GetTranslationState(languageCode);
    if (listing.empty()) {
        return;
    }
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    std::fflush(stdout);
}
