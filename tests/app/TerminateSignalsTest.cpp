// Ctrl-C and SIGTERM become a request the main loop can see; a repeated
// signal still ends a program that no longer reaches its loop. Each case runs
// in a child process: handlers and the request are process-wide.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include "platform/os/OsSignals.h"

namespace {

// Child: 0 when the first signal was noted as a request and the process lived.
int FirstSignalIsARequest(int signal) {
    if (os::TerminateSignalled() != 0)
        return 10;
    os::InstallTerminateSignals();
    os::InstallTerminateSignals(); // a second install changes nothing
    std::raise(signal);
    if (os::TerminateSignalled() != 1)
        return 11;
    if (os::TerminateSignalNumber() != signal)
        return 12;
    return 0;
}

TEST(TerminateSignals, FirstSignalIsARequestTheSecondEndsTheProcess) {
    for (int signal : {SIGINT, SIGTERM}) {
        EXPECT_EXIT(_exit(FirstSignalIsARequest(signal)), ::testing::ExitedWithCode(0), "") << signal;
        EXPECT_EXIT(
            {
                FirstSignalIsARequest(signal);
                std::raise(signal);
                _exit(20);
            },
            ::testing::KilledBySignal(signal), "")
            << signal;
    }
}

TEST(TerminateSignals, FirstSignalOfEitherKindIsKept) {
    EXPECT_EXIT(
        {
            os::InstallTerminateSignals();
            std::raise(SIGTERM);
            std::raise(SIGINT);
            _exit(os::TerminateSignalNumber() == SIGTERM ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
