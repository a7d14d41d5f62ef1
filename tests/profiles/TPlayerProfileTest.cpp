// Player profiles: file names, stored keys, the way back from disk, folder
// preparation and the choice of names for new players.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/os/OsRandom.h"
#include "profiles/ProfileTestSupport.h"
#include "profiles/TDataXmlStorage.h"
#include "profiles/TPlayerProfile.h"

namespace {

using profiletest::InScratchFolder;
using storagetest::ReadBytes;

// Fixture for the tests that read or write profile files. They use relative paths such as
// config/profiles/oldjoe.xml, so each needs a folder of its own; the plain name and key tests do
// without it.
class PlayerProfile : public InScratchFolder {};

// Initialize picks a name at random, so tests can ask only whether it is in the default list. The
// match is exact: "Gramps 2" would not count.
bool IsDefaultName(const std::string& name) {
    const auto& names = TPlayerProfile::DefaultNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The expected names keep letters and digits, lower the case and drop spaces and punctuation, so
// "Old Joe", "oldjoe" and "OLD  JOE!" share one file. German letters are spelled out (ö becomes
// oe, ß becomes ss), while é and Ç vanish, giving "renea". Dots and slashes go too, which keeps
// the path inside config/profiles, and a name with nothing left becomes default.xml.
TEST(PlayerProfileURI, NameToFile) {
    const struct {
        const char* name;
        const char* uri;
    } cases[] = {
        {"Walter Sr.", "config/profiles/waltersr.xml"},
        {"Gramps", "config/profiles/gramps.xml"},
        {"Old Joe", "config/profiles/oldjoe.xml"},
        {"oldjoe", "config/profiles/oldjoe.xml"},
        {"OLD  JOE!", "config/profiles/oldjoe.xml"},
        {"Ye olde man", "config/profiles/yeoldeman.xml"},
        {"Jörg Müßig", "config/profiles/joergmuessig.xml"},
        {"René Ça", "config/profiles/renea.xml"},
        {"Gramps 2", "config/profiles/gramps2.xml"},
        {"!!", "config/profiles/default.xml"},
        {"", "config/profiles/default.xml"},
        {"../../etc/passwd", "config/profiles/etcpasswd.xml"},
        {"a\\b/c", "config/profiles/abc.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPlayerProfile::GetURI(c.name), c.uri) << c.name;
}

TEST(PlayerProfileKeys, FreshProfileData) {
    TPlayerProfile p;
    p.Initialize();
    const TDataPtr d = p.ToData();
    EXPECT_TRUE(IsDefaultName(d->GetString("name"))) << d->GetString("name");
    // Kinds 0 to 8 have a stored key each; the check for key 9 below fixes the upper end.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(d->Has("introducedSweets_" + std::to_string(i)), 1) << i;
    EXPECT_EQ(d->Has("introducedSweets_9"), 0);
    for (const char* key : {"currentLevelNumber", "score", "coins"}) {
        EXPECT_EQ(d->Has(key), 1) << key;
        // The fallback of -1 differs from the expected 0, so a missing key cannot pass as a stored
        // zero.
        EXPECT_EQ(d->GetLong(key, -1), 0) << key;
    }
    const TDataPtr tree = d->GetData("techtree");
    ASSERT_TRUE(tree);
    // Ten entries: sweetProductionTimesAll plus one counter for each of the nine kinds.
    EXPECT_EQ(tree->Count(), 10u);
    EXPECT_EQ(tree->GetInt("sweetProductionTimesAll", -1), 0);
    EXPECT_EQ(tree->GetInt("sweetProductionTimes_8", -1), 0);
    // name, techtree, 9 introduced kinds, level, score, coins
    EXPECT_EQ(d->Count(), 14u);
}

TEST(PlayerProfileKeys, IntroducedSweetByKind) {
    TPlayerProfile p;
    p.Initialize();
    EXPECT_EQ(p.SetIntroducedSweet(3, 1), 1);
    EXPECT_EQ(p.GetIntroducedSweet(3), 1);
    // Kind 9 has no slot in the nine-entry table: setting it returns 0 and changes nothing, and
    // reading it gives 0. That differs from -4 and 10, which are folded onto kind 0.
    EXPECT_EQ(p.SetIntroducedSweet(9, 1), 0);
    EXPECT_EQ(p.introducedSweets, std::vector<int>({0, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.GetIntroducedSweet(9), 0);
    // Ids that are no kind count as kind 0.
    EXPECT_EQ(p.SetIntroducedSweet(-4, 5), 1);
    EXPECT_EQ(p.GetIntroducedSweet(0), 5);
    // 10 was not set itself; it reads the 5 that went into slot 0 through -4.
    EXPECT_EQ(p.GetIntroducedSweet(10), 5);
    EXPECT_EQ(p.GetIntroducedSweet(-4), 5);

    TPlayerProfile empty; // no table before Initialize or FromData
    // With an empty table even a valid kind must be refused instead of indexed.
    EXPECT_EQ(empty.SetIntroducedSweet(1, 1), 0);
    EXPECT_EQ(empty.GetIntroducedSweet(1), 0);
}

TEST_F(PlayerProfile, SavedAndLoadedBack) {
    TPlayerProfile p;
    p.Initialize();
    // The ampersand, angle brackets and quotes have a meaning in XML, so the name survives only if
    // saving escapes them and loading undoes it.
    p.name = "Walter Sr. & <Co> \"W\"";
    p.currentLevelNumber = 12;
    // Larger than 32 bits can hold: cut to 32 bits, this score would come back as 705032827.
    p.score = 5'000'000'123LL;
    // Far past what a few levels give: the stored number is not cut short.
    p.coins = 1'234'567;
    p.SetIntroducedSweet(1, 1);
    p.SetIntroducedSweet(8, 1);
    p.GetTechtree()->sweetProductionTimesAll = 4;
    // A negative counter shows that the sign is stored and that loading does not raise it to 0, as
    // it does for a negative level.
    p.GetTechtree()->sweetProductionTimes[3] = -7;
    const std::string uri = TPlayerProfile::GetURI(p.name);
    p.SaveToFile(uri);
    EXPECT_EQ(p.lastSaveOk, 1);

    TPlayerProfile back;
    back.LoadFromFile(uri);
    EXPECT_EQ(back.name, p.name);
    EXPECT_EQ(back.currentLevelNumber, 12);
    EXPECT_EQ(back.score, 5'000'000'123LL);
    EXPECT_EQ(back.coins, 1'234'567);
    EXPECT_EQ(back.introducedSweets, std::vector<int>({0, 1, 0, 0, 0, 0, 0, 0, 1}));
    ASSERT_TRUE(back.techtree);
    EXPECT_EQ(back.techtree->sweetProductionTimesAll, 4);
    EXPECT_EQ(back.techtree->sweetProductionTimes, std::vector<int>({0, 0, 0, -7, 0, 0, 0, 0, 0}));
}

TEST_F(PlayerProfile, LoadsStoredFile) {
    PutFixture("config/profiles/waltersr.xml", "profile_level12.xml");
    TPlayerProfile p;
    p.LoadFromFile("config/profiles/waltersr.xml");
    // The name comes from the stored key, not from the file name: waltersr.xml holds a longer one.
    EXPECT_EQ(p.name, "Walter Sr. & <Co> \"W\"");
    EXPECT_EQ(p.currentLevelNumber, 12);
    EXPECT_EQ(p.score, 5'000'000'000LL);
    EXPECT_EQ(p.coins, 57);
    EXPECT_EQ(p.introducedSweets, std::vector<int>({0, 1, 1, 1, 1, 1, 1, 1, 1}));
    ASSERT_TRUE(p.techtree);
    EXPECT_EQ(p.techtree->sweetProductionTimes[4], -7);
}

// A value that cannot be used costs only its own field: the name still loads in each case. Levels
// are held within 0 to 9999, so 2000000000 becomes 9999 and -3 becomes 0, while text in place of a
// number reads as 0. A techtree that is absent or a plain value still yields an object with nine
// zero counters.
TEST_F(PlayerProfile, MissingKeysAndOddValuesTakeDefaults) {
    const struct {
        const char* what;
        const char* body;
        int level;
        int64_t score;
    } cases[] = {
        {"no techtree", "<name value=\"Old Joe\"/><score value=\"3\"/>", 0, 3},
        {"text for numbers",
         "<name value=\"Old Joe\"/><score value=\"lots\"/><currentLevelNumber value=\"x\"/>", 0, 0},
        {"level from a damaged file", "<name value=\"Old Joe\"/><currentLevelNumber value=\"2000000000\"/>",
         9999, 0},
        {"negative level", "<name value=\"Old Joe\"/><currentLevelNumber value=\"-3\"/>", 0, 0},
        {"techtree is a leaf", "<name value=\"Old Joe\"/><techtree value=\"5\"/>", 0, 0},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file and loads it into a new object, so nothing carries
        // over from the case before.
        Put("config/profiles/oldjoe.xml",
            std::string("<?xml version=\"1.0\"?>\n<data>") + c.body + "</data>\n");
        TPlayerProfile p;
        p.LoadFromFile("config/profiles/oldjoe.xml");
        EXPECT_EQ(p.name, "Old Joe") << c.what;
        EXPECT_EQ(p.currentLevelNumber, c.level) << c.what;
        EXPECT_EQ(p.score, c.score) << c.what;
        ASSERT_TRUE(p.techtree) << c.what;
        EXPECT_EQ(p.techtree->sweetProductionTimesAll, 0) << c.what;
        EXPECT_EQ(p.techtree->sweetProductionTimes, std::vector<int>(9, 0)) << c.what;
        EXPECT_EQ(p.introducedSweets, std::vector<int>(9, 0)) << c.what;
    }
}

TEST_F(PlayerProfile, MissingFileGivesFreshProfile) {
    TPlayerProfile p;
    // A value set beforehand shows that loading a missing file resets the profile rather than
    // leaving old fields in place.
    p.coins = 3;
    p.LoadFromFile("config/profiles/nobody.xml");
    EXPECT_TRUE(IsDefaultName(p.name)) << p.name;
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(p.introducedSweets.size(), 9u);
    EXPECT_TRUE(Entries().empty()) << "loading creates nothing";
}

// Each missing folder is created and logged separately, the parent first, since "config/profiles"
// cannot be made before "config".
TEST_F(PlayerProfile, FirstSaveCreatesFoldersOneAtATime) {
    TPlayerProfile p;
    p.Initialize();
    p.name = "Old Joe";
    p.SaveToFile("config/profiles/oldjoe.xml");
    EXPECT_EQ(p.lastSaveOk, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file("config/profiles/oldjoe.xml"));
    EXPECT_EQ(
        LogLinesWith("missing directories"),
        std::vector<std::string>(
            {"TPLAYERPROFILE.SAVETOFILE(): profile path contains missing directories. Creating \"config\".",
             ": profile path contains missing directories. Creating \"config/profiles\"."}))
        << Log();

    // Folders that exist are passed over silently.
    p.SaveToFile("config/profiles/oldjoe.xml");
    // The log keeps growing during the test, so an unchanged count of 2 means the second save
    // created nothing.
    EXPECT_EQ(LogLinesWith("missing directories").size(), 2u);
    // Backslashes separate folders too.
    p.SaveToFile("config\\more\\oldjoe.xml");
    // Only one line is added, for "config/more", because "config" is already there.
    EXPECT_EQ(LogLinesWith("missing directories").size(), 3u);
    EXPECT_NE(Log().find("Creating \"config/more\"."), std::string::npos) << Log();
    EXPECT_TRUE(std::filesystem::is_directory("config/more"));
}

TEST_F(PlayerProfile, DamagedFileGivesDefaultsUntilTheNextSave) {
    for (const char* fixture : {"garbage.xml", "truncated.xml"}) {
        // Removes the saved profile and the .damaged copy of the previous fixture, so the copy
        // checked below comes from this round.
        std::filesystem::remove_all("config");
        PutFixture("config/profiles/gramps.xml", fixture);
        // Taken before loading, since the later save replaces the file and these bytes must still
        // be found in the copy.
        const std::string damagedBytes = ReadBytes("config/profiles/gramps.xml");
        TPlayerProfile p;
        p.LoadFromFile("config/profiles/gramps.xml");
        // Whatever could not be read takes its default; the name is never
        // taken from the damaged file's owner blindly.
        EXPECT_NE(p.name, "Gramps") << fixture;
        EXPECT_EQ(p.score, 0) << fixture;
        EXPECT_EQ(p.introducedSweets.size(), 9u);
        EXPECT_EQ(ReadBytes("config/profiles/gramps.xml.damaged"), damagedBytes) << fixture;
        EXPECT_EQ(ReadBytes("config/profiles/gramps.xml"), damagedBytes) << "loading never writes";

        p.name = "Gramps";
        p.score = 7;
        // Saving puts a readable profile in place of the damaged one; the .damaged copy made while
        // loading must not be touched by it.
        p.SaveToFile("config/profiles/gramps.xml");
        EXPECT_EQ(p.lastSaveOk, 1);
        TPlayerProfile back;
        back.LoadFromFile("config/profiles/gramps.xml");
        EXPECT_EQ(back.name, "Gramps") << fixture;
        EXPECT_EQ(back.score, 7) << fixture;
        EXPECT_EQ(ReadBytes("config/profiles/gramps.xml.damaged"), damagedBytes) << "the copy stays";
    }
}

TEST_F(PlayerProfile, NewProfileNeverTakesAnExistingPlayersFile) {
    Put("config/profiles/gramps.xml", "<data><name value=\"Gramps\"/><score value=\"900\"/></data>");
    Put("config/profiles/oldjoe.xml", "<data><name value=\"Old Joe\"/></data>");
    // A fixed seed makes the 300 draws the same on every run, so the set of names seen does not
    // vary by chance.
    os::SeedRandom(7);
    std::set<std::string> drawn;
    for (int i = 0; i < 300; ++i) {
        TPlayerProfile p;
        p.Initialize();
        drawn.insert(p.name);
    }
    // Comparing whole sets checks both directions: the two names whose files exist are not drawn,
    // and each of the other six turns up.
    EXPECT_EQ(drawn, std::set<std::string>(
                         {"Granddad", "Gumpa", "Walter Sr.", "Old George", "Joe Oldsome", "Ye olde man"}));
    // Loading keeps an existing player's name although the file exists.
    TPlayerProfile gramps;
    gramps.LoadFromFile("config/profiles/gramps.xml");
    EXPECT_EQ(gramps.name, "Gramps");
    EXPECT_EQ(gramps.score, 900);
}

TEST_F(PlayerProfile, NumberedNamesWhenAllDefaultNamesAreTaken) {
    // The files hold no name at all: it is the existence of a name's file that makes the name
    // taken, not its content.
    for (const auto& name : TPlayerProfile::DefaultNames())
        Put(TPlayerProfile::GetURI(name), "<data/>");
    TPlayerProfile p;
    EXPECT_EQ(p.GetRandomName(), "Gramps 2");
    Put("config/profiles/gramps2.xml", "<data/>");
    Put("config/profiles/gramps3.xml", "<data/>");
    // Numbering starts at 2 and goes on to the first number without a file; with 2 and 3 present
    // that is 4.
    EXPECT_EQ(p.GetRandomName(), "Gramps 4");
    // With a single default name free again the random choice has one possible result, and a free
    // default name comes before any numbered one.
    std::filesystem::remove("config/profiles/gumpa.xml");
    EXPECT_EQ(p.GetRandomName(), "Gumpa");
}

} // namespace
