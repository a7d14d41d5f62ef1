// The parts of TLocalization that look at the disk and at whole languages:
// finding language files and the listing of translated and missing keys.
#include "localization/TLocalization.h"

#include "core/TLogger.h"
#include "localization/TLocalizationLanguage.h"
#include "localization/TLocalizedString.h"

#include "platform/os/OsFiles.h"

#include <cstdio>

// Splits the pattern at its first star into folder, name prefix and suffix, then keeps the
// folder's entries that match both ends. For "lang/app_*.txt" these are "lang", "app_" and ".txt".
// A pattern without a star gives an empty list even if it names an existing file, and a second
// star is compared literally as part of the suffix.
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

    const std::string folder = directory.empty() ? std::string(".") : directory;
    if (os::FileType(folder) != os::FILETYPE_DIR) {
        TLogger::Log("TLocalization.GetLanguageFiles()", "No folder \"" + folder + "\" to look in.",
                     LOG_WRN | LOG_LOAD);
        return files;
    }
    for (const std::string& name : os::ListDir(folder)) {
        // The length test keeps prefix and suffix from sharing characters: "abc" fits both ends of
        // "ab*bc" but has only 3 of the 4 characters needed. It also keeps the subtraction in the
        // suffix comparison from wrapping below zero.
        if (name == "." || name == ".." || name.size() < prefix.size() + suffix.size()) {
            continue;
        }
        if (name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        // A pattern without a folder yields bare names, not "./name". A root folder already ends
        // in its separator and gets no second one.
        if (directory.empty()) {
            files.push_back(name);
        } else if (directory.back() == '/' || directory.back() == '\\') {
            files.push_back(directory + name);
        } else {
            files.push_back(directory + "/" + name);
        }
    }
    // The listing comes sorted by name, so which of two files with the same
    // code wins is predictable.
    return files;
}

// Walks the base language's keys, so a key that exists only in the other language does not show
// up. An empty result means that one of the two is not loaded, and the printing method relies on
// that.
std::string TLocalization::GetTranslationState(const std::string& languageCode) {
    const std::string baseCode = TLocalizedString::BASE_LANGUAGE;
    const auto base = GetLanguage(baseCode);
    const auto other = GetLanguage(languageCode);
    if (!base || !other) {
        TLogger::Log("TLocalization.PrintCurrentTranslationState()",
                     "Language \"" + (base ? languageCode : baseCode) +
                         "\" is not loaded; nothing to compare.",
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
            // Missing keys turn up in between the translated ones, so they are gathered aside and
            // appended under their own heading after the loop.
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
    // Written by length and not as a format string, so percent signs in a text come out unchanged.
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    std::fflush(stdout);
}
