#include "harness/GameProcess.h"

#include "harness/GameFiles.h"

namespace harness {

namespace {

ProcessSpec GameInFolder(const std::string& dir, const std::map<std::string, std::string>& env,
                         const std::vector<std::string>& args) {
    ProcessSpec spec;
    spec.exe = GameExecutable();
    spec.args = args;
    spec.workDir = dir;
    spec.stdoutPath = dir + "/stdout.txt";
    spec.stderrPath = dir + "/stderr.txt";
    spec.env = env;
    return spec;
}

} // namespace

const char* GameExecutable() {
    return BK_GAME_EXE;
}

GameProcess::GameProcess(const std::string& folder, const std::map<std::string, std::string>& env,
                         const std::vector<std::string>& args)
    : ChildProcess(GameInFolder(folder, env, args)), dir(folder) {}

std::string GameProcess::Log() const {
    return ReadFile(dir + "/log.app.txt");
}

} // namespace harness
