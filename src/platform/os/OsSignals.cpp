#include "platform/os/OsSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t gSignal = 0;
bool gInstalled = false;

extern "C" void OnTerminateSignal(int number) {
    if (gSignal == 0)
        gSignal = number;
}

void IgnoreUnlessHandled(int number) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(number, &ignore, nullptr);
}

} // namespace

namespace os {

void InstallTerminateSignals() {
    if (gInstalled)
        return;
    gInstalled = true;
    struct sigaction action = {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes continue; the loop polls the flag. The
    // handler goes back to the default after one signal, so pressing Ctrl-C
    // twice still ends a program stuck before its loop.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

int TerminateSignalled() {
    return gSignal != 0 ? 1 : 0;
}

int TerminateSignalNumber() {
    return static_cast<int>(gSignal);
}

void IgnoreWriteFailureSignals() {
    IgnoreUnlessHandled(SIGPIPE);
    IgnoreUnlessHandled(SIGXFSZ);
}

} // namespace os
