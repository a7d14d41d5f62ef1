#pragma once
// Another program started by a test, with its standard output and error in
// files the test reads while it runs; ended with SIGKILL if the test leaves
// it running. The game, the installed game and `cmake --install` are all
// started this way.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace harness {

struct ProcessLaunch {
    std::string exe;
    std::vector<std::string> args;
    // The working folder; the test's own when empty.
    std::string workDir;
    // Opened before the change of folder; one path for both puts them in
    // one file.
    std::string stdoutPath, stderrPath;
    // Entries replace the inherited ones; an empty value removes one.
    std::map<std::string, std::string> env;
    // Runs in the child just before the program; false ends the child with
    // status 123 instead.
    std::function<bool()> beforeExec;
};

class ChildProcess {
public:
    explicit ChildProcess(const ProcessLaunch& launch);
    virtual ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Exit status (128 + the signal for a killed one), or -1 while it still
    // runs after the timeout.
    int WaitExit(int timeoutMs);
    bool Running();
    std::string Stdout() const;
    std::string Stderr() const;
    // Waits until standard output holds the text, or the program has ended;
    // true when it holds the text.
    bool WaitForOutput(const std::string& text, int timeoutMs);
    // Peak resident memory of the process in kB (0 once it is gone).
    long PeakResidentKb() const;

    int pid = -1;

private:
    std::string stdoutPath, stderrPath;
    bool exited = false;
    int exitStatus = -1;
};

} // namespace harness
