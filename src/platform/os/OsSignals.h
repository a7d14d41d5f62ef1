#pragma once
// Ctrl-C in the terminal (SIGINT), the end of a desktop session (SIGTERM) and
// a closed terminal or a logout (SIGHUP) as a polite request to quit: the main
// loop sees the request and ends the way the window's close button ends it,
// so the shut-down work (storing the settings) still runs.
namespace os {

// Installs the handlers once; later calls do nothing. The handlers only set a
// flag. A second signal of the same kind ends the process at once, for a
// program that no longer reaches its loop.
void InstallTerminateSignals();
// 1 once SIGINT, SIGTERM or SIGHUP has arrived since the handlers were installed.
int TerminateSignalled();
// The signal that arrived first, 0 when none has.
int TerminateSignalNumber();

// Signals that report a failed write are no reason to end a game: a closed
// pipe on standard output (SIGPIPE) and a file-size limit (SIGXFSZ) then fail
// the write with EPIPE or EFBIG, which the writer handles. Called first thing
// in main, before any library starts threads that would inherit the default.
// A handler installed on purpose before the call is left alone.
void IgnoreWriteFailureSignals();

} // namespace os
