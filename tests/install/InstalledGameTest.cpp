/*
 * Checks a real `cmake --install`: first the files in the prefix, then the game run from it. Each
 * test installs afresh into its own scratch folder. Two runs are driven through a GameWindow, and
 * their output, log and settings are read back once the game has ended. The runs differ in the
 * player's folder: under XDG_DATA_HOME, under HOME with links into a lost prefix, or in a place
 * where it cannot be made. TearDown opens read-only trees up again, so that a later run can delete
 * them.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "InstalledGame.h"
#include "harness/GameHarness.h"
#include "harness/PlayHelpers.h"
#include "harness/Screenshots.h"

// The installed game: every file in its freedesktop place, and played from a
// read-only prefix it writes only into the user's own game folder.
namespace {

namespace fs = std::filesystem;
using namespace harness;
using namespace installtest;

// Width and height from a PNG's header; 0 x 0 when it is not a PNG.
std::pair<int, int> PngSize(const std::string& path) {
    const std::string bytes = ReadFile(path);
    // The signature's first byte is not a letter, so the name is compared from index 1. 24 bytes
    // just reach the end of the height: the width takes 16 to 19, the height 20 to 23.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // The high byte comes first: 00 00 01 00 gives 256. Without the casts a byte above 127 could
    // turn negative and spoil the higher bits.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {be32(16), be32(20)};
}

// "Key=value" lines of a desktop entry's main group.
std::string DesktopValue(const std::string& entry, const std::string& key) {
    // The newline in front ties the key to the start of a line, so "Name" is not found inside
    // "GenericName". The very first line cannot match, but that is the group's header.
    const std::string tag = "\n" + key + "=";
    const size_t at = entry.find(tag);
    if (at == std::string::npos)
        return "";
    const size_t start = at + tag.size();
    // When no newline follows, the length comes out far too large and substr stops at the end of
    // the text.
    return entry.substr(start, entry.find('\n', start) - start);
}

// Lines of the log whose type column names an error.
std::string ErrorLines(const std::string& log) {
    std::string errors;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        // A last line without a newline is still looked at.
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        const size_t bar = line.find('|');
        // Only the part before the first bar is searched, so a message that happens to contain ERR
        // does not count. Lines without a bar are passed over.
        if (bar != std::string::npos && line.substr(0, bar).find("ERR") != std::string::npos)
            errors += line + "\n";
        start = end + 1;
    }
    return errors;
}

class InstalledGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::absolute(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short can leave a read-only tree, which remove_all could not empty
        // for an ordinary user.
        if (fs::exists(scratch))
            MakeWritable(scratch.string());
        fs::remove_all(scratch);
        fs::create_directories(scratch / "out");
        prefix = scratch / "prefix";
        const std::string failure = InstallInto(prefix.string());
        // A fatal failure in SetUp keeps the test body from running, so no test starts on a prefix
        // whose install failed.
        ASSERT_EQ(failure, "");
    }
    void TearDown() override {
        // Only the modes are put back; the files stay for reading until the same test runs again.
        if (fs::exists(scratch))
            MakeWritable(scratch.string());
    }
    fs::path scratch, prefix;
};

TEST_F(InstalledGameTest, EveryFileIsInItsPlace) {
    const fs::path exe = prefix / "bin/brimkettle";
    // Fails for a missing file as well as for one without execute permission.
    EXPECT_EQ(::access(exe.c_str(), X_OK), 0) << exe;
    for (const char* file :
         {"share/brimkettle/res/gfx/bg.png", "share/brimkettle/res/fonts/griffy/Griffy-Regular.ttf",
          "share/brimkettle/res/icons/brimkettle_16.png", "share/brimkettle/config/gui.xml",
          "share/brimkettle/config/hud.xml", "share/applications/brimkettle.desktop",
          "share/man/man6/brimkettle.6.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    std::error_code ec;
    EXPECT_TRUE(fs::is_directory(prefix / "share/brimkettle/res/sfx", ec) &&
                !fs::is_empty(prefix / "share/brimkettle/res/sfx", ec))
        << "no sounds installed";
    // The software centre's entry, under its reverse-DNS name.
    std::vector<std::string> metainfo;
    // A missing folder gives an empty list instead of an exception, and the count below then
    // reports it.
    for (const auto& entry : fs::directory_iterator(prefix / "share/metainfo", ec))
        metainfo.push_back(entry.path().filename().string());
    ASSERT_EQ(metainfo.size(), 1u) << "share/metainfo";
    EXPECT_TRUE(metainfo[0].ends_with(".metainfo.xml")) << metainfo[0];
    // What the game writes is never installed.
    EXPECT_FALSE(fs::exists(prefix / "share/brimkettle/config/settings.xml"));
    EXPECT_FALSE(fs::exists(prefix / "share/brimkettle/config/profiles"));
    // Nor the Debian package's layout, which is the package's alone.
    for (const char* debian : {"games", "share/games", "share/doc"})
        EXPECT_FALSE(fs::exists(prefix / debian)) << debian;

    // The size in the folder's name must be the one in the picture's header: 48x48/apps needs a
    // PNG of 48 by 48. A file that is not a PNG gives 0 x 0 and fails too.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        const fs::path icon = prefix / ("share/icons/hicolor/" + n + "x" + n + "/apps/brimkettle.png");
        EXPECT_EQ(PngSize(icon.string()), std::make_pair(size, size)) << icon;
    }

    const fs::path desktop = prefix / "share/applications/brimkettle.desktop";
    const std::string entry = ReadFile(desktop.string());
    // A search backwards from position 0 can match only at the start, so the header must be the
    // first line.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    const struct {
        const char* key;
        const char* value;
    } keys[] = {{"Type", "Application"}, {"Name", "Brimkettle"}, {"Exec", "brimkettle"},
                {"Icon", "brimkettle"},  {"Terminal", "false"},  {"Categories", "Game;ArcadeGame;"}};
    for (const auto& k : keys)
        EXPECT_EQ(DesktopValue(entry, k.key), k.value) << k.key;
    EXPECT_FALSE(DesktopValue(entry, "Comment").empty());

    // Comes after the checks that need no outside tool; a failure among those still fails the test
    // in spite of the skip.
    if (::access("/usr/bin/desktop-file-validate", X_OK) != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
    const std::string cmd = "/usr/bin/desktop-file-validate '" + desktop.string() + "' > '" +
                            (scratch / "out/validate.txt").string() + "' 2>&1";
    // std::system gives a wait status, not the exit code, so it is taken apart with the wait
    // macros.
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << ReadFile((scratch / "out/validate.txt").string());
    // Warnings and hints count as faults too: a clean entry prints nothing.
    EXPECT_EQ(ReadFile((scratch / "out/validate.txt").string()), "");
}

TEST_F(InstalledGameTest, FromAReadOnlyPrefixItPlaysAndWritesOnlyIntoTheUsersGameFolder) {
    GameWindow window;
    ASSERT_TRUE(window.Ok()) << "no X display";
    // Has to come before the first listing: the modes are part of it, so closing the prefix later
    // would look like a change made by the game.
    MakeReadOnly(prefix.string());
    const auto before = Listing(prefix.string());
    // HOME and XDG_DATA_HOME get separate folders, so that a file written under the wrong one is
    // noticed below.
    fs::create_directories(scratch / "home");
    fs::create_directories(scratch / "xdg");

    // As root the modes mean nothing unless root gives up overriding them;
    // a write into the prefix from a program started that way must fail.
    const fs::path probe = prefix / "bin/probe";
    ProcessLaunch probeSpec;
    probeSpec.exe = "/bin/sh";
    probeSpec.args = {"-c", "echo x > '" + probe.string() + "'"};
    probeSpec.stdoutPath = probeSpec.stderrPath = (scratch / "out/probe.txt").string();
    probeSpec.beforeExec = DropModeOverride;
    ChildProcess prober(probeSpec);
    const int status = prober.WaitExit(10000);
    ASSERT_GE(status, 0) << "the probe did not end";
    // 123 means that the capabilities could not be dropped and the probe never ran. The game is
    // then started without the hook, and the comparison of listings still shows a change to the
    // prefix.
    const bool modesHold = status != 123;
    if (modesHold) {
        EXPECT_NE(status, 0) << "the read-only prefix took a write";
        EXPECT_FALSE(fs::exists(probe));
    }

    const fs::path folder = scratch / "xdg/brimkettle";
    // Started from inside the prefix, as a launcher might.
    ChildProcess game(InstalledGameSpec(
        (prefix / "bin/brimkettle").string(), (prefix / "bin").string(), (scratch / "out").string(),
        {{"HOME", (scratch / "home").string()}, {"XDG_DATA_HOME", (scratch / "xdg").string()}}, modesHold));
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(game.WaitForOutput("loaded profile: ", 10000)) << game.Stdout() << game.Stderr();
    // The menu's buttons have their centres between x 855 and 1065, so here the pointer rests
    // clear of them in the picture.
    window.MoveTo(100, 500);
    ASSERT_TRUE(WaitForStartScreen((folder / "log.app.txt").string())) << game.Stderr();
    ASSERT_TRUE(TakeScreenshot(window, folder.string(), "screenshot_001.png")) << game.Stderr();
    // The log, the settings and the listings are read only after this, when the game can no longer
    // change them.
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();

    const std::string log = ReadFile((folder / "log.app.txt").string());
    EXPECT_NE(log.find("Loaded assets"), std::string::npos) << log;
    EXPECT_NE(log.find("Screenshot saved as \"screenshot_001.png\""), std::string::npos) << log;
    EXPECT_EQ(ErrorLines(log), "");
    // The start screen: its logo and buttons are drawn.
    auto shot = LoadScreenshot((folder / "screenshot_001.png").string());
    ASSERT_NE(shot, nullptr);
    // A plain area gives 0. More than 2 in 100 pixels must differ clearly from the region's most
    // common colour, which an empty background would not reach.
    EXPECT_GT(RegionDetail(*shot, 760, 220, 1160, 420), 0.02) << "logo";
    EXPECT_GT(RegionDetail(*shot, 760, 700, 1160, 750), 0.02) << "start button";
    EXPECT_NE(StoredValue(ReadFile((folder / "config/settings.xml").string()), "currentProfile"), "");

    EXPECT_EQ(Listing(prefix.string()), before) << "the game changed its prefix";
    // The prefix is absolute, so the link has to hold the full path, whatever folder the game was
    // started in.
    EXPECT_EQ(fs::read_symlink(folder / "res"), prefix / "share/brimkettle/res");
    // Everything written outside the game folder: only the test's own output,
    // and what the sound and graphics libraries keep per user in their own
    // places (the sound server's cookie, a shader cache).
    for (const std::string& file : FilesUnder(scratch.string())) {
        // True when the path begins with `folder`. The slash at the end of the names keeps a
        // neighbour such as "xdg/brimkettle2/" from passing.
        auto under = [&](const char* folder) { return file.rfind(folder, 0) == 0; };
        const bool inFolder = under("xdg/brimkettle/");
        // prefix.install.txt is the log that InstallInto writes beside the prefix. Files in
        // prefix/ can be let through here because the listings have already been compared.
        const bool ours = under("out/") || under("prefix/") || file == "prefix.install.txt";
        const bool libraries = under("home/.config/pulse/") || under("home/.cache/");
        EXPECT_TRUE(inFolder || ours || libraries) << "written outside the game folder: " << file;
    }
}

TEST_F(InstalledGameTest, AMovedPrefixIsFollowedAndTheDefaultFolderKeepsTheSettings) {
    GameWindow window;
    ASSERT_TRUE(window.Ok()) << "no X display";
    // A player's folder from an earlier install that has since moved away.
    const fs::path folder = scratch / "home/.local/share/brimkettle";
    // The size is stored before the game starts, then awaited on the window, and must still be in
    // the file after the game has ended.
    ASSERT_TRUE(WriteFileText((folder / "config/settings.xml").string(),
                              "<?xml version=\"1.0\"?>\n<data>\n\t<screen_height "
                              "value=\"720\"/>\n\t<screen_width value=\"1280\"/>\n</data>\n"));
    // A link may be made to a target that does not exist, so both dangle from the start. hud.xml
    // has none yet: the game has to replace two links and add a third.
    fs::create_directory_symlink(scratch / "gone/share/brimkettle/res", folder / "res");
    fs::create_symlink(scratch / "gone/share/brimkettle/config/gui.xml", folder / "config/gui.xml");

    // The empty XDG_DATA_HOME removes the variable, which leaves the folder under HOME. The start
    // folder is `scratch`, so files written relative to it would turn up in the last two checks.
    ChildProcess game(
        InstalledGameSpec((prefix / "bin/brimkettle").string(), scratch.string(), (scratch / "out").string(),
                          {{"HOME", (scratch / "home").string()}, {"XDG_DATA_HOME", ""}}, false));
    ASSERT_TRUE(window.WaitForSize(1280, 720, 20000)) << window.Width() << " x " << window.Height() << "\n"
                                                      << game.Stderr();
    EXPECT_TRUE(game.WaitForOutput("loaded profile: ", 10000)) << game.Stdout();
    Pause(500);
    int exitStatus = -1;
    // The status stays negative while the game runs. Up to ten requests are sent, each given 2 s,
    // and the first real status ends the loop; if none comes, the -1 fails the assertion.
    for (int attempt = 0; attempt < 10 && exitStatus < 0; ++attempt) {
        window.RequestClose();
        exitStatus = game.WaitExit(2000);
    }
    ASSERT_EQ(exitStatus, 0) << game.Stderr();

    EXPECT_EQ(fs::read_symlink(folder / "res"), prefix / "share/brimkettle/res");
    EXPECT_EQ(fs::read_symlink(folder / "config/gui.xml"), prefix / "share/brimkettle/config/gui.xml");
    EXPECT_EQ(fs::read_symlink(folder / "config/hud.xml"), prefix / "share/brimkettle/config/hud.xml");
    const std::string settings = ReadFile((folder / "config/settings.xml").string());
    // The start has written links into this same config/ folder, and the stored size must have
    // outlived that.
    EXPECT_EQ(StoredValue(settings, "screen_width"), "1280") << settings;
    EXPECT_EQ(StoredValue(settings, "screen_height"), "720") << settings;
    const std::string log = ReadFile((folder / "log.app.txt").string());
    EXPECT_NE(log.find("Loaded assets"), std::string::npos) << log;
    EXPECT_EQ(ErrorLines(log), "");
    // Nothing lands where the game was started.
    EXPECT_FALSE(fs::exists(scratch / "log.app.txt"));
    EXPECT_FALSE(fs::exists(scratch / "config"));
}

// No folder can be made for the player's files: the game says so and ends,
// before it writes anything anywhere.
TEST_F(InstalledGameTest, AGameFolderThatCannotBeMadeEndsTheGameWithTheReason) {
    fs::create_directories(scratch / "locked");
    // HOME itself takes no new entry, so the path already fails at .local, its first missing
    // folder.
    MakeReadOnly((scratch / "locked").string());
    MakeReadOnly(prefix.string());
    // Both listings are taken after the modes were changed, so that only what the game does can
    // make a difference.
    const auto lockedBefore = Listing((scratch / "locked").string());
    const auto prefixBefore = Listing(prefix.string());
    ChildProcess game(InstalledGameSpec(
        (prefix / "bin/brimkettle").string(), (prefix / "bin").string(), (scratch / "out").string(),
        {{"HOME", (scratch / "locked").string()}, {"XDG_DATA_HOME", ""}}, true));
    // No window is opened or closed by the test here: the game must end by itself within the 20 s.
    const int status = game.WaitExit(20000);
    // This status comes from the failed hook and not from the game, so it says nothing about how
    // the game behaves.
    if (status == 123)
        GTEST_SKIP() << "root cannot give up overriding file modes here";
    EXPECT_EQ(status, 1) << game.Stderr();
    const std::string err = game.Stderr();
    EXPECT_NE(
        err.find("Cannot prepare the game folder " + (scratch / "locked/.local/share/brimkettle").string()),
        std::string::npos)
        << err;
    EXPECT_NE(err.find("Permission denied"), std::string::npos) << err;
    // The folder was empty before, so even a lone .local left behind would make the listings
    // differ.
    EXPECT_EQ(Listing((scratch / "locked").string()), lockedBefore);
    EXPECT_EQ(Listing(prefix.string()), prefixBefore);
}

} // namespace
