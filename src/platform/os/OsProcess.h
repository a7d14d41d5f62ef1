#pragma once
// Process-level services: arguments, the application title, standard output,
// local time and the fatal error.
#include <string>
#include <vector>

namespace os {

void SetArguments(int argc, const char* const* argv);
// Every argument, the program path first.
const std::vector<std::string>& Arguments();

// The title the window takes when it is created.
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

// Prints the text and a line break to standard output and flushes it.
void Print(const std::string& text);
// The same on standard error.
void PrintError(const std::string& text);

// The local wall-clock time through strftime with a 256-byte buffer; a result
// that does not fit gives an empty text.
std::string FormatLocalTime(const std::string& format);

// Gives the heap's free pages back to the system: after a start-up whose
// temporaries (decoded files, glyphs made on other threads) are gone, they
// would stay resident. Returns whether any was given back.
bool ReturnFreeMemory();

// Ends the process: the message on standard error, exit status 1.
[[noreturn]] void FatalError(const std::string& message);

} // namespace os
