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

class GameProcess : public ChildProcess {
public:
    // Environment entries replace the inherited ones; an empty value removes one.
    GameProcess(const std::string& dir, const std::map<std::string, std::string>& env = {},
                const std::vector<std::string>& args = {});

    std::string Log() const;

    std::string dir;
};

} // namespace harness
