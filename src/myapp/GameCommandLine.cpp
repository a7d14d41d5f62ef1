/*
 * Sorts the command line's switches into help, version, the game's own and unknown ones, and
 * prints the answer to the first two. AnswerCommandLine lower-cases each switch and matches it
 * against the lists through OneOf; a status of 0 or 1 ends the run, -1 lets it go on.
 */
#include "myapp/GameCommandLine.h"

#include <ostream>

namespace {

// OneOf walks a list without a count, so the closing null must stay last.
const char* const HELP_SWITCHES[] = {"--help", "-help", "-h", nullptr};
const char* const VERSION_SWITCHES[] = {"--version", "-version", nullptr};

// Changes ASCII letters alone, whatever the locale; other bytes pass unchanged.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool OneOf(const std::string& arg, const char* const* names) {
    for (; *names; ++names)
        if (arg == *names)
            return true;
    return false;
}

} // namespace

// The extern declaration in the header gives this const array external linkage. Entries must be
// lower case, because arguments are lowered before the comparison.
const char* const GAME_SWITCHES[] = {"-opengl", "-bufferedopengl", "--demo", "-demo", nullptr};

std::string VersionLine() {
    return std::string("brimkettle ") + BK_VERSION;
}

std::string UsageText() {
    return "Usage: brimkettle [-opengl | -bufferedopengl] [--demo]\n"
           "       brimkettle --help | --version\n"
           "Hand sweets to the children in costumes at your door.\n"
           "\n"
           "  -opengl, -bufferedopengl  ask for a renderer (noted in the log; the game\n"
           "                            always draws with OpenGL)\n"
           "  --demo                    the game plays itself, level after level, until\n"
           "                            Escape; it writes neither its profile nor the settings\n"
           "  -h, --help                print this help and exit\n"
           "  --version                 print the version and exit\n"
           "\n"
           "Keys: Escape back to the start screen, or quit from there; F11 full screen;\n"
           "F12 screenshot; M sound off and on; P (or Pause) pauses play and goes on.\n"
           "The speaker at the start screen's corner sets music and effects volume.\n"
           "\n"
           "An installed game keeps its settings, profiles, screenshots and log in\n"
           "$XDG_DATA_HOME/brimkettle (~/.local/share/brimkettle); run from a build tree\n"
           "it uses the folder it is started in. See brimkettle(6).\n";
}

int AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc && argv; ++i) {
        if (!argv[i] || argv[i][0] != '-')
            continue;
        // The lowered copy is for comparing; the message quotes the argument as typed. Help and
        // version are just noted here, so unknown switches after them are still reported.
        const std::string arg = Lower(argv[i]);
        if (OneOf(arg, HELP_SWITCHES))
            help = true;
        else if (OneOf(arg, VERSION_SWITCHES))
            version = true;
        // --game-speed=N is a developer's switch, read by the application.
        else if (!OneOf(arg, GAME_SWITCHES) && arg.rfind("--game-speed=", 0) != 0)
            err << "brimkettle: unknown switch " << argv[i] << " (ignored; see brimkettle --help)\n";
    }
    // Help wins over version, in whichever order they were given.
    if (help)
        out << UsageText();
    else if (version)
        out << VersionLine() << "\n";
    else
        return -1;
    // Flushed before the test, so that a failed buffered write shows in the stream's state and
    // gives 1.
    out.flush();
    return out ? 0 : 1;
}
