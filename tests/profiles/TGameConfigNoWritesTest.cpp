// Play that must leave the player's files alone: with writes disabled neither
// the settings nor the profile reach the disk, and what is stored stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "profiles/ProfileTestSupport.h"
#include "profiles/TGameConfig.h"
#include "profiles/TPlayerProfile.h"

namespace {

using storagetest::ReadBytes;

class GameConfigNoWrites : public profiletest::InScratchFolder {};

TEST_F(GameConfigNoWrites, NothingIsCreated) {
    TGameConfig config;
    config.writesDisabled = 1;
    config.GetPlayerProfile()->name = "Demo";
    config.screenWidth = 1280;
    EXPECT_EQ(config.SavePlayerProfile(), 0);
    config.SaveToFile("config/settings.xml");
    EXPECT_EQ(config.lastSaveOk, 0);
    EXPECT_TRUE(Entries().empty()) << "not even the config folder";
}

TEST_F(GameConfigNoWrites, StoredFilesStayByteForByte) {
    const std::string settings =
        "<?xml version=\"1.0\"?>\n<data>\n\t<currentProfile value=\"Anna\"/>\n</data>\n";
    const std::string profile = "<?xml version=\"1.0\"?>\n<data>\n\t<name value=\"Anna\"/>\n"
                                "\t<currentLevelNumber value=\"4\"/>\n</data>\n";
    Put("config/settings.xml", settings);
    Put("config/profiles/anna.xml", profile);

    TGameConfig config;
    config.LoadFromFile("config/settings.xml");
    ASSERT_EQ(config.GetPlayerName(), "Anna");
    config.writesDisabled = 1;
    // Played on: the profile in memory moves, the file does not.
    config.GetPlayerProfile()->currentLevelNumber = 9;
    EXPECT_EQ(config.SavePlayerProfile(), 0);
    config.SaveToFile("config/settings.xml");
    EXPECT_EQ(ReadBytes("config/settings.xml"), settings);
    EXPECT_EQ(ReadBytes("config/profiles/anna.xml"), profile);

    // Reset gives back a configuration that writes.
    config.Reset();
    EXPECT_EQ(config.writesDisabled, 0);
    config.GetPlayerProfile()->name = "Anna";
    EXPECT_EQ(config.SavePlayerProfile(), 1);
    // A new profile of the same name is another player: the stored one stays.
    EXPECT_EQ(ReadBytes("config/profiles/anna.xml"), profile);
    EXPECT_EQ(config.GetPlayerProfile()->sourcePath, "config/profiles/anna-2.xml");
    EXPECT_NE(ReadBytes("config/profiles/anna-2.xml").find("<name value=\"Anna\"/>"), std::string::npos);
}

} // namespace
