// Ctrl-C, SIGTERM and SIGHUP become a request the main loop can see; a repeated
// signal still ends a program that no longer reaches its loop. Each case runs
// in a child process: handlers and the request are process-wide.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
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
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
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

// A closed pipe on standard output and a file-size limit fail the write; they
// do not end the program. A handler set on purpose before stays.
TEST(TerminateSignals, WriteFailureSignalsAreIgnoredUnlessHandled) {
    for (int signal : {SIGPIPE, SIGXFSZ}) {
        EXPECT_EXIT(
            {
                os::IgnoreWriteFailureSignals();
                std::raise(signal);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << signal;
        EXPECT_EXIT(
            {
                struct sigaction own {};
                own.sa_handler = [](int) { _exit(7); };
                sigaction(signal, &own, nullptr);
                os::IgnoreWriteFailureSignals();
                std::raise(signal);
                _exit(0);
            },
            ::testing::ExitedWithCode(7), "")
            << signal;
    }
    // Writing into a pipe nobody reads any more gives EPIPE.
    EXPECT_EXIT(
        {
            os::IgnoreWriteFailureSignals();
            int fds[2];
            if (pipe(fds) != 0)
                _exit(1);
            close(fds[0]);
            const ssize_t n = write(fds[1], "x", 1);
            _exit(n < 0 && errno == EPIPE ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
