/*
 * Starts the game in a prepared folder with damaged, unreadable or misnamed files or with
 * restricted outputs, and checks its exit status, its log and the files it leaves. ChildProcess
 * launches are built by GameLaunch, whose child gives up root's power to ignore file modes before
 * the game starts; the finished-level test uses GameProcess instead. The order matters: files are
 * set up first, a snapshot is taken where one is compared, and results are read only after SIGTERM
 * has ended the game. Table cases get a numbered folder each, so none meets the files of another.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "harness/GameHarness.h"
#include "harness/PlayHelpers.h"

// The real game with the player's stored files damaged, unreadable or taken
// by another player's name, and with its outputs cut: whatever it meets, what
// a player stored is still there afterwards and the game plays on.
namespace {

using namespace harness;
namespace fs = std::filesystem;

// Root reads files of mode 000; the game must meet them as a player does.
// Root regains its permitted set on exec from the bounding set, so the
// capabilities leave that too.
bool DropModeOverride() {
    if (::geteuid() != 0)
        return true;
    const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    for (int cap : caps)
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
            return false;
    // Pid 0 in the header means the calling thread. The current sets are read first so that just
    // the two bits change; writing back the zeroed data would take away the other capabilities as
    // well.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int cap : caps) {
        // Version 3 spreads the capabilities over two 32-bit words. Both numbers here are below
        // 32, so they sit in word 0: CAP_DAC_OVERRIDE is 1 and gives mask 2, CAP_DAC_READ_SEARCH
        // is 2 and gives mask 4.
        const unsigned bit = 1u << cap;
        data[0].effective &= ~bit;
        data[0].permitted &= ~bit;
        // On exec, root's new permitted set is built from the inheritable set as well as the
        // bounding set, so a bit left here would come back.
        data[0].inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

// The game in its folder without sound, its outputs beside its log; `more`
// runs in the child before the game starts.
ProcessLaunch GameLaunch(const std::string& dir, std::function<bool()> more = nullptr, bool sound = false) {
    ProcessLaunch launch;
    launch.exe = GameExecutable();
    launch.workDir = dir;
    launch.stdoutPath = dir + "/stdout.txt";
    launch.stderrPath = dir + "/stderr.txt";
    if (!sound)
        launch.env = {{"PULSE_SERVER", NO_SOUND}};
    // Captures `more` by value because the launch outlives this call. The capabilities go first,
    // and an empty `more` counts as success.
    launch.beforeExec = [more] { return DropModeOverride() && (!more || more()); };
    return launch;
}

// The name goes in unescaped, so it must hold no XML special characters; `more` must be whole
// elements. Both sweets of level 2 are marked as introduced, so that level starts without
// introduction pages.
std::string Profile(const std::string& name, int level, const std::string& more = "") {
    return "<?xml version=\"1.0\"?>\n<data>\n\t<name value=\"" + name +
           "\"/>\n\t<currentLevelNumber value=\"" + std::to_string(level) +
           "\"/>\n\t<introducedSweets_1 value=\"1\"/>\n\t<introducedSweets_2 value=\"1\"/>\n" + more +
           "</data>\n";
}

// The age decides which profile counts as saved last: with 3000 and 2000 seconds, the second file
// is the newer one. A failed ASSERT in here leaves this helper but does not stop the calling test.
void WriteAged(const std::string& path, const std::string& bytes, int ageSeconds) {
    ASSERT_TRUE(WriteFileText(path, bytes));
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
}

// Kind, mode, size and link target: what "left alone" must keep.
std::string Describe(const std::string& path) {
    // lstat looks at the link itself, so a link that points to itself can still be described,
    // where stat would fail on it.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "none";
    // The mode includes the file type, so a FIFO replaced by a plain file shows up. A link to
    // settings.xml gives "41471/12->settings.xml": decimal mode, then the length of the target.
    std::string text = std::to_string(st.st_mode) + "/" + std::to_string(st.st_size);
    if (S_ISLNK(st.st_mode))
        text += "->" + fs::read_symlink(path).string();
    return text;
}

class StoredFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Ok()) << "no X display"; }
    // SIGTERM once the window is up; the exit status.
    int EndWithTerm(ChildProcess& game) {
        // -2 sets a window that never came up apart from the exit statuses the tests expect. No
        // signal is sent then.
        if (!window.WaitForWindow())
            return -2;
        ::kill(game.pid, SIGTERM);
        return game.WaitExit(20000);
    }
    GameWindow window;
};

TEST_F(StoredFilesTest, UnreadableSettingsKeepThePlayerOnTheProfilePlayedLast) {
    // The cut at 30 characters falls right after the tab that follows <data>, so that case keeps
    // an open root element and loses the name Gramps.
    const std::string settings = "<?xml version=\"1.0\"?>\n<data>\n\t<currentProfile value=\"Gramps\"/>\n"
                                 "\t<screen_width value=\"960\"/>\n</data>\n";
    // Each case turns the intact settings into one kind of damage. The oversized file is the valid
    // text extended with zeros to 67108865 bytes, one more than 64 MiB.
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> damage;
        const char* logged;
        bool copyKept; // then the settings may be replaced at the end
    } cases[] = {
        {"mode 000", [](const std::string& f) { ::chmod(f.c_str(), 0); }, "(Permission denied)", false},
        // A run killed before its first exit stored a profile, no settings.
        {"missing", [](const std::string& f) { fs::remove(f); }, "No settings file", true},
        {"unparsable", [](const std::string& f) { WriteFileText(f, "\x89PNG\r\n\x1a\n not settings"); },
         "could not be parsed", true},
        {"cut before the profile", [&](const std::string& f) { WriteFileText(f, settings.substr(0, 30)); },
         "is damaged", true},
        {"larger than any read",
         [](const std::string& f) { fs::resize_file(f, static_cast<uintmax_t>(64) * 1024 * 1024 + 1); },
         "too large", false},
        {"link loop",
         [](const std::string& f) {
             // A relative target is resolved from the link's own folder, so the link points to
             // itself and opening it fails with ELOOP.
             fs::remove(f);
             fs::create_symlink("settings.xml", f);
         },
         "(Too many levels of symbolic links)", false},
        {"FIFO",
         [](const std::string& f) {
             fs::remove(f);
             ::mkfifo(f.c_str(), 0644);
         },
         "not a regular file", false},
    };
    // The loop variable must stay a reference: its distance from the start of the array numbers
    // the folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir =
            PrepareFolder(std::string("stored_settings_") + std::to_string(&c - cases), {false});
        const std::string file = dir + "/config/settings.xml";
        ASSERT_TRUE(WriteFileText(file, settings));
        WriteAged(dir + "/config/profiles/gramps.xml", Profile("Gramps", 3), 3000);
        WriteAged(dir + "/config/profiles/oldjoe.xml", Profile("Old Joe", 12), 2000);
        c.damage(file);
        const std::string before = Describe(file);
        // Contents are read just for cases that expect a copy. Opening the FIFO for reading would
        // wait for a writer, and the mode 000 file is closed to an ordinary user.
        const std::string bytes = c.copyKept ? ReadFile(file) : "";

        ChildProcess game(GameLaunch(dir));
        ASSERT_EQ(EndWithTerm(game), 0) << game.Stderr();
        // The settings named Gramps, but that name is lost with them. Old Joe's file is 2000
        // seconds old against 3000 for Gramps, so it is the one saved last.
        EXPECT_EQ(LoadedProfileName(game.Stdout()), "Old Joe") << game.Stdout();
        const std::string log = ReadFile(dir + "/log.app.txt");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("playing on with the one saved last, ~config/profiles/oldjoe.xml~"),
                  std::string::npos)
            << log;
        if (c.copyKept) {
            EXPECT_EQ(ReadFile(file + ".damaged"), bytes);
            EXPECT_EQ(StoredValue(ReadFile(file), "currentProfile"), "Old Joe");
        } else {
            // Without a copy of the old content, replacing the file would lose it, so kind, mode,
            // size and link target must all be unchanged.
            EXPECT_EQ(Describe(file), before);
            EXPECT_NE(log.find("it could not be read and no copy of it exists. The old file is kept."),
                      std::string::npos)
                << log;
        }
        // The profiles are as they were: nothing was played.
        EXPECT_EQ(StoredValue(ReadFile(dir + "/config/profiles/oldjoe.xml"), "currentLevelNumber"), "12");
        EXPECT_EQ(StoredValue(ReadFile(dir + "/config/profiles/gramps.xml"), "currentLevelNumber"), "3");
        ::chmod(file.c_str(), 0644);
    }
}

TEST_F(StoredFilesTest, AnUnreadableProfileIsLeftAloneAndTheSettingsKeepNamingIt) {
    const std::string dir = PrepareFolder("stored_profile_unread", {false});
    const std::string gramps = dir + "/config/profiles/gramps.xml";
    ASSERT_TRUE(
        WriteFileText(dir + "/config/settings.xml",
                      "<?xml version=\"1.0\"?>\n<data>\n\t<currentProfile value=\"Gramps\"/>\n</data>\n"));
    ASSERT_TRUE(WriteFileText(gramps, Profile("Gramps", 20, "\t<score value=\"999999\"/>\n")));
    // Taken before the mode is cleared; the file becomes readable again for the comparison only
    // once the mode is restored.
    const std::string bytes = ReadFile(gramps);
    ::chmod(gramps.c_str(), 0);
    ChildProcess game(GameLaunch(dir));
    ASSERT_EQ(EndWithTerm(game), 0) << game.Stderr();
    const std::string log = ReadFile(dir + "/log.app.txt");
    EXPECT_NE(log.find("~config/profiles/gramps.xml~ cannot be read (Permission denied)"), std::string::npos)
        << log;
    EXPECT_NE(LoadedProfileName(game.Stdout()), "Gramps");
    ::chmod(gramps.c_str(), 0644);
    EXPECT_EQ(ReadFile(gramps), bytes);
    // The game ran with another profile, yet storing that name would make the player lose Gramps
    // at the next start.
    EXPECT_EQ(StoredValue(ReadFile(dir + "/config/settings.xml"), "currentProfile"), "Gramps");
}

// A profile whose stored name maps onto another player's file: a finished
// level goes to the file it was read from, and the next run finds it again.
TEST_F(StoredFilesTest, AFinishedLevelIsSavedToTheFileTheProfileCameFrom) {
    const std::string dir = PrepareFolder("stored_profile_name", {false});
    const std::string gramps = dir + "/config/profiles/gramps.xml";
    ASSERT_TRUE(WriteFileText(gramps, Profile("Gramps", 20, "\t<score value=\"999999\"/>\n")));
    const std::string grampsBytes = ReadFile(gramps);
    // tester.xml holds the name Gramps at level 2, while gramps.xml is at level 20. Saving by name
    // would overwrite level 20 with level 3.
    ASSERT_TRUE(WriteTester(dir, Profile("Gramps", 2)));
    {
        GameProcess game(dir, {{"PULSE_SERVER", NO_SOUND}});
        ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
        ASSERT_TRUE(StartLevelFromMenu(window, game, 2)) << game.Stdout();
        // Which child wants which sweet is unknown, so each round tries all four pairs of slot and
        // stack. The output is checked after each drag, so dragging stops as soon as the level is
        // finished.
        const bool finished = WaitFor(
            [&] {
                for (int slot : {2, 3})
                    for (int stack : {0, 1}) {
                        window.Drag(StackX(stack, 2), STACK_Y, DoorX(slot), DOOR_Y);
                        if (game.Stdout().find("finished level 2") != std::string::npos)
                            return true;
                    }
                return false;
            },
            60000);
        ASSERT_TRUE(finished) << game.Stdout();
        // Waits for the save while the game still runs, which shows that the level is stored when
        // it is finished and not just at exit.
        EXPECT_TRUE(WaitFor(
            [&] {
                return StoredValue(ReadFile(dir + "/config/profiles/tester.xml"), "currentLevelNumber") ==
                       "3";
            },
            5000));
        ::kill(game.pid, SIGTERM);
        ASSERT_EQ(game.WaitExit(20000), 0) << game.Stderr();
    }
    EXPECT_EQ(ReadFile(gramps), grampsBytes);
    const std::string settings = ReadFile(dir + "/config/settings.xml");
    EXPECT_EQ(StoredValue(settings, "currentProfileFile"), "tester") << settings;
    // The next run continues where this one stopped.
    GameProcess again(dir, {{"PULSE_SERVER", NO_SOUND}});
    ASSERT_TRUE(window.WaitForWindow()) << again.Stderr();
    Pause(800);
    ASSERT_TRUE(ClickUntilOutput(window, again, Menu::START_X, Menu::START_Y, "Game.GenerateLevel: 3"))
        << again.Stdout();
    ::kill(again.pid, SIGTERM);
    ASSERT_EQ(again.WaitExit(20000), 0);
    EXPECT_EQ(ReadFile(gramps), grampsBytes);
}

// Outputs the game cannot write any more, and what a save cut short left.
TEST_F(StoredFilesTest, CutOutputsAndLeftoversDoNotEndTheGame) {
    // This child exits at once and is reaped, which leaves the pid of a process that has ended. It
    // uses _exit so that it neither flushes the test's copied output buffers nor runs its exit
    // handlers.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string goneTemp = ".tmp-" + std::to_string(gone) + "-0a1b2c";
    // The test's own pid stands for a save in progress, because this process lives for as long as
    // the game runs.
    const std::string liveTemp = ".tmp-" + std::to_string(::getpid()) + "-0a1b2c";
    // prepare, inChild and check may each be empty; the loop tests the first and last, GameLaunch
    // the middle one.
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> prepare;
        std::function<bool()> inChild;
        bool sound;
        std::function<void(const std::string& dir)> check;
    } cases[] = {
        {"standard output is a pipe nobody reads", nullptr,
         [] {
             // The pipe is made in the child, so once its read end is closed no process can read
             // it. Writing to standard output then raises SIGPIPE or fails with EPIPE.
             int fds[2];
             if (::pipe(fds) != 0)
                 return false;
             ::close(fds[0]);
             return ::dup2(fds[1], 1) == 1;
         },
         false,
         [](const std::string& dir) {
             EXPECT_NE(ReadFile(dir + "/log.app.txt").find("Terminate request by signal 15."),
                       std::string::npos);
         }},
        {"the log file on a full disk",
         [](const std::string& dir) { fs::create_symlink("/dev/full", dir + "/log.app.txt"); }, nullptr,
         false,
         [](const std::string& dir) {
             const std::string err = ReadFile(dir + "/stderr.txt");
             const std::string warning = "cannot be written any more (No space left on device)";
             EXPECT_NE(err.find(warning), std::string::npos) << err;
             // The first and last match coincide only if the warning occurs once. Writes to
             // /dev/full always fail, so a warning per log line would repeat it.
             EXPECT_EQ(err.find(warning), err.rfind(warning)) << "one warning only\n" << err;
             EXPECT_NE(ReadFile(dir + "/stdout.txt").find("Storing configuration"), std::string::npos);
         }},
        {"a file-size limit below the sound server's shared memory", nullptr,
         [] {
             // The limit of 16777216 bytes survives exec. Growing a file past it raises SIGXFSZ,
             // or fails with EFBIG if that signal is ignored.
             const rlimit limit{16 * 1024 * 1024, 16 * 1024 * 1024};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         true, nullptr},
        {"temporaries of saves that were cut short",
         [&](const std::string& dir) {
             // The names differ only in the pid they carry: leftovers of the ended process must
             // go, both beside the settings and among the profiles, while the live one must stay.
             WriteFileText(dir + "/config/settings.xml" + goneTemp, "<data><cut");
             WriteFileText(dir + "/config/profiles/gramps.xml" + goneTemp, "<data><cut");
             WriteFileText(dir + "/config/settings.xml" + liveTemp, "a save going on");
         },
         nullptr, false,
         [&](const std::string& dir) {
             EXPECT_FALSE(fs::exists(dir + "/config/settings.xml" + goneTemp));
             EXPECT_FALSE(fs::exists(dir + "/config/profiles/gramps.xml" + goneTemp));
             EXPECT_TRUE(fs::exists(dir + "/config/settings.xml" + liveTemp));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir =
            PrepareFolder(std::string("stored_outputs_") + std::to_string(&c - cases), {false});
        if (c.prepare)
            c.prepare(dir);
        ChildProcess game(GameLaunch(dir, c.inChild, c.sound));
        const int status = EndWithTerm(game);
        EXPECT_EQ(status, 0) << game.Stderr();
        // A failed case skips its own checks but lets the remaining cases run, which an ASSERT
        // here would prevent.
        if (status != 0)
            continue;
        EXPECT_TRUE(FileExists(dir + "/config/settings.xml")) << "the settings were stored";
        if (c.check)
            c.check(dir);
    }
}

} // namespace
