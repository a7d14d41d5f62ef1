// Settings and profiles that cannot be read, and profiles whose stored name
// is not their file's: the player stays on the profile played last, and no
// file of another player, nor one that could not be read, is replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "profiles/PermissionTestSupport.h"
#include "profiles/ProfileTestSupport.h"
#include "profiles/TDataXmlStorage.h"
#include "profiles/TGameConfig.h"
#include "profiles/TPlayerProfile.h"

namespace {

using profiletest::InScratchFolder;
using storagetest::ReadBytes;
using storagetest::WithoutModeOverride;

// Lays out config/settings.xml and config/profiles in a scratch folder, harms some of it, lets
// TGameConfig load, and then compares what its saves did to each file. A load takes the profile
// the settings name or, when the settings cannot be used, the one written last whose name reads.
// The chosen profile's sourcePath ties it to its file, so saving goes back there even if the
// stored name would lead elsewhere. A profile without a sourcePath gets a file name that is still
// free. Paths are relative, so the tests depend on the scratch folder being the current one.
class GameConfigLostFiles : public InScratchFolder {
protected:
    // A profile file of that name and level, last written `ageSeconds` ago.
    void PutProfile(const std::string& path, const std::string& name, int level, int ageSeconds) {
        // The name goes into the attribute as it is, so it must not contain quotes, "<" or "&".
        Put(path, "<?xml version=\"1.0\"?>\n<data>\n\t<name value=\"" + name +
                      "\"/>\n\t<currentLevelNumber value=\"" + std::to_string(level) + "\"/>\n</data>\n");
        // Set after the write, which would otherwise leave the current time on the file. The tests
        // use these ages to say which profile was played last.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(ageSeconds));
    }
    void Load(TGameConfig& config) {
        // What the load prints is dropped; the tests judge it by the config and the log.
        testing::internal::CaptureStdout();
        config.LoadFromFile("config/settings.xml");
        testing::internal::GetCapturedStdout();
    }
};

std::string Mode(const std::string& path) {
    struct stat st {};
    // The mask keeps the permission bits and drops the file type. The result is decimal, so 0644
    // gives "420"; it is only ever compared with another result of this function.
    return ::lstat(path.c_str(), &st) == 0 ? std::to_string(st.st_mode & 07777) : "none";
}

TEST_F(GameConfigLostFiles, UnreadableSettingsKeepThePlayerOnTheProfilePlayedLast) {
    // The first 30 characters, which one case keeps, end with the tab after "<data>", so nothing
    // of currentProfile is left in that case.
    const std::string settings = "<?xml version=\"1.0\"?>\n<data>\n\t<currentProfile value=\"Gramps\"/>\n"
                                 "\t<screen_width value=\"1280\"/>\n</data>\n";
    struct Case {
        const char* what;
        std::function<void()> damage;
        bool replaceable; // a copy of the old settings was kept
        bool needsModes;
    } cases[] = {
        {"mode 000", [] { ::chmod("config/settings.xml", 0); }, false, true},
        // A run killed before its first exit stored a profile, no settings.
        {"missing", [] { std::filesystem::remove("config/settings.xml"); }, true, false},
        {"unparsable", [] { storagetest::WriteBytes("config/settings.xml", "\x89PNG\r\n\x1a\n junk"); }, true,
         false},
        {"cut before the profile",
         [&] { storagetest::WriteBytes("config/settings.xml", settings.substr(0, 30)); }, true, false},
        {"too large", [] { std::filesystem::resize_file("config/settings.xml", os::DEFAULT_MAX_READ + 1); },
         false, false},
        {"link loop",
         [] {
             // The link's target is resolved inside config, so it points at itself.
             std::filesystem::remove("config/settings.xml");
             std::filesystem::create_symlink("settings.xml", "config/settings.xml");
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("config");
        // The paths to leave alone outlast a config object. Without this, the first case would
        // still block the save of settings.xml in the cases that expect it to be replaced.
        TDataXmlStorage::ForgetLeftAlone();
        Put("config/settings.xml", settings);
        // The newest profile is damaged past its name, so the one before it
        // is the one played last whose name reads.
        PutProfile("config/profiles/gramps.xml", "Gramps", 3, 3000);
        // Written later than gramps.xml, so "Old Joe" is expected although the intact settings
        // name "Gramps".
        PutProfile("config/profiles/oldjoe.xml", "Old Joe", 12, 2000);
        Put("config/profiles/gumpa.xml", "<data><coins value=\"4\"");
        std::filesystem::last_write_time("config/profiles/gumpa.xml",
                                         std::filesystem::file_time_type::clock::now() -
                                             std::chrono::seconds(10));
        // The newest file of all, but a kept copy and not a profile: its name does not end in
        // ".xml", so it must not be chosen.
        PutProfile("config/profiles/ignored.xml.damaged", "Not A Profile", 1, 1);
        c.damage();
        // Taken after the damage, because what must be preserved is the state the load finds.
        const std::string mode = Mode("config/settings.xml");
        const std::string bytes = ReadBytes("config/settings.xml");

        TGameConfig config;
        {
            WithoutModeOverride lowered;
            if (c.needsModes && !lowered.ok)
                continue;
            Load(config);
            EXPECT_EQ(config.GetPlayerName(), "Old Joe");
            EXPECT_EQ(config.GetPlayerProfile()->currentLevelNumber, 12);
            // Saved while the mode bits still count, as a real run would do on exit.
            config.SaveToFile("config/settings.xml");
        }
        EXPECT_EQ(config.lastSaveOk, c.replaceable ? 1 : 0);
        if (c.replaceable) {
            // In the "missing" case neither file exists, and both reads are expected to give the
            // same.
            EXPECT_EQ(ReadBytes("config/settings.xml.damaged"), bytes) << "nothing to keep of a missing file";
            EXPECT_EQ(storagetest::StoredValueOf(ReadBytes("config/settings.xml"), "currentProfile"),
                      "Old Joe");
        } else {
            // Has to be compared before the chmod below changes it.
            EXPECT_EQ(Mode("config/settings.xml"), mode);
            ::chmod("config/settings.xml", 0644);
            // A link to itself has no bytes to read; its mode, taken from the link, was compared
            // above.
            if (std::string(c.what) != "link loop") {
                EXPECT_EQ(ReadBytes("config/settings.xml"), bytes);
            }
        }
        EXPECT_NE(Log().find("playing on with the one saved last, ~config/profiles/oldjoe.xml~"),
                  std::string::npos)
            << Log();
        // Choosing read the other profiles without touching them.
        EXPECT_FALSE(std::filesystem::exists("config/profiles/gumpa.xml.damaged"));
    }
}

TEST_F(GameConfigLostFiles, WithoutAnyProfileUnreadableSettingsGiveAFreshOne) {
    Put("config/settings.xml", "junk");
    TGameConfig config;
    Load(config);
    // The member is read directly because GetPlayerProfile() also hands out a profile on a config
    // that has loaded nothing, which could hide a load that chose none.
    ASSERT_TRUE(config.playerProfile);
    // An empty sourcePath marks a profile that comes from no file.
    EXPECT_TRUE(config.playerProfile->sourcePath.empty());
    EXPECT_EQ(config.playerProfile->currentLevelNumber, 0);
}

TEST_F(GameConfigLostFiles, AProfileIsSavedBackToItsOwnFileWhateverNameItStores) {
    // Another player's progress, and a profile whose stored name maps to it.
    PutProfile("config/profiles/gramps.xml", "Gramps", 20, 100);
    const std::string grampsBytes = ReadBytes("config/profiles/gramps.xml");
    PutProfile("config/profiles/tester.xml", "Gramps", 2, 50);
    // "Tester" leads to tester.xml, which stores the name "Gramps". From then on the player's name
    // alone would lead to the other player's gramps.xml.
    Put("config/settings.xml", "<data><currentProfile value=\"Tester\"/></data>");

    TGameConfig config;
    Load(config);
    ASSERT_EQ(config.GetPlayerName(), "Gramps");
    EXPECT_EQ(config.GetPlayerProfile()->currentLevelNumber, 2);
    config.GetPlayerProfile()->currentLevelNumber = 3;
    config.GetPlayerProfile()->score = 2750;
    ASSERT_EQ(config.SavePlayerProfile(), 1);
    // Saving by name would have put level 3 over the stored level 20.
    EXPECT_EQ(ReadBytes("config/profiles/gramps.xml"), grampsBytes);
    EXPECT_EQ(storagetest::StoredValueOf(ReadBytes("config/profiles/tester.xml"), "currentLevelNumber"), "3");

    // The next run finds the same file again.
    config.SaveToFile("config/settings.xml");
    const std::string stored = ReadBytes("config/settings.xml");
    EXPECT_EQ(storagetest::StoredValueOf(stored, "currentProfile"), "Gramps");
    // The name and the file are stored apart, the file without folder and extension. The name
    // alone would send the next run to gramps.xml.
    EXPECT_EQ(storagetest::StoredValueOf(stored, "currentProfileFile"), "tester");
    TGameConfig next;
    Load(next);
    EXPECT_EQ(next.GetPlayerProfile()->currentLevelNumber, 3);
    EXPECT_EQ(next.GetPlayerProfile()->sourcePath, "config/profiles/tester.xml");
    ASSERT_EQ(next.SavePlayerProfile(), 1);
    EXPECT_EQ(ReadBytes("config/profiles/gramps.xml"), grampsBytes);
}

TEST_F(GameConfigLostFiles, StoredProfileFileNamesOutsideTheProfileFolderAreIgnored) {
    PutProfile("config/profiles/gramps.xml", "Gramps", 20, 100);
    // Readable profiles outside the folder, so a path that did lead there would show up as level 7
    // and not just as a failed load.
    PutProfile("config/elsewhere.xml", "Intruder", 7, 100);
    PutProfile("config/e.xml", "Intruder", 7, 100);
    // Folders that would make a path through them lead out of the profiles.
    std::filesystem::create_directories("config/profiles/gramps-1");
    std::filesystem::create_directories("config/profiles/a-1");
    // With the folder gramps-1 in place, config/profiles/gramps-1/../../elsewhere.xml is a working
    // path to config/elsewhere.xml, and a-1/../../e leads to config/e.xml in the same way. The
    // remaining entries stay in the folder but are not accepted as profile file names either.
    for (const char* file : {"../elsewhere", "gramps/../../elsewhere", "gramps-1/../../elsewhere",
                             "a-1/../../e", "", "UPPER", "a-0", "a-", "-1"}) {
        SCOPED_TRACE(file);
        Put("config/settings.xml",
            std::string("<data><currentProfile value=\"Gramps\"/><currentProfileFile value=\"") + file +
                "\"/></data>");
        TGameConfig config;
        Load(config);
        // With the file name ignored, the load falls back on currentProfile, and "Gramps" gives
        // gramps.xml.
        EXPECT_EQ(config.GetPlayerProfile()->sourcePath, "config/profiles/gramps.xml");
        EXPECT_EQ(config.GetPlayerProfile()->currentLevelNumber, 20);
    }
}

TEST_F(GameConfigLostFiles, ANewProfileNamedLikeAStoredOneGetsAFileOfItsOwn) {
    PutProfile("config/profiles/oldjoe.xml", "Old Joe", 20, 100);
    const std::string stored = ReadBytes("config/profiles/oldjoe.xml");
    // Takes the first numbered name as well, so the save has to go on to "-3".
    PutProfile("config/profiles/oldjoe-2.xml", "Old Joe", 1, 100);
    TGameConfig config;
    // Made in memory and not loaded, so it has no sourcePath and the save must look for a free
    // file.
    config.playerProfile = std::make_shared<TPlayerProfile>();
    config.playerProfile->Initialize();
    config.playerProfile->name = "Old Joe";
    ASSERT_EQ(config.SavePlayerProfile(), 1);
    EXPECT_EQ(ReadBytes("config/profiles/oldjoe.xml"), stored);
    EXPECT_EQ(config.playerProfile->sourcePath, "config/profiles/oldjoe-3.xml");
    config.SaveToFile("config/settings.xml");
    TGameConfig next;
    Load(next);
    // Three files now store the name "Old Joe"; only the file name in the settings tells them
    // apart.
    EXPECT_EQ(next.GetPlayerProfile()->sourcePath, "config/profiles/oldjoe-3.xml");
}

TEST_F(GameConfigLostFiles, AnUnreadableProfileIsLeftAloneAndStaysNamedByTheSettings) {
    PutProfile("config/profiles/gramps.xml", "Gramps", 20, 100);
    ::chmod("config/profiles/gramps.xml", 0);
    Put("config/settings.xml", "<data><currentProfile value=\"Gramps\"/></data>");
    TGameConfig config;
    {
        WithoutModeOverride lowered;
        if (!lowered.ok)
            GTEST_SKIP() << "cannot give up the mode override";
        Load(config);
        // A stand-in of another name; the stored name's file is taken.
        EXPECT_NE(config.GetPlayerName(), "Gramps");
        EXPECT_EQ(config.GetPlayerProfile()->currentLevelNumber, 0);
        config.SaveToFile("config/settings.xml");
    }
    ::chmod("config/profiles/gramps.xml", 0644);
    EXPECT_EQ(storagetest::StoredValueOf(ReadBytes("config/settings.xml"), "currentProfile"), "Gramps");
    EXPECT_EQ(storagetest::StoredValueOf(ReadBytes("config/profiles/gramps.xml"), "currentLevelNumber"),
              "20");
    EXPECT_NE(Log().find("Permission denied"), std::string::npos) << Log();

    // Once the stand-in finished a level it is a profile of its own, and the
    // settings name it.
    ASSERT_EQ(config.SavePlayerProfile(), 1);
    config.SaveToFile("config/settings.xml");
    EXPECT_EQ(storagetest::StoredValueOf(ReadBytes("config/settings.xml"), "currentProfile"),
              config.GetPlayerName());
    EXPECT_EQ(storagetest::StoredValueOf(ReadBytes("config/profiles/gramps.xml"), "currentLevelNumber"),
              "20");
}

TEST_F(GameConfigLostFiles, ADamagedProfileKeepsItsPlayerAndACopyOfItsBytes) {
    // Cut before its name: the progress reads, the name does not.
    PutFixture("config/profiles/gramps.xml", "truncated.xml");
    const std::string damaged = ReadBytes("config/profiles/gramps.xml");
    Put("config/settings.xml", "<data><currentProfile value=\"Gramps\"/></data>");
    TGameConfig config;
    Load(config);
    // The file gives no name, so it is taken from the settings that led to the file.
    EXPECT_EQ(config.GetPlayerName(), "Gramps");
    EXPECT_EQ(config.GetPlayerProfile()->currentLevelNumber, 12);
    EXPECT_EQ(config.GetPlayerProfile()->coins, 57);
    // This save may replace the damaged file because loading it kept a copy of its bytes, unlike
    // the unreadable profile above.
    ASSERT_EQ(config.SavePlayerProfile(), 1);
    EXPECT_EQ(ReadBytes("config/profiles/gramps.xml.damaged"), damaged);
    const std::string saved = ReadBytes("config/profiles/gramps.xml");
    EXPECT_EQ(storagetest::StoredValueOf(saved, "name"), "Gramps");
    EXPECT_EQ(storagetest::StoredValueOf(saved, "currentLevelNumber"), "12");
}

TEST_F(GameConfigLostFiles, StaleTemporariesOfCutSavesAreRemoved) {
    Put("config/settings.xml", "<data/>");
    // A writer that is gone: a child that has ended.
    const pid_t gone = ::fork();
    // _exit leaves the child at once, without running exit handlers or flushing output buffers
    // copied from the test program.
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string goneTemp = ".tmp-" + std::to_string(gone) + "-0a1b2c";
    // The parent process is still running, so a temporary carrying its id may belong to a save in
    // progress.
    const std::string liveTemp = ".tmp-" + std::to_string(::getppid()) + "-0a1b2c";
    Put("config/settings.xml" + goneTemp, "<data><cut");
    Put("config/profiles/gramps.xml" + goneTemp, "<data><cut");
    Put("config/settings.xml" + liveTemp, "a save of a running program");
    Put("config/profiles/gramps.xml.tmp", "not our name");
    // Only the settings path is passed, yet the profiles folder beside it is expected to be
    // cleared as well.
    TGameConfig::RemoveStaleTemporaries("config/settings.xml");
    EXPECT_FALSE(std::filesystem::exists("config/settings.xml" + goneTemp));
    EXPECT_FALSE(std::filesystem::exists("config/profiles/gramps.xml" + goneTemp));
    EXPECT_TRUE(std::filesystem::exists("config/settings.xml" + liveTemp));
    // This name carries no process id, so nothing shows that a cut save left it.
    EXPECT_TRUE(std::filesystem::exists("config/profiles/gramps.xml.tmp"));
    EXPECT_NE(Log().find("left by a save that was cut short"), std::string::npos) << Log();
}

} // namespace
