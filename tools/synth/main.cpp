// Writes the game's music and effects as Ogg Vorbis files into the folder
// given on the command line (normally res/sfx).
#include <cstdio>
#include <string>

#include "Pieces.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = WriteMusic(dir) && WriteEffects(dir);
    std::puts(ok ? "synth: all sounds written" : "synth: some sounds failed");
    return ok ? 0 : 1;
}
