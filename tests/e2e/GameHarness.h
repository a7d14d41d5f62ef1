#pragma once
// The built game run as a player would: in a folder of its own with the
// game's data reachable, driven from outside with real X input (XTest), and
// judged by what it prints, logs, stores and shows.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

struct FolderOptions {
    // Link the music tracks into res/sfx (the effects are always there).
    bool music = true;
};

// A fresh folder with config/ (real, writable, the manifests linked in) and
// res/ (linked, or rebuilt from links when pieces are left out).
std::string PrepareFolder(const std::string& name, const FolderOptions& options = {});
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Writes the text, creating the folders on the way.
bool WriteFileText(const std::string& path, const std::string& text);

// Polls `done` every 20 ms until it holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int timeoutMs);

// Waits until the file holds the text; true when it does. The game writes its
// log line by line, so this tells how far a slow start has come.
bool WaitForFileText(const std::string& path, const std::string& text, int timeoutMs);

// The start screen's pictures are loaded a while after the window maps (long
// under the sanitizers on a busy machine); its logo settles 1.5 s after its
// first frame. Waits for both.
bool WaitForStartScreen(const std::string& logPath);

class GameProcess {
public:
    // Environment entries replace the inherited ones; an empty value removes it.
    GameProcess(const std::string& dir, const std::map<std::string, std::string>& env = {},
                const std::vector<std::string>& args = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Exit status, or -1 while it still runs after the timeout.
    int WaitExit(int timeoutMs);
    bool Running();
    std::string Stdout() const { return ReadFile(dir + "/stdout.txt"); }
    std::string Stderr() const { return ReadFile(dir + "/stderr.txt"); }
    std::string Log() const { return ReadFile(dir + "/log.app.txt"); }
    // Waits until standard output holds the text; true when it does.
    bool WaitForOutput(const std::string& text, int timeoutMs);
    bool WaitForStartScreen() { return e2e::WaitForStartScreen(dir + "/log.app.txt"); }
    // Peak resident memory of the process in kB (0 once it is gone).
    int64_t PeakResidentKb() const;

    std::string dir;
    int pid = -1;
    bool exited = false;
};

// The game window seen from another X client.
class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool Ok() const { return display != nullptr; }
    // Finds the mapped window titled "Brimkettle"; false after the timeout.
    bool WaitForWindow(int timeoutMs = 20000);
    // Waits for the window to come up with this size (it may be re-opened).
    bool WaitForSize(int width, int height, int timeoutMs = 10000);
    int Width();
    int Height();

    // Positions are in the designed 1920 x 1080 area.
    void MoveTo(float x, float y);
    void Button(bool down);
    void Click(float x, float y);
    // Presses at `from`, moves in steps to `to`, lets go.
    void Drag(float fromX, float fromY, float toX, float toY);
    void Focus();
    // A key held as long as a finger would.
    void TapKey(KeySym sym, int holdMs = 120);
    void Key(KeySym sym, bool down);
    void Sync();

    Display* display = nullptr;
    Window window = 0;
};

// Parsed numbers of "key" value="..." elements of a stored data file.
std::string StoredValue(const std::string& xml, const std::string& key);

} // namespace e2e
