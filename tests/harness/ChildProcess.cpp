/*
 * Starts a program with fork and execv, points its standard output and error at files, and
 * collects its exit status. The parent keeps the pid and the two paths; the redirection, folder,
 * environment and hook are set up in the child between fork and execv. Running() is the poll
 * behind both WaitExit and WaitForOutput, and the `exited` flag it sets keeps the destructor from
 * signalling a pid that was already reaped.
 */
#include "harness/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "harness/GameFiles.h"
#include "harness/Waiting.h"

namespace harness {

ChildProcess::ChildProcess(const ProcessLaunch& launch)
    : stdoutPath(launch.stdoutPath), stderrPath(launch.stderrPath) {
    pid = fork();
    if (pid != 0)
        return;
    const int out = open(launch.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // One path for both shares a descriptor, so the streams share one file offset. Two separate
    // opens would each start at offset 0 and overwrite each other.
    const int err = launch.stderrPath == launch.stdoutPath
                        ? out
                        : open(launch.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and stream buffers the child inherited from the test, which
    // exit would run and flush a second time.
    if (out < 0 || err < 0)
        _exit(121);
    dup2(out, 1);
    dup2(err, 2);
    if (!launch.workDir.empty() && chdir(launch.workDir.c_str()) != 0)
        _exit(120);
    for (const auto& [key, value] : launch.env) {
        if (value.empty())
            unsetenv(key.c_str());
        else
            setenv(key.c_str(), value.c_str(), 1);
    }
    if (launch.beforeExec && !launch.beforeExec())
        _exit(123);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launch.exe.c_str()));
    for (const auto& a : launch.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv returns only when it fails, so status 122 means the program could not be started.
    execv(launch.exe.c_str(), argv.data());
    _exit(122);
}

ChildProcess::~ChildProcess() {
    // A failed fork leaves pid at -1, which kill would take as every process the caller may
    // signal.
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

int ChildProcess::WaitExit(int timeoutMs) {
    WaitFor([&] { return !Running(); }, timeoutMs);
    return exited ? exitStatus : -1;
}

bool ChildProcess::Running() {
    if (exited)
        return false;
    if (pid <= 0) {
        // fork failed: there is nothing to wait for
        exited = true;
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return true;
    // The status is kept: whoever reaps the child first, every later
    // question gets the same answer.
    exited = true;
    // A child killed by SIGKILL (9) gives 137.
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

std::string ChildProcess::Stdout() const {
    return ReadFile(stdoutPath);
}

std::string ChildProcess::Stderr() const {
    return ReadFile(stderrPath);
}

bool ChildProcess::WaitForOutput(const std::string& text, int timeoutMs) {
    WaitFor([&] { return Stdout().find(text) != std::string::npos || !Running(); }, timeoutMs);
    // Read once more, because the text may arrive between the search and the check that the
    // program has ended.
    return Stdout().find(text) != std::string::npos;
}

long ChildProcess::PeakResidentKb() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace harness
