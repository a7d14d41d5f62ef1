// bench-myapp: the game application as a player starts it, in a scratch folder
// with the project's config manifests and res linked in. Prints on standard
// output:
//   - start-up: from the first line of main to the first presented frame of
//     the start screen (settings, window, every asset, the screens);
//   - CPU share of one core (process CPU time over wall time, the audio
//     threads included) at 960 x 540 with vertical sync, on the start screen
//     and in play, each for --seconds of the real loop;
//   - the longest frame on the start screen, in the switch from it to
//     play (its fade and the first seconds of play) and in the switch back;
//   - resident memory in play;
//   - peak resident memory after ten levels of accelerated play: the real
//     controller, levels, receivers, floating texts and drawing, on a clock
//     that advances one update step per iteration, each waiting child served
//     its wishes through the receiver as a dropped sweet would.
#include <GL/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "app/TApp.h"
#include "base/TEventManager.h"
#include "core/TDeltaTimer.h"
#include "core/Time.h"
#include "game/GameTime.h"
#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "game/TSweetReceiver.h"
#include "myapp/GameModules.h"
#include "myapp/TGameScreen.h"
#include "myapp/TMyApp.h"
#include "platform/draw2d/Max2D.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsRandom.h"
#include "profiles/TGameConfig.h"
#include "screens/TScreenManager.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Resident memory now (VmRSS), in kB; -1 when it cannot be read.
long ResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(status);
    return kb;
}

long PeakResidentKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Runs the real loop for a while; the CPU share of one core over that time.
double LoopCpuShare(double seconds) {
    const double cpu0 = bench::ProcessCpuSeconds();
    const auto t0 = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - t0).count() < seconds) {
        TDeltaTimer::GetInstance().Loop();
        TEventManager::GetInstance().update(0);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("  (%d frames per second while measured)\n", TDeltaTimer::GetInstance().currentFPS);
    return 100.0 * (bench::ProcessCpuSeconds() - cpu0) / wall;
}

// Runs the real loop for a while; the longest iteration (an update and, when
// due, a frame) in milliseconds.
double LongestIterationMs(double seconds) {
    double longest = 0;
    const auto t0 = Clock::now();
    auto last = t0;
    while (std::chrono::duration<double>(last - t0).count() < seconds) {
        TDeltaTimer::GetInstance().Loop();
        TEventManager::GetInstance().update(0);
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    return longest;
}

// Ten levels on a clock that moves one update step per iteration.
int PlayTenLevels(TMyApp& app) {
    os::TManualClock clock(os::MilliSecs64());
    os::SetClock(&clock);
    auto profile = TGameConfig::GetInstance().GetPlayerProfile();
    for (int kind = 1; kind <= 8; ++kind)
        profile->SetIntroducedSweet(kind, 1);
    profile->currentLevelNumber = 1;
    // Entering the screen again starts the profile's level afresh.
    if (auto screen = TScreenManager::GetInstance()->Get("game"))
        screen->PrepareStart();
    auto game = TGame::GetInstance();
    int finished = 0;
    for (int step = 0; step < 30 * 60 * 20 && profile->currentLevelNumber <= 10; ++step) {
        clock.Advance(33);
        TApp::__Update();
        if (step % 10 == 0)
            app.Render();
        // The pages before a level go with a click each.
        if (game->levelStartStep == TGame::STARTSTEP_INTRODUCTION)
            game->introductionsToShow.clear();
        if (game->levelStartStep != TGame::STARTSTEP_STARTED || !game->currentLevel)
            continue;
        // Served as a dropped sweet would be: a wish at a time, to children
        // that wait at the door.
        for (int slot = 1; slot <= 4; ++slot) {
            auto receiver = game->currentLevel->GetReceiver(slot, 0);
            if (receiver && receiver->HasState(TSweetReceiver::STATE_RECEIVING) &&
                !receiver->neededSweetIDs.empty() && step % 6 == 0)
                receiver->ReceiveSweet(receiver->neededSweetIDs.front());
        }
        if (TScreenManager::GetInstance()->GetCurrent() &&
            TScreenManager::GetInstance()->GetCurrent()->name == "gameover")
            break;
    }
    finished = profile->currentLevelNumber - 1;
    os::SetClock(nullptr);
    return finished;
}

} // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    std::string root = BK_DEFAULT_ROOT;
    double seconds = 5.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--root")
            root = argv[i + 1];
        else if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
    }
    std::string error;
    const std::string scratch = bench::EnterGameFolder(root, "bench-myapp", error);
    if (scratch.empty()) {
        std::fprintf(stderr, "bench-myapp: cannot prepare a scratch folder: %s\n", error.c_str());
        return 1;
    }
    StartGameModules(argc, argv);
    os::SeedRandom(12345);
    auto app = std::make_shared<TMyApp>();
    app->debugLevel = 1;
    app->SetTitle("Brimkettle");
    app->Prepare();
    TEventManager::GetInstance().Init();
    app->Start();
    app->Render();
    glFinish();
    const double startup = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("start-up to the first frame of the start screen: %.1f ms\n", startup);
    std::printf("peak resident memory after start-up: %ld kB\n", PeakResidentKb());

    std::printf("CPU share of one core, start screen, 960 x 540, vsync on: %.1f %%\n", LoopCpuShare(seconds));
    // A player who has seen every sweet: no pages, the level starts after its
    // preparation and announcement.
    auto profile = TGameConfig::GetInstance().GetPlayerProfile();
    for (int kind = 1; kind <= 8; ++kind)
        profile->SetIntroducedSweet(kind, 1);
    profile->currentLevelNumber = 2;
    std::printf("longest frame on the start screen: %.1f ms\n", LongestIterationMs(2.0));
    TGameScreen::SwitchTo("game", 0.2f);
    // the fade, the play screen's first frames and its start sequence
    std::printf("longest frame of the switch from the start screen to play: %.1f ms\n", LongestIterationMs(4.0));
    std::printf("CPU share of one core, in play, 960 x 540, vsync on: %.1f %%\n", LoopCpuShare(seconds));
    std::printf("resident memory in play: %ld kB\n", ResidentKb());
    // Back to the menu, whose pictures play did not hold, and into play again.
    TGameScreen::SwitchTo("startscreen", 0.2f);
    std::printf("longest frame of the switch from play back to the start screen: %.1f ms\n",
                LongestIterationMs(3.0));
    TGameScreen::SwitchTo("game", 0.2f);
    LongestIterationMs(1.0);

    const int levels = PlayTenLevels(*app);
    std::printf("levels finished in accelerated play: %d\n", levels);
    std::printf("peak resident memory after %d levels: %ld kB\n", levels, PeakResidentKb());
    std::fflush(stdout);
    std::error_code ec;
    fs::remove_all(scratch, ec);
    // The process ends here: what the game would store on the way out is of
    // no interest to the figures.
    std::_Exit(levels >= 10 ? 0 : 2);
}
