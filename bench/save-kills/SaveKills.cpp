// Kills a process that stores a player's progress over and over, at random
// moments, and looks after each kill at what the next run would find: the
// profile and the settings must read whole, the profile must hold at least
// the last level whose save had been reported done, and the temporaries a
// cut save leaves must be cleared by the next start.
//
//   bench-save-kills [KILLS] [FOLDER]
//
// KILLS defaults to 200, FOLDER to save-kills in the working directory (it is
// emptied first).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/TLogger.h"
#include "platform/os/OsFiles.h"
#include "profiles/TDataXmlStorage.h"
#include "profiles/TGameConfig.h"

namespace {

constexpr const char* SETTINGS = "config/settings.xml";

int CountTemporaries() {
    int n = 0;
    for (const char* folder : {"config", "config/profiles"})
        for (const std::string& name : os::ListDir(folder))
            if (os::TemporaryWriterPid(name) > 0)
                ++n;
    return n;
}

// Saves without end, each finished profile save reported on `out`.
[[noreturn]] void SaveForever(int out) {
    TLogger::setPrintMode(0);
    if (!std::freopen("/dev/null", "w", stdout))
        ::_exit(4);
    TGameConfig& config = TGameConfig::GetInstance();
    config.LoadFromFile(SETTINGS);
    auto profile = config.GetPlayerProfile();
    if (profile->sourcePath.empty())
        profile->name = "Killed Player";
    for (unsigned i = 0;; ++i) {
        profile->currentLevelNumber = (profile->currentLevelNumber % 9000) + 1;
        profile->score += 1000;
        if (config.SavePlayerProfile() == 1) {
            const int level = profile->currentLevelNumber;
            if (::write(out, &level, sizeof level) != sizeof level)
                ::_exit(3);
        }
        if (i % 3 == 0)
            config.SaveToFile(SETTINGS);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::string folder = argc > 2 ? argv[2] : "save-kills";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/config/profiles");
    if (!os::ChangeDir(folder))
        return 2;
    TLogger::setPrintMode(0);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(200, 30000);

    int torn = 0, lost = 0, tempsLeft = 0, tempsAfterStart = 0, killsInSave = 0, confirmedTotal = 0;
    int lastConfirmed = 0;
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        if (::pipe(fds) != 0)
            return 2;
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            SaveForever(fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        int level = 0, n = 0;
        while (::read(fds[0], &level, sizeof level) == sizeof level) {
            lastConfirmed = level;
            ++n;
        }
        ::close(fds[0]);
        confirmedTotal += n;

        const int temps = CountTemporaries();
        tempsLeft += temps;
        if (temps > 0)
            ++killsInSave;
        // The next start: leftovers go, then the files must read whole.
        TGameConfig::RemoveStaleTemporaries(SETTINGS);
        tempsAfterStart += CountTemporaries();
        for (const char* path : {SETTINGS, "config/profiles/killedplayer.xml"}) {
            TDataXmlStorage probe;
            probe.probeOnly = 1;
            auto data = probe.Load(path);
            if (probe.lastLoad != TDataXmlStorage::LOAD_OK &&
                probe.lastLoad != TDataXmlStorage::LOAD_MISSING) {
                ++torn;
                std::printf("kill %d: %s does not read whole (%s)\n", k, path, probe.lastLoadReason.c_str());
            }
            if (data && std::string(path) != SETTINGS && lastConfirmed > 0) {
                // A save may have finished unreported (the kill came before
                // the report), so the file may be ahead; behind is lost
                // progress. The loop stays far below the wrap at 9000.
                const int stored = data->GetInt("currentLevelNumber", 0);
                if (stored < lastConfirmed) {
                    ++lost;
                    std::printf("kill %d: level %d stored, %d confirmed\n", k, stored, lastConfirmed);
                }
            }
        }
    }
    std::printf("kills=%d saves_confirmed=%d kills_leaving_a_temporary=%d temporaries_left=%d "
                "temporaries_after_next_start=%d torn_files=%d lost_progress=%d\n",
                kills, confirmedTotal, killsInSave, tempsLeft, tempsAfterStart, torn, lost);
    return torn == 0 && lost == 0 && tempsAfterStart == 0 ? 0 : 1;
}
