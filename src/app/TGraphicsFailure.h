#pragma once
// What the player is told when the window cannot be opened: the reason goes
// to the log, and where the cause is the machine (no X display, no OpenGL on
// it) one plain sentence on standard error says how to play anyway.
#include <string>

class TGraphicsFailure {
public:
    // Logs the reason and prints the advice, if there is any for it.
    static void Report(const std::string& source);
    // The sentence for a failure of the window layer's kind (TWindow's
    // FailureKind); "" when the cause lies elsewhere. `display` is the value
    // of DISPLAY, null when it is not set.
    static std::string Advice(int failureKind, const char* display);
};
