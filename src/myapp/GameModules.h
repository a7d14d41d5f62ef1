#pragma once
// What the game program sets up before its application object exists: the
// module start-up steps (frame screens, audio, GUI), the command line, and
// the screen size that placed sounds are panned by. The program itself and
// the benchmarks that run the real application share it, so they start the
// same game.
void StartGameModules(int argc, const char* const* argv);
