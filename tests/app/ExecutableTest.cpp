#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/OsFiles.h"
#include "support/LogLines.h"

// The built game, run as a player would start it: in a folder of its own, with
// real X events sent to its window from outside.
namespace {

using Clock = std::chrono::steady_clock;

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A variable for the game's environment: set to `value`, or removed when
// `value` is null.
struct EnvSetting {
    const char* name;
    const char* value;
};

class GameProcess {
public:
    explicit GameProcess(const std::string& dir, const std::vector<EnvSetting>& env = {}) {
        pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0)
                _exit(120);
            for (const auto& e : env) {
                if (e.value)
                    setenv(e.name, e.value, 1);
                else
                    unsetenv(e.name);
            }
            int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0)
                _exit(121);
            dup2(out, 1);
            dup2(err, 2);
            execl(BK_GAME_EXE, BK_GAME_EXE, static_cast<char*>(nullptr));
            _exit(122);
        }
    }
    ~GameProcess() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Exit status, or -1 when the game is still running after the timeout.
    int WaitExit(int timeoutMs) {
        int status = 0;
        const bool done = WaitFor(
            [&] {
                const pid_t r = waitpid(pid, &status, WNOHANG);
                return r == pid;
            },
            timeoutMs);
        if (!done)
            return -1;
        exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t pid = -1;
    bool exited = false;
};

Window FindWindowNamed(Display* d, Window w, const std::string& name) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        const bool match = name == title;
        XFree(title);
        if (match)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = FindWindowNamed(d, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

bool WindowIsMapped(Display* d, Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

std::string PrepareFolder(const std::string& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/config");
    // The game reads its manifests and pictures relative to its folder; the
    // settings it writes stay in the scratch folder.
    const char* src = std::getenv("BK_SOURCE_DIR");
    if (src) {
        std::error_code ec;
        std::filesystem::create_directory_symlink(std::filesystem::path(src) / "res", dir + "/res", ec);
        for (const char* manifest : {"gui.xml", "hud.xml"})
            std::filesystem::create_symlink(std::filesystem::path(src) / "config" / manifest,
                                            dir + "/config/" + manifest, ec);
    }
    // A stale log from an earlier run must be emptied, not appended to.
    os::WriteFileAtomic(dir + "/log.app.txt", "old content\r\n");
    return dir;
}

std::string Read(const std::string& path) {
    std::string s;
    os::ReadWholeFile(path, s);
    return s;
}

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        if (!display)
            FAIL() << "no X display (DISPLAY is not set or the server is gone)";
    }
    void TearDown() override {
        if (display)
            XCloseDisplay(display);
    }
    Window WaitForGameWindow() {
        Window w = 0;
        WaitFor(
            [&] {
                w = FindWindowNamed(display, DefaultRootWindow(display), "Brimkettle");
                return w && WindowIsMapped(display, w);
            },
            20000);
        return w;
    }
    void ExpectCleanLog(const std::string& dir) {
        const std::string log = Read(dir + "/log.app.txt");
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
    Display* display = nullptr;
};

TEST_F(ExecutableTest, EscapeEndsTheGameAndShutDownRuns) {
    const std::string dir = PrepareFolder("scratch_escape");
    GameProcess game(dir);
    const Window w = WaitForGameWindow();
    ASSERT_NE(w, 0u) << Read(dir + "/stderr.txt");

    // Keys go to the focused window, as after a click on it under a window manager.
    XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    const KeyCode esc = XKeysymToKeycode(display, XK_Escape);
    int status = -1;
    // Repeat until it lands: the first press may come before the game polls.
    for (int attempt = 0; attempt < 40 && status < 0; ++attempt) {
        // Held as long as a finger would: the keyboard is read once per update step.
        XTestFakeKeyEvent(display, esc, True, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        XTestFakeKeyEvent(display, esc, False, CurrentTime);
        XFlush(display);
        status = game.WaitExit(500);
    }
    ASSERT_EQ(status, 0) << Read(dir + "/stderr.txt");

    const std::string out = Read(dir + "/stdout.txt");
    EXPECT_NE(out.find("exit now"), std::string::npos) << out;
    EXPECT_NE(out.find("Storing configuration"), std::string::npos) << out;
    ExpectCleanLog(dir);
}

TEST_F(ExecutableTest, CloseRequestEndsTheGameAndShutDownRuns) {
    const std::string dir = PrepareFolder("scratch_close");
    GameProcess game(dir);
    const Window w = WaitForGameWindow();
    ASSERT_NE(w, 0u) << Read(dir + "/stderr.txt");

    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, w, False, NoEventMask, &ev);
    XFlush(display);
    ASSERT_EQ(game.WaitExit(20000), 0) << Read(dir + "/stderr.txt");

    const std::string out = Read(dir + "/stdout.txt");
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
    const std::string cmd = "cd '" + dir + "' && '" BK_GAME_EXE "' > stdout.txt 2> stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = Read(dir + "/stderr.txt");
    EXPECT_NE(err.find("Cannot create logfile: log.app.txt"), std::string::npos) << err;
}

// Ctrl-C and the end of a desktop session are terminate requests: the loop
// ends normally, shut-down runs, the status is 0.
TEST_F(ExecutableTest, TerminateSignalsEndTheGameAndShutDownRuns) {
    const struct {
        const char* what;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& c : cases) {
        const std::string dir = PrepareFolder(std::string("scratch_signal_") + c.what);
        GameProcess game(dir);
        const Window w = WaitForGameWindow();
        ASSERT_NE(w, 0u) << c.what << "\n" << Read(dir + "/stderr.txt");
        ASSERT_EQ(kill(game.pid, c.signal), 0);
        ASSERT_EQ(game.WaitExit(20000), 0) << c.what << "\n" << Read(dir + "/stderr.txt");

        const std::string out = Read(dir + "/stdout.txt");
        EXPECT_NE(out.find("Storing configuration"), std::string::npos) << c.what << "\n" << out;
        EXPECT_NE(Read(dir + "/log.app.txt")
                      .find("APP.RUN(): Terminate request by signal " + std::to_string(c.signal) + "."),
                  std::string::npos)
            << Read(dir + "/log.app.txt");
        ExpectCleanLog(dir);
        // Gone from the screen, not left behind by a stuck process.
        EXPECT_TRUE(WaitFor(
            [&] { return FindWindowNamed(display, DefaultRootWindow(display), "Brimkettle") == 0; }, 5000));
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
        const std::string dir = PrepareFolder(std::string("scratch_lost_") + c.what);
        GameProcess game(dir);
        const Window w = WaitForGameWindow();
        ASSERT_NE(w, 0u) << c.what << "\n" << Read(dir + "/stderr.txt");
        // Let a few frames pass so the loss comes in the middle of play.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        c.act(display, w);
        XSync(display, False);
        ASSERT_EQ(game.WaitExit(20000), 0) << c.what << "\n" << Read(dir + "/stderr.txt");
        const std::string out = Read(dir + "/stdout.txt");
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
int RunToEnd(const std::string& dir, const std::vector<EnvSetting>& env) {
    GameProcess game(dir, env);
    return game.WaitExit(30000);
}

TEST(ExecutableWithoutDisplayTest, NoDisplayIsExplainedInOneSentence) {
    const std::string unused = UnusedDisplay();
    const struct {
        const char* what;
        const char* display;
        std::string expected;
    } cases[] = {
        {"no server", unused.c_str(), "Brimkettle cannot reach the X display \"" + unused + "\";"},
        {"DISPLAY not set", nullptr,
         "Brimkettle found no X display to open its window on (DISPLAY is not set);"},
    };
    for (const auto& c : cases) {
        const std::string dir =
            PrepareFolder(std::string("scratch_nodisplay_") + (c.display ? "bad" : "unset"));
        const int status = RunToEnd(dir, {{"DISPLAY", c.display}});
        EXPECT_NE(status, 0) << c.what;
        EXPECT_NE(status, -1) << c.what << ": still running";
        const std::string err = Read(dir + "/stderr.txt");
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << "\n" << err;
        EXPECT_NE(err.find("xvfb-run -s '-screen 0 1920x1080x24' ./run"), std::string::npos) << err;
        EXPECT_NE(err.find("Failed to initialize graphics! No render engine available."), std::string::npos)
            << err;
        // The reason is in the log too, not only on the console.
        const std::string log = Read(dir + "/log.app.txt");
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
    explicit PrivateServer(bool glx) {
        for (int attempt = 0; attempt < 3 && display.empty(); ++attempt) {
            Start(glx);
            if (!display.empty() && !Reachable()) {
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
    bool Reachable() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            if (Display* d = XOpenDisplay(display.c_str())) {
                XCloseDisplay(d);
                return true;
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
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                   glx ? "+extension" : "-extension", "GLX", "-nolisten", "tcp", static_cast<char*>(nullptr));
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
    const std::string dir = PrepareFolder("scratch_server_ended");
    GameProcess game(dir, {{"DISPLAY", server.display.c_str()}});
    Display* d = nullptr;
    WaitFor([&] { return (d = XOpenDisplay(server.display.c_str())) != nullptr; }, 5000);
    ASSERT_TRUE(d);
    Window w = 0;
    WaitFor(
        [&] {
            w = FindWindowNamed(d, DefaultRootWindow(d), "Brimkettle");
            return w && WindowIsMapped(d, w);
        },
        20000);
    XCloseDisplay(d);
    ASSERT_NE(w, 0u) << Read(dir + "/stderr.txt");
    server.Stop();
    ASSERT_EQ(game.WaitExit(20000), 0) << Read(dir + "/stderr.txt");
    EXPECT_NE(Read(dir + "/stdout.txt").find("Storing configuration"), std::string::npos);
}

TEST(ExecutableWithoutDisplayTest, DisplayWithoutOpenGLIsExplained) {
    if (!PrivateServer::Available())
        GTEST_SKIP() << "no Xvfb to start a server without GLX";
    PrivateServer server(false);
    ASSERT_FALSE(server.display.empty()) << "Xvfb without GLX did not start";
    const std::string dir = PrepareFolder("scratch_noglx");
    const int status = RunToEnd(dir, {{"DISPLAY", server.display.c_str()}});
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "still running";
    const std::string err = Read(dir + "/stderr.txt");
    EXPECT_NE(err.find("Brimkettle needs OpenGL (GLX 1.3) to draw its window, and the X display \"" +
                       server.display + "\" offers none;"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
    const std::string log = Read(dir + "/log.app.txt");
    EXPECT_NE(log.find("Cannot open the window: the display offers no GLX 1.3."), std::string::npos) << log;
}

} // namespace
