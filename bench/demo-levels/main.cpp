// bench-demo-levels: the game's own demo (`--demo`) playing levels 1 to 15 in
// a window, on a clock that moves one update step per iteration, so a level
// takes as long as its update steps do and nothing waits for the real clock.
// The demo plays through the real input path as it does in the game; this
// program only watches. Prints per level and try: won or lost, the time left,
// the impatience penalties (how many and the seconds they cost), the sweets
// handed to children and those that flew home; then a summary per level over
// all runs.
//
//   bench-demo-levels [--seeds N] [--first-seed S] [--start F] [--levels L]
//                     [--tries T] [--render-every K] [--root DIR]
//
// A run starts at level F (default 1) and ends at the first level lost T
// times (default 2), or after level L (default 15). Each seed is one run with both random generators seeded.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/TApp.h"
#include "audio/TSoundManager.h"
#include "game/GameRandom.h"
#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "game/TSweet.h"
#include "game/TSweetReceiver.h"
#include "myapp/GameModules.h"
#include "myapp/TMyApp.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsRandom.h"
#include "profiles/TGameConfig.h"
#include "profiles/TPlayerProfile.h"
#include "screens/TScreen.h"
#include "screens/TScreenManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int STEP_MS = 33;
// Longer than any level's allowance (about 5 minutes of game time).
constexpr int64_t STALL_STEPS = 30 * 330;

struct Options {
    int seeds = 5;
    int firstSeed = 1;
    int start = 1;
    int levels = 15;
    int tries = 2;
    int renderEvery = 30;
    std::string root = BK_DEFAULT_ROOT;
};

// One try at a level.
struct Try {
    int level = 0;
    bool won = false;
    double timeLeft = 0.0;
    int penalties = 0;
    double penaltySeconds = 0.0;
    int handed = 0;
    int sentHome = 0;
    double gameSeconds = 0.0;
};

struct Summary {
    int tries = 0;
    int wins = 0;
    double timeLeftWon = 0.0;
    double penaltySeconds = 0.0;
    int sentHome = 0;
};

fs::path g_scratch;
// The figures; the game's own progress lines go to /dev/null.
FILE* g_out = stdout;

// A small window: the software renderer's frames are not what is measured.
bool PrepareFolder(const std::string& root) {
    std::string error;
    const std::string dir = bench::EnterGameFolder(root, "bench-demo-levels", error);
    if (dir.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    g_scratch = dir;
    std::FILE* settings = std::fopen("config/settings.xml", "w");
    if (!settings)
        return false;
    std::fputs("<?xml version=\"1.0\"?>\n<data>\n\t<screen_width value=\"960\"/>\n"
               "\t<screen_height value=\"540\"/>\n</data>\n",
               settings);
    return std::fclose(settings) == 0;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const char* v = argv[i + 1];
        if (a == "--seeds")
            o.seeds = std::atoi(v);
        else if (a == "--first-seed")
            o.firstSeed = std::atoi(v);
        else if (a == "--start")
            o.start = std::atoi(v);
        else if (a == "--levels")
            o.levels = std::atoi(v);
        else if (a == "--tries")
            o.tries = std::atoi(v);
        else if (a == "--render-every")
            o.renderEvery = std::atoi(v);
        else if (a == "--root")
            o.root = v;
        else
            return false;
    }
    return (argc % 2) == 1 && o.seeds > 0 && o.firstSeed >= 0 && o.start > 0 && o.levels >= o.start &&
           o.tries > 0;
}

std::string CurrentScreen() {
    auto screen = TScreenManager::GetInstance()->GetCurrent();
    return screen ? screen->name : std::string();
}

// Plays one run from the first level with a fresh profile; the tries in order.
std::vector<Try> PlayRun(TMyApp& app, os::TManualClock& clock, const Options& o, int seed) {
    os::SeedRandom(static_cast<uint32_t>(seed));
    SeedRand(seed);
    auto profile = std::make_shared<TPlayerProfile>();
    profile->Initialize();
    profile->name = "Demo";
    profile->currentLevelNumber = o.start;
    TGameConfig::GetInstance().playerProfile = profile;
    TScreenManager::GetInstance()->SetCurrent(TScreenManager::GetInstance()->Get("startscreen"));

    auto game = TGame::GetInstance();
    std::vector<Try> tries;
    std::map<int, int> lost;
    std::shared_ptr<TGameLevel> level;
    std::shared_ptr<TSweet> held;
    Try current;
    int lastLeftMs = 0;
    int64_t startedMs = 0;
    int lastStartStep = game->levelStartStep;
    int64_t lastProgress = 0;
    // Generous: level 15 alone is about 200 s of game time.
    const int64_t maxSteps = 30LL * 60 * 90;
    for (int64_t step = 0; step < maxSteps; ++step) {
        clock.Advance(STEP_MS);
        TApp::__Update();
        if (o.renderEvery > 0 && step % o.renderEvery == 0)
            app.Render();

        // A level counts from the step it starts in: the one lost before may
        // still be the controller's while the menu is shown.
        const bool started =
            game->levelStartStep == TGame::STARTSTEP_STARTED && lastStartStep != game->levelStartStep;
        lastStartStep = game->levelStartStep;
        // Levels end by the countdown at the latest: a run that goes this long
        // without a level starting or ending has stalled.
        if (step - lastProgress > STALL_STEPS) {
            std::fprintf(g_out, "seed %d: stalled at level %d on screen \"%s\" (start step %d)\n", seed,
                         game->GetLevelNumber(), CurrentScreen().c_str(), game->levelStartStep);
            break;
        }
        if (!level && started && game->currentLevel && CurrentScreen() == "game") {
            lastProgress = step;
            level = game->currentLevel;
            current = Try();
            current.level = game->GetLevelNumber();
            lastLeftMs = level->timeToSatisfyLeft;
            startedMs = clock.now;
        }
        if (!level)
            continue;
        // Penalties are the only thing that takes from the allowance.
        if (level->timeToSatisfyLeft < lastLeftMs) {
            ++current.penalties;
            current.penaltySeconds += (lastLeftMs - level->timeToSatisfyLeft) / 1000.0;
            lastLeftMs = level->timeToSatisfyLeft;
        }
        if (held && game->draggedSweet != held) {
            auto target = held->GetTargetEntity();
            if (target && target->IsA("TSweetReceiver"))
                ++current.handed;
            else
                ++current.sentHome;
        }
        held = game->draggedSweet;

        const bool won = game->currentLevel != level;
        const bool gameOver = CurrentScreen() == "gameover";
        if (won || gameOver) {
            current.won = won && !gameOver;
            current.timeLeft = current.won ? level->GetTimeLeft() / 1000.0 : 0.0;
            current.gameSeconds = (clock.now - startedMs) / 1000.0;
            tries.push_back(current);
            lastProgress = step;
            std::fprintf(g_out,
                         "seed %d level %2d: %s, time left %6.1f s, penalties %3d (%6.1f s), handed %3d, "
                         "sent home %2d, %5.1f s played\n",
                         seed, current.level, current.won ? "won " : "lost", current.timeLeft,
                         current.penalties, current.penaltySeconds, current.handed, current.sentHome,
                         current.gameSeconds);
            std::fflush(g_out);
            level.reset();
            held.reset();
            if (!current.won && ++lost[current.level] >= o.tries)
                break;
            if (current.won && current.level >= o.levels)
                break;
        }
    }
    return tries;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: bench-demo-levels [--seeds N] [--first-seed S] [--start F] [--levels L] [--tries T] "
            "[--render-every K] [--root DIR]\n");
        return 2;
    }
    if (!PrepareFolder(o.root)) {
        std::fprintf(stderr, "bench-demo-levels: cannot prepare a scratch folder for %s\n", o.root.c_str());
        return 1;
    }
    const int figures = dup(STDOUT_FILENO);
    if (figures >= 0 && (g_out = fdopen(figures, "w")) != nullptr)
        std::freopen("/dev/null", "w", stdout);
    else
        g_out = stdout;
    const char* args[] = {"bench-demo-levels", "--demo"};
    StartGameModules(2, args);
    TSoundManager::SetAudioEngine("NONE");

    os::TManualClock clock(os::MilliSecs64());
    os::SetClock(&clock);
    auto app = std::make_shared<TMyApp>();
    app->SetTitle("Brimkettle");
    app->Prepare();
    app->Start();

    const auto wall0 = std::chrono::steady_clock::now();
    std::map<int, Summary> summary;
    int furthest = 0;
    for (int seed = o.firstSeed; seed < o.firstSeed + o.seeds; ++seed) {
        for (const Try& t : PlayRun(*app, clock, o, seed)) {
            Summary& s = summary[t.level];
            ++s.tries;
            s.penaltySeconds += t.penaltySeconds;
            s.sentHome += t.sentHome;
            if (t.won) {
                ++s.wins;
                s.timeLeftWon += t.timeLeft;
                furthest = std::max(furthest, t.level);
            }
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();

    std::fprintf(g_out, "--- %d runs, seeds %d to %d, up to level %d, %d tries a level\n", o.seeds,
                 o.firstSeed, o.firstSeed + o.seeds - 1, o.levels, o.tries);
    std::fprintf(g_out, "level  won/tries  mean time left when won  mean penalty s a try  sent home a try\n");
    for (const auto& [number, s] : summary)
        std::fprintf(g_out, "%5d  %4d/%-4d  %23.1f  %20.1f  %15.1f\n", number, s.wins, s.tries,
                     s.wins ? s.timeLeftWon / s.wins : 0.0, s.penaltySeconds / s.tries,
                     static_cast<double>(s.sentHome) / s.tries);
    std::fprintf(g_out, "furthest level won: %d; wall time %.1f s\n", furthest, wall);
    std::fflush(g_out);
    os::SetClock(nullptr);
    std::error_code ec;
    fs::remove_all(g_scratch, ec);
    // What the application would do on the way out is of no interest here.
    std::_Exit(0);
}
