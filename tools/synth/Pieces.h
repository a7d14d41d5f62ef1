#pragma once
// The game's music loops and sound effects, each written to `dir` under the
// file name the game loads.
#include <string>

constexpr int kSampleRate = 44100;

bool WriteMusic(const std::string& dir);
bool WriteEffects(const std::string& dir);
