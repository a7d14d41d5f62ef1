// The settings file and the active profile: the round trip across runs, the
// exact bytes written, damaged files and folders that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "profiles/ProfileTestSupport.h"
#include "profiles/TGameConfig.h"
#include "profiles/TPlayerProfile.h"

namespace {

using profiletest::InScratchFolder;
using storagetest::ReadBytes;
using storagetest::WithoutStamp;

// Drives TGameConfig through real files in a scratch folder that serves as the working directory,
// so the relative config paths land there. Loading settings also brings in the profile they name,
// or a fresh one, whereas saving settings stores just the profile's name; the profile itself goes
// to disk through SavePlayerProfile. Expected files are built by SettingsBytes and compared after
// the stamp is replaced. Loading prints to standard output, so most tests capture it, either to
// check a line or to keep it out of the test log.
class GameConfig : public InScratchFolder {};

// A new player's name is drawn at random, so tests check that it belongs to the list instead of
// expecting a particular one.
bool IsDefaultName(const std::string& name) {
    const auto& names = TPlayerProfile::DefaultNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Log lines reach standard output too; the program's own lines stand alone.
bool HasLine(const std::string& out, const std::string& line) {
    // The newline put in front lets the first line of the output match like any other. The line
    // has to match in full and end in a newline.
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

// Elements stand in key order, which is why height comes before width in the parameters as well.
// profileLine is a complete element with its tab and newline, or empty when there is no profile.
std::string SettingsBytes(const std::string& profileLine, const char* fullscreen, const char* renderer,
                          const char* height, const char* width, const char* muted = "0") {
    return "<?xml version=\"1.0\"?>\n<data saved=\"SAVED\">\n\n" + profileLine + "\t<fullscreen value=\"" +
           fullscreen + "\"/>\n\t<muted value=\"" + muted + "\"/>\n\t<renderer value=\"" + renderer +
           "\"/>\n\t<screen_height value=\"" + height + "\"/>\n\t<screen_width value=\"" + width +
           "\"/>\n</data>\n";
}

TEST(GameConfigInstance, OnePerProcessStartingEmpty) {
    TGameConfig& a = TGameConfig::GetInstance();
    EXPECT_EQ(&a, &TGameConfig::GetInstance());
    // The instance is shared by the whole process, so an earlier test could have left values in
    // it.
    a.Reset();
    EXPECT_FALSE(a.playerProfile);
    // Asking for the name does not create a profile; GetPlayerProfile below does, and keeps it.
    EXPECT_EQ(a.GetPlayerName(), "unknown");
    const TPlayerProfilePtr p = a.GetPlayerProfile();
    ASSERT_TRUE(p);
    EXPECT_EQ(a.GetPlayerProfile(), p) << "the created profile is kept";
    EXPECT_TRUE(IsDefaultName(a.GetPlayerName())) << a.GetPlayerName();
    EXPECT_EQ(p->introducedSweets.size(), 9u);
    // Leaves no profile behind for later tests that use the shared instance.
    a.Reset();
}

// Width and height fall back separately, and just when zero or negative: -5 by 700 opens as 960 by
// 700. There is no lower limit beyond that, so 1 by 1 is kept.
TEST(GameConfigWindow, StoredSizeOrFallback) {
    const struct {
        int w, h, openW, openH;
    } cases[] = {
        {0, 0, 960, 540}, {-5, 700, 960, 700}, {1920, 0, 1920, 540}, {1, 1, 1, 1}, {1280, 720, 1280, 720}};
    for (const auto& c : cases) {
        TGameConfig config;
        config.screenWidth = c.w;
        config.screenHeight = c.h;
        EXPECT_EQ(config.GetWindowWidth(), c.openW) << c.w << "x" << c.h;
        EXPECT_EQ(config.GetWindowHeight(), c.openH) << c.w << "x" << c.h;
    }
}

TEST_F(GameConfig, NoSettingsFileThenSave) {
    TGameConfig config;
    testing::internal::CaptureStdout();
    config.LoadFromFile("config/settings.xml");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(config.playerProfile);
    // The name is random, so it is remembered here to build the expected output and file.
    const std::string name = config.playerProfile->name;
    EXPECT_TRUE(IsDefaultName(name)) << name;
    EXPECT_TRUE(HasLine(out, "loaded profile: " + name)) << out;
    // Without a file the stored size stays 0. The 960 by 540 fallback comes from the window
    // getters and is not written into the fields, so the save below stores zeros.
    EXPECT_EQ(config.screenWidth, 0);
    EXPECT_EQ(config.screenHeight, 0);
    EXPECT_EQ(config.renderer, 0);
    EXPECT_EQ(config.fullscreen, 0);
    EXPECT_EQ(config.muted, 0);

    config.SaveToFile("config/settings.xml");
    EXPECT_EQ(config.lastSaveOk, 1);
    bool stamped = false;
    EXPECT_EQ(WithoutStamp(ReadBytes("config/settings.xml"), &stamped),
              SettingsBytes("\t<currentProfile value=\"" + name + "\"/>\n", "0", "0", "0", "0"));
    EXPECT_TRUE(stamped);
    // Exactly one line is expected, because config is the one folder missing on the way to
    // settings.xml.
    EXPECT_EQ(
        LogLinesWith("missing directories"),
        std::vector<std::string>(
            {"TGAMECONFIG.SAVETOFILE(): config path contains missing directories. Creating \"config\"."}))
        << Log();
    EXPECT_FALSE(std::filesystem::exists("config/profiles")) << "the profile is not saved with the settings";
}

// The rounds write the same file one after another, so a later round also shows that the earlier
// content is fully replaced. Without a profile the currentProfile element is left out, and saving
// does not create a profile to fill it.
TEST_F(GameConfig, SettingsFileBytes) {
    const struct {
        const char* what;
        bool withProfile;
        int width, height, renderer, fullscreen, muted;
        std::string expected;
    } cases[] = {
        {"stored size", true, 960, 540, 0, 0, 0,
         SettingsBytes("\t<currentProfile value=\"Old Joe\"/>\n", "0", "0", "540", "960")},
        {"full screen, renderer 4", true, 1920, 1080, 4, 1, 0,
         SettingsBytes("\t<currentProfile value=\"Old Joe\"/>\n", "1", "4", "1080", "1920")},
        {"no profile yet", false, 0, 0, 0, 0, 0, SettingsBytes("", "0", "0", "0", "0")},
        {"muted", true, 960, 540, 0, 0, 1,
         SettingsBytes("\t<currentProfile value=\"Old Joe\"/>\n", "0", "0", "540", "960", "1")},
    };
    for (const auto& c : cases) {
        TGameConfig config;
        if (c.withProfile) {
            config.playerProfile = std::make_shared<TPlayerProfile>();
            config.playerProfile->Initialize();
            // Has to follow Initialize, which picks a name of its own and would overwrite this
            // one.
            config.playerProfile->name = "Old Joe";
        }
        config.screenWidth = c.width;
        config.screenHeight = c.height;
        config.renderer = c.renderer;
        config.fullscreen = c.fullscreen;
        config.muted = c.muted;
        config.SaveToFile("config/settings.xml");
        bool stamped = false;
        EXPECT_EQ(WithoutStamp(ReadBytes("config/settings.xml"), &stamped), c.expected) << c.what;
    }
    // The program's own file is the stored fixture, byte for byte.
    bool stamped = false;
    TGameConfig config;
    // Initialize is not called here: the name is what the settings file takes from the profile.
    config.playerProfile = std::make_shared<TPlayerProfile>();
    config.playerProfile->name = "Old Joe";
    config.screenWidth = 960;
    config.screenHeight = 540;
    config.SaveToFile("config/settings.xml");
    EXPECT_EQ(WithoutStamp(ReadBytes("config/settings.xml"), &stamped),
              ReadBytes(storagetest::Fixture("settings.xml")));
}

TEST_F(GameConfig, LanguageIsStoredOnlyWhenChosen) {
    const struct {
        const char* language;
        const char* element;
    } cases[] = {
        {"", ""},
        {"de", "\t<language value=\"de\"/>\n"},
        {"en", "\t<language value=\"en\"/>\n"},
    };
    for (const auto& c : cases) {
        TGameConfig config;
        config.screenWidth = 960;
        config.screenHeight = 540;
        config.language = c.language;
        config.SaveToFile("config/settings.xml");
        std::string expected = SettingsBytes("", "0", "0", "540", "960");
        // In key order language falls between fullscreen and muted, so the element goes in just
        // before muted. For the empty language nothing is inserted and the file stays without the
        // key.
        expected.insert(expected.find("\t<muted"), c.element);
        bool stamped = false;
        EXPECT_EQ(WithoutStamp(ReadBytes("config/settings.xml"), &stamped), expected) << c.language;

        TGameConfig next;
        testing::internal::CaptureStdout();
        next.LoadFromFile("config/settings.xml");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(next.language, c.language);
    }
    // A file from before the key chooses by the locale, and keeps the rest.
    PutFixture("config/settings.xml", "settings.xml");
    TGameConfig old;
    // Set beforehand so that the load has to clear it. If a missing key left the field alone, the
    // old choice would survive.
    old.language = "de";
    testing::internal::CaptureStdout();
    old.LoadFromFile("config/settings.xml");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(old.language, "");
    EXPECT_EQ(old.screenWidth, 960);
}

// The settings name "Old Joe", which leads to oldjoe.xml, and the level and coins come from there.
TEST_F(GameConfig, RoundTripLoadsTheNamedProfile) {
    PutFixture("config/settings.xml", "settings.xml");
    Put("config/profiles/oldjoe.xml",
        "<data><name value=\"Old Joe\"/><currentLevelNumber value=\"4\"/><coins value=\"11\"/></data>");
    TGameConfig config;
    testing::internal::CaptureStdout();
    config.LoadFromFile("config/settings.xml");
    EXPECT_TRUE(HasLine(testing::internal::GetCapturedStdout(), "loaded profile: Old Joe"));
    EXPECT_EQ(config.GetPlayerName(), "Old Joe");
    EXPECT_EQ(config.GetPlayerProfile()->currentLevelNumber, 4);
    EXPECT_EQ(config.GetPlayerProfile()->coins, 11);
    EXPECT_EQ(config.screenWidth, 960);
    EXPECT_EQ(config.screenHeight, 540);

    // The game finishes a level: the profile goes to its own file.
    config.GetPlayerProfile()->currentLevelNumber = 5;
    // The settings file is not saved again: it still names Old Joe, so the next configuration
    // finds the new level through it.
    EXPECT_EQ(config.SavePlayerProfile(), 1);
    TGameConfig next;
    testing::internal::CaptureStdout();
    next.LoadFromFile("config/settings.xml");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(next.GetPlayerProfile()->currentLevelNumber, 5);

    // A hand-edited full-screen switch is read back.
    Put("config/settings.xml", "<data><fullscreen value=\"1\"/><renderer value=\"4\"/></data>");
    testing::internal::CaptureStdout();
    next.LoadFromFile("config/settings.xml");
    testing::internal::GetCapturedStdout();
    // The same object is loaded a second time, so these values have to replace those of the first
    // load.
    EXPECT_EQ(next.fullscreen, 1);
    EXPECT_EQ(next.renderer, 4);
    EXPECT_EQ(next.muted, 0) << "settings from before the mute key: sound on";
    // Without "currentProfile" the profile named "default" is looked up.
    Put("config/profiles/default.xml", "<data><name value=\"Someone\"/></data>");
    testing::internal::CaptureStdout();
    // The lookup name and the player's name are separate: default.xml is found by its file name,
    // while the name reported is the one stored inside it.
    next.LoadFromFile("config/settings.xml");
    EXPECT_TRUE(HasLine(testing::internal::GetCapturedStdout(), "loaded profile: Someone"));
}

// The mute choice survives a save and a load; what older or hand-edited
// files hold for it reads as on or off, never as a failure.
TEST_F(GameConfig, MutedRoundTripAndStoredValues) {
    for (int muted : {1, 0}) {
        TGameConfig config;
        config.muted = muted;
        config.SaveToFile("config/settings.xml");
        TGameConfig next;
        // Starts at the opposite value, so the check passes just when the load really sets the
        // field.
        next.muted = 1 - muted;
        testing::internal::CaptureStdout();
        next.LoadFromFile("config/settings.xml");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(next.muted, muted);
    }
    // Any number other than zero tried here reads as 1, so 7 becomes 1, while text and an empty
    // value read as 0. The element name matches in capitals too, and the last row has no mute key
    // at all.
    const struct {
        const char* stored;
        int muted;
    } cases[] = {{"<muted value=\"1\"/>", 1},   {"<muted value=\"0\"/>", 0},   {"<MUTED value=\"1\"/>", 1},
                 {"<muted value=\"7\"/>", 1},   {"<muted value=\"yes\"/>", 0}, {"<muted value=\"\"/>", 0},
                 {"<renderer value=\"0\"/>", 0}};
    for (const auto& c : cases) {
        Put("config/settings.xml", std::string("<data>") + c.stored + "</data>");
        TGameConfig config;
        config.muted = 1 - c.muted;
        testing::internal::CaptureStdout();
        config.LoadFromFile("config/settings.xml");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(config.muted, c.muted) << c.stored;
    }
}

// Saving does not create a profile on demand as GetPlayerProfile does. It reports 0 and leaves the
// folder empty.
TEST_F(GameConfig, SavePlayerProfileNeedsAProfile) {
    TGameConfig config;
    testing::internal::CaptureStdout();
    EXPECT_EQ(config.SavePlayerProfile(), 0);
    EXPECT_TRUE(HasLine(testing::internal::GetCapturedStdout(), "no playerprofile to save"));
    EXPECT_TRUE(Entries().empty());

    // The file name follows the name at the time of saving, so the change made here leads to
    // waltersr.xml and not to the name first drawn.
    config.GetPlayerProfile()->name = "Walter Sr.";
    EXPECT_EQ(config.SavePlayerProfile(), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file("config/profiles/waltersr.xml"));
}

TEST_F(GameConfig, DamagedSettingsGiveDefaultsUntilTheNextSave) {
    for (const char* fixture : {"garbage.xml", "truncated.xml", "empty.xml"}) {
        // Also removes the .damaged copy of the previous round, so each fixture has to produce its
        // own.
        std::filesystem::remove_all("config");
        PutFixture("config/settings.xml", fixture);
        const std::string damagedBytes = ReadBytes("config/settings.xml");
        TGameConfig config;
        // A leftover value that the failed load has to reset to 0 instead of keeping.
        config.screenWidth = 1234;
        testing::internal::CaptureStdout();
        config.LoadFromFile("config/settings.xml");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(config.screenWidth, 0) << fixture;
        EXPECT_EQ(config.GetWindowWidth(), 960) << fixture;
        EXPECT_EQ(config.GetWindowHeight(), 540) << fixture;
        ASSERT_TRUE(config.playerProfile);
        EXPECT_TRUE(IsDefaultName(config.playerProfile->name)) << fixture;
        // An empty file has no content worth preserving, so no copy is asked for in that case.
        if (!damagedBytes.empty()) {
            EXPECT_EQ(ReadBytes("config/settings.xml.damaged"), damagedBytes) << fixture;
        }

        config.screenWidth = 1280;
        config.SaveToFile("config/settings.xml");
        EXPECT_EQ(config.lastSaveOk, 1) << fixture;
        TGameConfig back;
        testing::internal::CaptureStdout();
        back.LoadFromFile("config/settings.xml");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(back.screenWidth, 1280) << fixture;
        // Checked again after a save and a good load, neither of which may replace the copy with
        // the new content.
        if (!damagedBytes.empty()) {
            EXPECT_EQ(ReadBytes("config/settings.xml.damaged"), damagedBytes)
                << fixture << ": the copy stays";
        }
    }
}

TEST_F(GameConfig, UnwritableSettingsFolderIsReported) {
    const struct {
        const char* what;
        void (*prepare)();
        // With config as a file no folder can be made below it, so the profile fails too. With
        // settings.xml as a folder, config itself is still usable and the profile is stored.
        bool profileBlocked;
    } cases[] = {
        {"config is a file", [] { storagetest::WriteBytes("config", "not a folder"); }, true},
        {"settings.xml is a folder", [] { std::filesystem::create_directories("config/settings.xml"); },
         false},
    };
    for (const auto& c : cases) {
        // Removes a plain file as well as a folder, which matters because the first case leaves
        // config as a file.
        std::filesystem::remove_all("config");
        c.prepare();
        TLogger::ResetMemory();
        // The log carries over between rounds, so the search below starts here. Otherwise the
        // first round's error could satisfy the second.
        const size_t before = Log().size();
        TGameConfig config;
        config.GetPlayerProfile()->name = "Old Joe";
        config.SaveToFile("config/settings.xml");
        EXPECT_EQ(config.lastSaveOk, 0) << c.what;
        EXPECT_NE(Log().substr(before).find("SAVE ERR"), std::string::npos) << c.what << "\n" << Log();
        // A profile that cannot be stored is not reported as saved.
        EXPECT_EQ(config.SavePlayerProfile(), c.profileBlocked ? 0 : 1) << c.what;
    }
}

} // namespace
