#pragma once
// What the program answers from its command line alone, before it enters the
// game folder, writes its log or opens a window: --help and --version print
// and end the run, and a switch the game does not know is named on standard
// error (the game then starts as usual). The game's own switches are applied
// later, by TMyApp::ApplyAppArguments; a switch added there belongs in
// GAME_SWITCHES too, or it is reported as unknown.
#include <iosfwd>
#include <string>

// The switches the game itself acts on, lower case ("-opengl", "--demo", ...).
extern const char* const GAME_SWITCHES[];

// "brimkettle 0.1.4c": the name and the version the start screen shows.
std::string VersionLine();
// The usage text --help prints.
std::string UsageText();

// Looks at argv[1..]: names each unknown switch (an argument beginning with
// "-", compared lower-cased as the game compares its own) on `err`; prints the
// usage for --help (-h) or the version line for --version on `out`. Returns
// the status to end the run with (0 after help or version), or -1 when the
// game goes on.
int AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
