#pragma once

#include "app/ModuleInit.h"
#include "core/TLogger.h"
#include "localization/TLocalization.h"
#include "localization/TLocalizedString.h"
#include "platform/os/OsRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace l10ntest {

// The folder of the language files shipped with the tests.
inline std::string FixtureDir() {
    const char* source = std::getenv("BK_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/localization/fixtures/lang";
}

inline std::string Fixture(const std::string& name) {
    return FixtureDir() + "/" + name;
}

// Writes `bytes` exactly as given into a file of the test's scratch folder.
inline std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return name;
}

// Every test starts without languages and with the initial codes of the
// localized strings, whatever the test before it did.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeModules();
        // Log lines go to the log file only, so what the code itself prints
        // can be checked.
        TLogger::setPrintMode(0);
        Reset();
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        TLocalization::Dispose();
        TLocalizedString::SetCurrentLanguage("de");
        TLocalizedString::SetFallbackLanguage("en");
        os::SeedRandom(1234);
    }

    static void LoadGameLanguages() {
        ASSERT_EQ(TLocalization::LoadLanguageFile(Fixture("game_de.txt")), 1);
        ASSERT_EQ(TLocalization::LoadLanguageFile(Fixture("game_en.txt")), 1);
    }
};

} // namespace l10ntest
