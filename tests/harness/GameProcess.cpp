/*
 * Starts the game in a given folder and follows its progress through the files it writes there.
 * The folder is both the working folder and the place of stdout.txt and stderr.txt.
 */
#include "harness/GameProcess.h"

#include "harness/GameFiles.h"
#include "harness/Waiting.h"

namespace harness {

namespace {

ProcessLaunch GameInFolder(const std::string& dir, const std::map<std::string, std::string>& env,
                           const std::vector<std::string>& args) {
    ProcessLaunch launch;
    launch.exe = GameExecutable();
    launch.args = args;
    launch.workDir = dir;
    launch.stdoutPath = dir + "/stdout.txt";
    launch.stderrPath = dir + "/stderr.txt";
    launch.env = env;
    return launch;
}

} // namespace

const char* GameExecutable() {
    return BK_GAME_EXE;
}

// The base is constructed first, so the game is already started before `dir` is set; the launch is
// therefore built from the parameter.
GameProcess::GameProcess(const std::string& folder, const std::map<std::string, std::string>& env,
                         const std::vector<std::string>& args)
    : ChildProcess(GameInFolder(folder, env, args)), dir(folder) {}

bool WaitForFileText(const std::string& path, const std::string& text, int timeoutMs) {
    return WaitFor([&] { return ReadFile(path).find(text) != std::string::npos; }, timeoutMs);
}

bool WaitForStartScreen(const std::string& logPath) {
    if (!WaitForFileText(logPath, "Loaded assets", 60000))
        return false;
    // The log line covers only the loading. The pause leaves one second beyond the logo's 1.5.
    Pause(2500);
    return true;
}

std::string GameProcess::Log() const {
    return ReadFile(dir + "/log.app.txt");
}

} // namespace harness
