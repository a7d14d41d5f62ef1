#pragma once
// The built game started in a folder of its own (see PrepareFolder), its
// standard output and error in stdout.txt and stderr.txt beside its log.
#include <map>
#include <string>
#include <vector>

#include "harness/ChildProcess.h"

namespace harness {

// The game program of this build tree.
const char* GameExecutable();

// A sound server address nothing answers on: as PULSE_SERVER, the game plays
// without sound and leaves the test sound server to the suites that listen.
inline const std::string NO_SOUND = "unix:/nonexistent/sound";

// Waits until the file holds the text; true when it does. The game writes its
// log line by line, so this tells how far a slow start has come.
bool WaitForFileText(const std::string& path, const std::string& text, int timeoutMs);

// The start screen's pictures are loaded a while after the window maps (long
// under the sanitizers on a busy machine); its logo settles 1.5 s after its
// first frame. Waits for both.
bool WaitForStartScreen(const std::string& logPath);

class GameProcess : public ChildProcess {
public:
    // Environment entries replace the inherited ones; an empty value removes one.
    GameProcess(const std::string& dir, const std::map<std::string, std::string>& env = {},
                const std::vector<std::string>& args = {});

    std::string Log() const;
    bool WaitForStartScreen() const { return harness::WaitForStartScreen(dir + "/log.app.txt"); }

    std::string dir;
};

} // namespace harness
