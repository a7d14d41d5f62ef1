#pragma once
// Everything a suite needs to run the built game as a player would: in a
// folder of its own with the game's data reachable, driven from outside with
// real X input, and judged by what it prints, logs, stores and shows.
#include "harness/GameFiles.h"
#include "harness/GameProcess.h"
#include "harness/GameWindow.h"
#include "harness/Waiting.h"
