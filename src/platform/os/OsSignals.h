#pragma once
// Ctrl-C in the terminal (SIGINT) and the end of a desktop session (SIGTERM)
// as a polite request to quit: the main loop sees the request and ends the
// way the window's close button ends it, so the shut-down work still runs.
namespace os {

// Installs the handlers once; later calls do nothing. The handlers only set a
// flag. A second signal of the same kind ends the process at once, for a
// program that no longer reaches its loop.
void InstallTerminateSignals();
// 1 once SIGINT or SIGTERM has arrived since the handlers were installed.
int TerminateSignalled();
// The signal that arrived first, 0 when none has.
int TerminateSignalNumber();

} // namespace os
