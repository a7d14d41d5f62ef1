#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "harness/GameHarness.h"
#include "platform/os/OsFiles.h"
#include "support/LogLines.h"

// The built game, run as a player would start it: in a folder of its own, with
// real X events sent to its window from outside.
namespace {

using namespace harness;

// A fresh folder for the game; a stale log from an earlier run in it must be
// emptied, not appended to.
std::string PrepareFolderWithOldLog(const std::string& name) {
    const std::string dir = PrepareFolder(name);
    os::WriteFileAtomic(dir + "/log.app.txt", "old content\r\n");
    return dir;
}

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window.Ok())
            FAIL() << "no X display (DISPLAY is not set or the server is gone)";
    }
    Window WaitForGameWindow() { return window.WaitForWindow() ? window.window : 0; }
    void ExpectCleanLog(const std::string& dir) {
        const std::string log = ReadFile(dir + "/log.app.txt");
        bool ok = false;
        const auto lines = testlog::SplitLines(log, "\r\n", &ok);
        EXPECT_TRUE(ok) << log;
        ASSERT_GE(lines.size(), 2u) << log;
        EXPECT_EQ(lines[0], "App Log v1.0");
        bool eventManagerOk = false;
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_TRUE(testlog::HasTimePrefix(lines[i])) << lines[i];
            if (lines[i].size() > 11 && lines[i].substr(11) == "LOAD     | TEVENTMANAGER.INIT(): OK")
                eventManagerOk = true;
        }
        EXPECT_TRUE(eventManagerOk) << log;
        EXPECT_EQ(log.find("old content"), std::string::npos);
    }
    GameWindow window;
};

TEST_F(ExecutableTest, EscapeEndsTheGameAndShutDownRuns) {
    const std::string dir = PrepareFolderWithOldLog("scratch_escape");
    GameProcess game(dir);
    ASSERT_NE(WaitForGameWindow(), 0u) << ReadFile(dir + "/stderr.txt");

    int status = -1;
    // Repeat until it lands: the first press may come before the game polls.
    // Keys go to the focused window, as after a click on it under a window
    // manager; held as long as a finger would, since the keyboard is read
    // once per update step.
    for (int attempt = 0; attempt < 40 && status < 0; ++attempt) {
        window.TapKey(XK_Escape, 120);
        status = game.WaitExit(500);
    }
    ASSERT_EQ(status, 0) << ReadFile(dir + "/stderr.txt");

    const std::string out = ReadFile(dir + "/stdout.txt");
    EXPECT_NE(out.find("exit now"), std::string::npos) << out;
    EXPECT_NE(out.find("Storing configuration"), std::string::npos) << out;
    ExpectCleanLog(dir);
}

TEST_F(ExecutableTest, CloseRequestEndsTheGameAndShutDownRuns) {
    const std::string dir = PrepareFolderWithOldLog("scratch_close");
    GameProcess game(dir);
    ASSERT_NE(WaitForGameWindow(), 0u) << ReadFile(dir + "/stderr.txt");

    window.RequestClose();
    ASSERT_EQ(game.WaitExit(20000), 0) << ReadFile(dir + "/stderr.txt");

    const std::string out = ReadFile(dir + "/stdout.txt");
    EXPECT_EQ(out.find("exit now"), std::string::npos) << out;
    EXPECT_NE(out.find("Storing configuration"), std::string::npos) << out;
    ExpectCleanLog(dir);
}

TEST(ExecutableWithoutDisplayTest, UncreatableLogFileEndsTheProgram) {
    const std::string dir = "scratch_nolog";
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(os::CreateDir(dir));
    // A folder where the log file should be: it can be neither emptied nor written.
    ASSERT_TRUE(os::CreateDir(dir + "/log.app.txt"));
    const std::string cmd = "cd '" + dir + "' && '" + GameExecutable() + "' > stdout.txt 2> stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = ReadFile(dir + "/stderr.txt");
    EXPECT_NE(err.find("Cannot create logfile: log.app.txt"), std::string::npos) << err;
}

// Ctrl-C and the end of a desktop session are terminate requests: the loop
// ends normally, shut-down runs, the status is 0.
TEST_F(ExecutableTest, TerminateSignalsEndTheGameAndShutDownRuns) {
    const struct {
        const char* what;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        const std::string dir = PrepareFolderWithOldLog(std::string("scratch_signal_") + c.what);
        GameProcess game(dir);
        const Window w = WaitForGameWindow();
        ASSERT_NE(w, 0u) << c.what << "\n" << ReadFile(dir + "/stderr.txt");
        ASSERT_EQ(kill(game.pid, c.signal), 0);
        ASSERT_EQ(game.WaitExit(20000), 0) << c.what << "\n" << ReadFile(dir + "/stderr.txt");

        const std::string out = ReadFile(dir + "/stdout.txt");
        EXPECT_NE(out.find("Storing configuration"), std::string::npos) << c.what << "\n" << out;
        EXPECT_NE(ReadFile(dir + "/log.app.txt")
                      .find("APP.RUN(): Terminate request by signal " + std::to_string(c.signal) + "."),
                  std::string::npos)
            << ReadFile(dir + "/log.app.txt");
        ExpectCleanLog(dir);
        // Gone from the screen, not left behind by a stuck process.
        EXPECT_TRUE(window.WaitForNoWindow(5000));
    }
}

// Another program destroying the window, or cutting the game's X connection,
// ends the game as the close button does: no crash, no loop without a window.
TEST_F(ExecutableTest, WindowLostToAnotherClientEndsTheGame) {
    const struct {
        const char* what;
        void (*act)(Display*, Window);
    } cases[] = {
        {"destroyed", [](Display* d, Window w) { XDestroyWindow(d, w); }},
        {"client killed", [](Display* d, Window w) { XKillClient(d, w); }},
    };
    for (const auto& c : cases) {
        const std::string dir = PrepareFolderWithOldLog(std::string("scratch_lost_") + c.what);
        GameProcess game(dir);
        const Window w = WaitForGameWindow();
        ASSERT_NE(w, 0u) << c.what << "\n" << ReadFile(dir + "/stderr.txt");
        // Let a few frames pass so the loss comes in the middle of play.
        Pause(300);
        c.act(window.display, w);
        window.Sync();
        ASSERT_EQ(game.WaitExit(20000), 0) << c.what << "\n" << ReadFile(dir + "/stderr.txt");
        const std::string out = ReadFile(dir + "/stdout.txt");
        EXPECT_NE(out.find("Storing configuration"), std::string::npos) << c.what << "\n" << out;
        ExpectCleanLog(dir);
    }
}

// A display number no server answers on.
std::string UnusedDisplay() {
    for (int n = 990; n > 900; --n) {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
            !std::filesystem::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
    return ":999";
}

// Runs the game to its end with the given environment; returns the status.
int RunToEnd(const std::string& dir, const std::map<std::string, std::string>& env) {
    GameProcess game(dir, env);
    return game.WaitExit(30000);
}

TEST(ExecutableWithoutDisplayTest, NoDisplayIsExplainedInOneSentence) {
    const std::string unused = UnusedDisplay();
    const struct {
        const char* what;
        std::string display;
        std::string expected;
    } cases[] = {
        {"no server", unused, "Brimkettle cannot reach the X display \"" + unused + "\";"},
        // an empty value removes the variable
        {"DISPLAY not set", "", "Brimkettle found no X display to open its window on (DISPLAY is not set);"},
    };
    for (const auto& c : cases) {
        const std::string dir = PrepareFolderWithOldLog(std::string("scratch_nodisplay_") +
                                                        (c.display.empty() ? "unset" : "bad"));
        const int status = RunToEnd(dir, {{"DISPLAY", c.display}});
        EXPECT_NE(status, 0) << c.what;
        EXPECT_NE(status, -1) << c.what << ": still running";
        const std::string err = ReadFile(dir + "/stderr.txt");
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << "\n" << err;
        EXPECT_NE(err.find("xvfb-run -s '-screen 0 1920x1080x24' ./run"), std::string::npos) << err;
        EXPECT_NE(err.find("Failed to initialize graphics! No render engine available."), std::string::npos)
            << err;
        // The reason is in the log too, not only on the console.
        const std::string log = ReadFile(dir + "/log.app.txt");
        EXPECT_NE(log.find("Cannot open the window: cannot connect to the X display."), std::string::npos)
            << log;
        EXPECT_FALSE(std::filesystem::exists(dir + "/config/settings.xml")) << "no settings without a window";
    }
}

// An X server of our own, with or without the GLX extension.
class PrivateServer {
public:
    // A server that names its display may still be unreachable for a moment
    // on a busy machine (or lose its socket to one ending on the same number):
    // only a display a client has reached counts, else another is started.
    // A client that reaches a display of the expected kind (with GLX or
    // without) has reached ours: on a machine where other servers come and
    // go, a number can briefly lead to another one.
    explicit PrivateServer(bool glx) {
        for (int attempt = 0; attempt < 3 && display.empty(); ++attempt) {
            Start(glx);
            if (!display.empty() && !Reachable(glx)) {
                Stop();
                display.clear();
            }
        }
    }
    ~PrivateServer() { Stop(); }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    static bool Available() { return std::system("command -v Xvfb > /dev/null 2>&1") == 0; }

    pid_t pid = -1;
    std::string display;

private:
    bool Reachable(bool glx) const {
        // Generous: suites side by side each start servers of their own, and
        // a loaded machine can take seconds to bring one up.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end) {
            if (Display* d = XOpenDisplay(display.c_str())) {
                int opcode = 0, event = 0, error = 0;
                const bool hasGlx = XQueryExtension(d, "GLX", &opcode, &event, &error) != 0;
                XCloseDisplay(d);
                return hasGlx == glx;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Start(bool glx) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            // -noreset: the probe's client leaving must not send the server
            // through a reset while the game is about to connect.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                   glx ? "+extension" : "-extension", "GLX", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n > 0)
            display = ":" + std::to_string(std::atoi(buf));
    }
};

// The X server ending under the game (the desktop session is over) is the
// same broken connection as a killed client.
TEST(ExecutableOnPrivateServerTest, ServerEndingEndsTheGame) {
    if (!PrivateServer::Available())
        GTEST_SKIP() << "no Xvfb to start a server of our own";
    PrivateServer server(true);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    const std::string dir = PrepareFolderWithOldLog("scratch_server_ended");
    // The start-up phases are logged, so the test can wait for the first frame.
    GameProcess game(dir, {{"DISPLAY", server.display}, {"BK_STARTUP_PHASES", "1"}});
    {
        std::unique_ptr<GameWindow> window;
        WaitFor(
            [&] {
                window = std::make_unique<GameWindow>(server.display);
                return window->Ok();
            },
            5000);
        ASSERT_TRUE(window->Ok());
        ASSERT_TRUE(window->WaitForWindow()) << ReadFile(dir + "/stderr.txt");
    }
    // The session ends under a game that is up and drawing: a server gone
    // while the OpenGL library is still setting up its context (which it
    // finishes only with the first frame presented) makes that library abort
    // inside Xlib, which no code of ours can catch.
    ASSERT_TRUE(WaitForFileText(dir + "/log.app.txt", "startup phase=first_frame", 30000))
        << ReadFile(dir + "/log.app.txt");
    server.Stop();
    ASSERT_EQ(game.WaitExit(20000), 0) << ReadFile(dir + "/stderr.txt");
    EXPECT_NE(ReadFile(dir + "/stdout.txt").find("Storing configuration"), std::string::npos);
    // The log says why the game ended.
    EXPECT_NE(ReadFile(dir + "/log.app.txt")
                  .find("The game ends: the connection to the X display \"" + server.display + "\" was lost"),
              std::string::npos)
        << ReadFile(dir + "/log.app.txt");
}

TEST(ExecutableWithoutDisplayTest, DisplayWithoutOpenGLIsExplained) {
    if (!PrivateServer::Available())
        GTEST_SKIP() << "no Xvfb to start a server without GLX";
    PrivateServer server(false);
    ASSERT_FALSE(server.display.empty()) << "Xvfb without GLX did not start";
    const std::string dir = PrepareFolderWithOldLog("scratch_noglx");
    const int status = RunToEnd(dir, {{"DISPLAY", server.display}});
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "still running";
    const std::string err = ReadFile(dir + "/stderr.txt");
    EXPECT_NE(err.find("Brimkettle needs OpenGL (GLX 1.3) to draw its window, and the X display \"" +
                       server.display + "\" offers none;"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
    const std::string log = ReadFile(dir + "/log.app.txt");
    EXPECT_NE(log.find("Cannot open the window: the display offers no GLX 1.3."), std::string::npos) << log;
}

} // namespace
