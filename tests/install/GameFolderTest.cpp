/*
 * Checks three functions against real folders and variables: InstalledDataDir on a table of
 * program paths, UserGameFolder under changed environments, and LinkInstalledData on prefixes that
 * are built, moved or blocked. The tests that need files share a fixture that gives each an empty
 * folder named after it, and MakePrefix fills that with a small stand-alone install. After a call
 * the disk is read back through LinkTarget and Slurp, so where a link points and what can be read
 * through it are checked apart. The environment tests need no folder and put the variables back
 * after each case.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/OsGameFolder.h"

// Telling an installed run from one in the source or a build tree, finding
// the user's game folder, and linking the read-only data into it.
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, since an ofstream creates a file but no folders. Opening for
// output truncates, so a file that was there ends up holding just `text`.
void Touch(const fs::path& path, const std::string& text = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Looks at the link itself, so a dangling link still yields its target. A plain file or a missing
// path gives "", which fails a comparison with an expected target instead of throwing.
std::string LinkTarget(const fs::path& link) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(link, ec)) ? fs::read_symlink(link, ec).string() : "";
}

// Follows links, unlike LinkTarget, so text read through one shows that its target is there. A
// file that cannot be opened reads as "".
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Used under two aliases, so each suite carries the name of the function it tests while the set-up
// is shared. The folder stays after the test; the next run of the same test empties it.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        // Absolute, because link targets and data folders are compared as whole strings. The name
        // comes from the test alone, without its suite, so two tests of the same name would share
        // a folder.
        root = fs::absolute(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run left, or a first start would find the links already made. A
        // missing folder is no error here.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // A prefix laid out as cmake --install makes it.
    fs::path MakePrefix(const std::string& name) {
        // Returns the prefix, not the data folder: callers add share/brimkettle themselves. The
        // manifests hold known texts, so reading one through a link shows whose content it is.
        const fs::path p = root / name;
        Touch(p / "bin/brimkettle");
        Touch(p / "share/brimkettle/res/gfx/bg.png");
        Touch(p / "share/brimkettle/config/gui.xml", "gui");
        Touch(p / "share/brimkettle/config/hud.xml", "hud");
        return p;
    }
    fs::path root;
};

using InstalledDataDirTest = Scratch;

TEST_F(InstalledDataDirTest, OnlyAPrefixWithItsDataCountsAsInstalled) {
    MakePrefix("usr");
    // A build tree: the program beside its objects, not in a bin/.
    Touch(root / "build/release/brimkettle");
    // A source tree that happens to have a bin/ and a share/ with data.
    Touch(root / "src/bin/brimkettle");
    // This file is what tells the tree from an installed prefix: bin/ and share/brimkettle/res are
    // both there, yet "" is wanted.
    Touch(root / "src/CMakeLists.txt");
    fs::create_directories(root / "src/share/brimkettle/res");
    // A prefix whose data was removed, and one with res/ as a plain file.
    Touch(root / "bare/bin/brimkettle");
    // Touch makes res a plain file below, so a test for mere existence would accept this prefix.
    Touch(root / "flat/bin/brimkettle");
    Touch(root / "flat/share/brimkettle/res");
    // Debian's layout: the program in games/, its data in share/games/. Each
    // folder name goes with its own data folder only.
    Touch(root / "deb/games/brimkettle");
    fs::create_directories(root / "deb/share/games/brimkettle/res");
    // deb/bin/brimkettle sits in a prefix whose data is only in share/games/, and
    // mixed/games/brimkettle in one whose data is only in share/, so both must give "". srcdeb has
    // a matching pair but a CMakeLists.txt as well.
    Touch(root / "deb/bin/brimkettle");
    Touch(root / "mixed/games/brimkettle");
    fs::create_directories(root / "mixed/share/brimkettle/res");
    Touch(root / "srcdeb/games/brimkettle");
    Touch(root / "srcdeb/CMakeLists.txt");
    fs::create_directories(root / "srcdeb/share/games/brimkettle/res");

    const std::string r = root.string();
    // An empty `want` means not installed. The last two programs, a bare name and an empty path,
    // have no folder part to start from and must give "" too.
    const struct {
        std::string exe;
        std::string want;
    } cases[] = {
        {r + "/usr/bin/brimkettle", r + "/usr/share/brimkettle"},
        {r + "/build/release/brimkettle", ""},
        {r + "/src/bin/brimkettle", ""},
        {r + "/bare/bin/brimkettle", ""},
        {r + "/flat/bin/brimkettle", ""},
        {r + "/deb/games/brimkettle", r + "/deb/share/games/brimkettle"},
        {r + "/deb/bin/brimkettle", ""},
        {r + "/mixed/games/brimkettle", ""},
        {r + "/srcdeb/games/brimkettle", ""},
        {"brimkettle", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::InstalledDataDir(c.exe, "brimkettle"), c.want) << c.exe;
    // The data folder goes by the game's name.
    EXPECT_EQ(os::InstalledDataDir(r + "/usr/bin/brimkettle", "other"), "");
}

// Sets or clears environment variables for one test and puts them back.
class EnvGuard {
public:
    void Set(const char* name, std::optional<std::string> value) {
        // getenv points into the environment, which the change below may overwrite, so the old
        // value is copied first. A variable that was not set is kept as nullopt, apart from one
        // that was set but empty.
        const char* old = std::getenv(name);
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        Apply(name, value);
    }
    ~EnvGuard() {
        // Backwards, so that a name set twice ends with the value it had before the first Set.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            Apply(it->first.c_str(), it->second);
    }

private:
    // The 1 passed to setenv lets it replace a value that is already there.
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(UserGameFolderTest, FollowsTheBaseDirectoryRules) {
    // Absent, as opposed to the "" of the fourth case, which is set but empty; both must fall back
    // to HOME. The cases with a slash at the end check that it is not doubled: "/data/xdg/" gives
    // "/data/xdg/brimkettle".
    const std::optional<std::string> unset;
    const struct {
        std::optional<std::string> xdg, home;
        std::string want;
    } cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/brimkettle"},
        {"/data/xdg/", "/home/ann", "/data/xdg/brimkettle"},
        {unset, "/home/ann", "/home/ann/.local/share/brimkettle"},
        {"", "/home/ann", "/home/ann/.local/share/brimkettle"},
        // A relative value would make the folder depend on where the game starts.
        {"data/xdg", "/home/ann", "/home/ann/.local/share/brimkettle"},
        {unset, "/home/ann/", "/home/ann/.local/share/brimkettle"},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so both variables are restored before the next case sets them.
        EnvGuard env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(os::UserGameFolder("brimkettle"), c.want)
            << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST(UserGameFolderTest, WithoutAUsableHomeTheAccountsHomeIsUsed) {
    // HOME is first missing and then relative; with XDG_DATA_HOME cleared too, neither variable
    // offers a usable folder.
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>("x")}) {
        EnvGuard env;
        env.Set("XDG_DATA_HOME", std::nullopt);
        env.Set("HOME", home);
        // An empty result is accepted, as the account may have no usable home either; only a
        // folder that is given gets checked.
        const std::string folder = os::UserGameFolder("brimkettle");
        // Whatever the account says, never a folder relative to where the game starts.
        if (!folder.empty()) {
            EXPECT_EQ(folder.front(), '/') << folder;
            EXPECT_TRUE(folder.ends_with("/.local/share/brimkettle")) << folder;
        }
    }
}

using LinkInstalledDataTest = Scratch;

TEST_F(LinkInstalledDataTest, AFirstStartMakesAPrivateFolderWithTheDataLinkedIn) {
    const fs::path data = MakePrefix("usr") / "share/brimkettle";
    const fs::path user = root / "home/.local/share/brimkettle";
    std::string error;
    ASSERT_TRUE(os::LinkInstalledData(data.string(), user.string(), error)) << error;

    // res is linked as one folder, while the manifests are linked one by one inside a real
    // config/.
    EXPECT_EQ(LinkTarget(user / "res"), (data / "res").string());
    EXPECT_EQ(LinkTarget(user / "config/gui.xml"), (data / "config/gui.xml").string());
    EXPECT_EQ(LinkTarget(user / "config/hud.xml"), (data / "config/hud.xml").string());
    // Goes through the res link and so shows that the target can be reached, which comparing the
    // target's path does not.
    EXPECT_TRUE(fs::exists(user / "res/gfx/bg.png"));
    EXPECT_EQ(Slurp(user / "config/gui.xml"), "gui");
    // config/ is the user's own, to hold the settings and the profiles.
    EXPECT_FALSE(fs::is_symlink(user / "config"));
    for (const fs::path& folder : {root / "home/.local", root / "home/.local/share", user, user / "config"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        // The mask keeps the permission bits and drops the file type. 0700 is wanted on the
        // folders along the way as well, not only on the last one.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(LinkInstalledDataTest, LaterStartsKeepTheUsersFilesAndFollowAMovedPrefix) {
    const fs::path oldData = MakePrefix("old") / "share/brimkettle";
    const fs::path user = root / "game";
    std::string error;
    ASSERT_TRUE(os::LinkInstalledData(oldData.string(), user.string(), error)) << error;
    // Three files the links must leave alone: two beside or below the linked manifests, and one
    // beside the res link. They are read back after the prefix has moved.
    Touch(user / "config/settings.xml", "settings");
    Touch(user / "config/profiles/gramps.xml", "profile");
    Touch(user / "screenshot_001.png", "shot");
    // The same start again changes nothing.
    ASSERT_TRUE(os::LinkInstalledData(oldData.string(), user.string(), error)) << error;
    EXPECT_EQ(LinkTarget(user / "res"), (oldData / "res").string());

    // The prefix moves: the old one is gone, every link dangles.
    const fs::path newData = root / "new/share/brimkettle";
    // newData is only a path until this rename puts the files there, so it has to come before the
    // next call.
    fs::rename(root / "old", root / "new");
    ASSERT_TRUE(os::LinkInstalledData(newData.string(), user.string(), error)) << error;
    EXPECT_EQ(LinkTarget(user / "res"), (newData / "res").string());
    EXPECT_EQ(LinkTarget(user / "config/gui.xml"), (newData / "config/gui.xml").string());
    EXPECT_EQ(LinkTarget(user / "config/hud.xml"), (newData / "config/hud.xml").string());
    EXPECT_TRUE(fs::exists(user / "res/gfx/bg.png"));
    EXPECT_EQ(Slurp(user / "config/settings.xml"), "settings");
    EXPECT_EQ(Slurp(user / "config/profiles/gramps.xml"), "profile");
    EXPECT_EQ(Slurp(user / "screenshot_001.png"), "shot");
    // No temporary name may be left behind once the links have been replaced. Only the top folder
    // is looked at, not config/.
    for (const auto& entry : fs::directory_iterator(user))
        EXPECT_EQ(entry.path().filename().string().find(".relink"), std::string::npos) << entry.path();
}

// Two games started at once (a double click) both find the folder new.
TEST_F(LinkInstalledDataTest, GamesStartingTogetherAllGetTheirFolder) {
    const fs::path oldData = MakePrefix("old") / "share/brimkettle";
    const fs::path data = MakePrefix("usr") / "share/brimkettle";
    // A race shows only by chance, so the start is repeated: ten even rounds in which the children
    // also compete to make the folder itself, and ten odd ones that begin with links into `old`.
    // Each round has its own folder.
    for (int round = 0; round < 20; ++round) {
        const fs::path user = root / ("game" + std::to_string(round));
        // Odd rounds: every link is stale and gets replaced by all at once.
        std::string error;
        if (round % 2 == 1) {
            ASSERT_TRUE(os::LinkInstalledData(oldData.string(), user.string(), error)) << error;
        }
        std::vector<pid_t> children;
        for (int i = 0; i < 4; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                // The child is a copy of the whole test program, so it must not return into the
                // test loop. _exit ends it at once, without running exit handlers or writing out
                // buffers copied from the parent.
                std::string childError;
                if (os::LinkInstalledData(data.string(), user.string(), childError))
                    _exit(0);
                std::fprintf(stderr, "%s\n", childError.c_str());
                _exit(1);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            // WIFEXITED comes first, since an exit code exists only for a child that ended by
            // itself; one killed by a signal fails the round too.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << ": wait status " << status;
        }
        // Whichever child came last, the links must lead to `usr`, also in the odd rounds where
        // they began at `old`.
        EXPECT_EQ(LinkTarget(user / "res"), (data / "res").string()) << "round " << round;
        EXPECT_EQ(LinkTarget(user / "config/hud.xml"), (data / "config/hud.xml").string())
            << "round " << round;
    }
}

TEST_F(LinkInstalledDataTest, AManifestTheUserMadeIsNotReplaced) {
    const fs::path data = MakePrefix("usr") / "share/brimkettle";
    const fs::path user = root / "game";
    Touch(user / "config/gui.xml", "mine");
    std::string error;
    ASSERT_TRUE(os::LinkInstalledData(data.string(), user.string(), error)) << error;
    EXPECT_EQ(Slurp(user / "config/gui.xml"), "mine");
    // A manifest that is kept does not stop the missing one from being linked.
    EXPECT_EQ(LinkTarget(user / "config/hud.xml"), (data / "config/hud.xml").string());
}

TEST_F(LinkInstalledDataTest, AFileInTheWayIsReportedAndNothingIsTouched) {
    const fs::path data = MakePrefix("usr") / "share/brimkettle";
    // The folder asked for lies below this plain file, so it cannot be made and the call has to
    // return false.
    Touch(root / "share", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(os::LinkInstalledData(data.string(), (root / "share/brimkettle").string(), error));
    EXPECT_NE(error.find("share"), std::string::npos) << error;
    EXPECT_EQ(Slurp(root / "share"), "a file where the folder should be");

    // A folder that cannot be written: the link cannot be made.
    const fs::path locked = root / "locked";
    // config/ is there already, so the res link is what still has to be made in `locked` itself.
    fs::create_directories(locked / "config");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes this check in spite of the modes, and the call may then succeed, so its result
    // is judged only when writing is refused.
    const bool rootIgnoresModes = ::access(locked.c_str(), W_OK) == 0;
    // Emptied so that the text searched below comes from this call and not from the one before.
    error.clear();
    const bool ok = os::LinkInstalledData(data.string(), locked.string(), error);
    // Opened up before the expectations, so that the next run's remove_all can clear the folder
    // whatever they find.
    fs::permissions(locked, fs::perms::owner_all);
    if (!rootIgnoresModes) {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find("link"), std::string::npos) << error;
    }
}

} // namespace
