/*
 * Sets up a folder for one run, starts the game in it as a child process and plays it through a
 * separate X connection, with input injected by XTest. Results come back as files: the child's
 * output is redirected into the run folder and read again on each poll. PrepareFolder comes first,
 * then GameProcess, and WaitForWindow must have found the window before sizes, pointer moves or
 * focus mean anything. The waits for output, exit and window state all go through WaitFor.
 */
#include "GameHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace e2e {

namespace {

fs::path SourceDir() {
    const char* src = std::getenv("BK_SOURCE_DIR");
    return src ? fs::path(src) : fs::current_path();
}

// A symlink keeps its target as written, and a relative one would resolve from the link's own
// folder, so BK_SOURCE_DIR has to be absolute.
void Link(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    if (fs::is_directory(target))
        fs::create_directory_symlink(target, link, ec);
    else
        fs::create_symlink(target, link, ec);
}

} // namespace

std::string PrepareFolder(const std::string& name, const FolderOptions& options) {
    const fs::path dir = fs::absolute(name);
    // Links left by an earlier run are removed as links; the source data they point to stays.
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    const fs::path src = SourceDir();
    // settings.xml is not linked: the run starts without stored settings, and storing them creates
    // a file here instead of writing through to the source folder.
    for (const auto& entry : fs::directory_iterator(src / "config"))
        if (entry.path().extension() == ".xml" && entry.path().filename() != "settings.xml")
            Link(entry.path(), dir / "config" / entry.path().filename());
    if (options.music) {
        Link(src / "res", dir / "res");
    } else {
        // sfx has to be a real folder here, since a link to the whole of it could not leave single
        // tracks out.
        fs::create_directories(dir / "res" / "sfx");
        for (const auto& entry : fs::directory_iterator(src / "res"))
            if (entry.path().filename() != "sfx")
                Link(entry.path(), dir / "res" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(src / "res" / "sfx"))
            if (entry.path().filename().string().rfind("POL-", 0) != 0)
                Link(entry.path(), dir / "res" / "sfx" / entry.path().filename());
    }
    return dir.string();
}

// A file that does not exist yet reads as an empty string, so pollers can call this before the
// game has created it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool WriteFileText(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The condition is tested once more after the deadline, so a change during the last sleep still
// counts and a timeout of 0 still tests once.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

GameProcess::GameProcess(const std::string& folder, const std::map<std::string, std::string>& env,
                         const std::vector<std::string>& args)
    : dir(folder) {
    pid = fork();
    if (pid == 0) {
        // Must come before the opens below, whose relative names are meant to land in the run
        // folder.
        if (chdir(dir.c_str()) != 0)
            _exit(120);
        const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0)
            _exit(121);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& [key, value] : env) {
            if (value.empty())
                unsetenv(key.c_str());
            else
                setenv(key.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(BK_GAME_EXE));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(BK_GAME_EXE, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output the
        // child inherited from the test; 120, 121 and 122 tell which step failed.
        _exit(122);
    }
}

GameProcess::~GameProcess() {
    // Once reaped, the pid may belong to another process, and kill with -1 would signal every
    // process it may reach; hence both checks.
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// Death by a signal is reported as 128 plus its number, so SIGSEGV (11) gives 139. The status can
// be collected only once: after an earlier success, or after Running() saw the end, this returns
// -1 when the time is up.
int GameProcess::WaitExit(int timeoutMs) {
    int status = 0;
    const bool done = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!done)
        return -1;
    exited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool GameProcess::Running() {
    if (exited)
        return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        return false;
    }
    return true;
}

// Gives up early when the game ends. The text is looked for again afterwards, to tell the two
// outcomes apart and to catch output written just before the exit.
bool GameProcess::WaitForOutput(const std::string& text, int timeoutMs) {
    return WaitFor([&] { return Stdout().find(text) != std::string::npos || !Running(); }, timeoutMs) &&
           Stdout().find(text) != std::string::npos;
}

bool WaitForFileText(const std::string& path, const std::string& text, int timeoutMs) {
    return WaitFor([&] { return ReadFile(path).find(text) != std::string::npos; }, timeoutMs);
}

bool WaitForStartScreen(const std::string& logPath) {
    if (!WaitForFileText(logPath, "Loaded assets", 60000))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    return true;
}

int64_t GameProcess::PeakResidentKb() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // A line such as "VmHWM:   12345 kB" gives 12345: atoll skips the blanks after the
    // six-character label and stops at the unit.
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    return 0;
}

namespace {

// Searches depth first through the whole tree, because a reparenting window manager puts the
// game's window inside a frame, no longer directly under the root.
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

// Xlib's default handler ends the process on an error, which a window vanishing between two
// requests would trigger.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

GameWindow::GameWindow() : display(XOpenDisplay(nullptr)) {
    // The window goes away when the game re-opens it or ends.
    XSetErrorHandler(IgnoreErrors);
}

GameWindow::~GameWindow() {
    if (display)
        XCloseDisplay(display);
}

bool GameWindow::WaitForWindow(int timeoutMs) {
    return WaitFor(
        [&] {
            // Looked up anew on each poll, so the stored id follows a re-opened window and is 0
            // while there is none.
            window = FindWindowNamed(display, DefaultRootWindow(display), "Brimkettle");
            XWindowAttributes a{};
            return window && XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
        },
        timeoutMs);
}

bool GameWindow::WaitForSize(int width, int height, int timeoutMs) {
    return WaitFor(
        [&] {
            if (!WaitForWindow(200))
                return false;
            return Width() == width && Height() == height;
        },
        timeoutMs);
}

// 0 when the window is gone, which matches no size a test waits for.
int GameWindow::Width() {
    XWindowAttributes a{};
    return XGetWindowAttributes(display, window, &a) ? a.width : 0;
}

int GameWindow::Height() {
    XWindowAttributes a{};
    return XGetWindowAttributes(display, window, &a) ? a.height : 0;
}

void GameWindow::MoveTo(float x, float y) {
    const int w = Width(), h = Height();
    int rx = 0, ry = 0;
    Window child = 0;
    // Asks for the window's origin on the root, as its own attributes are relative to a manager's
    // frame. With a 960 x 540 window at (100, 50), the designed point (960, 540) becomes (580,
    // 320).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rx, &ry, &child);
    // The designed area fills the window (same aspect ratio: no bars).
    const int px = rx + static_cast<int>(x * w / 1920.0f);
    const int py = ry + static_cast<int>(y * h / 1080.0f);
    XTestFakeMotionEvent(display, -1, px, py, CurrentTime);
    // Without the flush the request could stay in Xlib's buffer during the caller's sleep.
    XFlush(display);
}

void GameWindow::Button(bool down) {
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XFlush(display);
}

void GameWindow::Click(float x, float y) {
    MoveTo(x, y);
    // Held over several update steps: the mouse is read 30 times a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Button(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Button(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void GameWindow::Drag(float fromX, float fromY, float toX, float toY) {
    MoveTo(fromX, fromY);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Button(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps this in floating point: from 0 to 100 the steps are
        // 10, 20 and so on up to 100. The 40 ms pause outlasts one mouse read (about 33 ms), so
        // the game sees positions on the way.
        MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Button(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void GameWindow::Focus() {
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the focus change, so keys sent next go to this window.
    XSync(display, False);
}

void GameWindow::Key(KeySym sym, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
    XFlush(display);
}

void GameWindow::TapKey(KeySym sym, int holdMs) {
    Focus();
    Key(sym, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    Key(sym, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

void GameWindow::Sync() {
    XSync(display, False);
}

// Plain text search, not XML parsing: for "score", <score value="41750"/> gives 41750. The leading
// "<" keeps longer names ending in the key from matching. A missing key and an empty value both
// give "".
std::string StoredValue(const std::string& xml, const std::string& key) {
    const std::string open = "<" + key + " value=\"";
    const size_t at = xml.find(open);
    if (at == std::string::npos)
        return "";
    const size_t start = at + open.size();
    const size_t end = xml.find('"', start);
    return end == std::string::npos ? "" : xml.substr(start, end - start);
}

} // namespace e2e
