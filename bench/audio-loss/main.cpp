// Losing and regaining the sound server: a sound server of the benchmark's own
// is killed under a playing loop and started again, several times. Prints, per
// cycle and as a summary:
//   - how long the main thread spends taking the loss (closing the dead stream)
//     and handing the mixer to the reopened device;
//   - mixer blocks per second and the process's CPU share while the server is
//     away (a device plays 86.1 blocks a second);
//   - how long one background reopening attempt takes with the server away and
//     with it back, and the time from the server's start to a running device
//     when an attempt is started at once.
//
//   bench_audio_loss [cycles]      (default 3)

#include "AudioTestSupport.h"

#include "platform/audio/TAudioDriver.h"
#include "platform/audio/TChannel.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TSound.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

struct Figures {
    std::vector<double> takeMs, handOverMs, blockRate, cpuShare, absentMs, presentMs, recoverMs;
};

void Print(const char* what, std::vector<double> v, const char* unit) {
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    std::printf("%-44s min %8.2f  median %8.2f  max %8.2f %s\n", what, v.front(), v[v.size() / 2], v.back(),
                unit);
}

// Waits for the background attempt, as the sound manager's steps would.
bool Finish(double* handOverMs) {
    for (int i = 0; i < 300; ++i) {
        auto t0 = Clock::now();
        bool back = TAudioDriver::FinishReconnect();
        if (back) {
            *handOverMs = Ms(Clock::now() - t0);
            return true;
        }
        if (!TAudioDriver::IsReconnecting())
            return false;
        Sleep(5);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    int cycles = argc > 1 ? std::atoi(argv[1]) : 3;
    if (cycles <= 0)
        cycles = 3;
    char scratch[] = "/tmp/bench-audio-loss-XXXXXX";
    if (!mkdtemp(scratch) || chdir(scratch) != 0) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    if (!audiotest::TPrivateSoundServer::Available()) {
        std::fprintf(stderr, "no sound server program\n");
        return 1;
    }
    audiotest::TPrivateSoundServer server;
    if (!server.Start() || !TAudioDriver::Init("LINUX_PULSE")) {
        std::fprintf(stderr, "cannot start the sound server: %s\n", TAudioDriver::GetLastError().c_str());
        return 1;
    }
    audiotest::WriteToneOgg("loop.ogg", 440.0, 1.0, 44100, 2, 0.3f);
    auto loop = TSound::Load("loop.ogg", TSound::FLAG_LOOP);
    if (!loop) {
        std::fprintf(stderr, "cannot load the loop\n");
        return 1;
    }
    auto channel = loop->Play();
    TMixer& mixer = TAudioDriver::GetMixer();
    Figures f;
    for (int c = 0; c < cycles; ++c) {
        // A listener keeps the null sink at a short latency, as in play.
        audiotest::TMonitorRecorder recorder;
        recorder.Start();
        Sleep(1000);
        server.Kill();
        recorder.Stop();
        // One update step after another until the loss shows.
        double takeMs = -1;
        for (int i = 0; i < 100 && takeMs < 0; ++i) {
            auto t0 = Clock::now();
            if (TAudioDriver::TakeDeviceLoss())
                takeMs = Ms(Clock::now() - t0);
            else
                Sleep(33);
        }
        if (takeMs < 0) {
            std::fprintf(stderr, "cycle %d: the loss was not noticed\n", c);
            return 1;
        }
        f.takeMs.push_back(takeMs);

        uint64_t blocks0 = mixer.GetStats().blocks;
        double cpu0 = audiotest::ProcessCpuSeconds();
        auto t0 = Clock::now();
        for (int i = 0; i < 3; ++i) {
            TAudioDriver::BeginReconnect({"LINUX_PULSE"});
            double ignored;
            Finish(&ignored);
            f.absentMs.push_back(static_cast<double>(TAudioDriver::GetLastReconnectMicros()) / 1000.0);
            Sleep(600);
        }
        double secs = std::chrono::duration<double>(Clock::now() - t0).count();
        f.blockRate.push_back(static_cast<double>(mixer.GetStats().blocks - blocks0) / secs);
        f.cpuShare.push_back((audiotest::ProcessCpuSeconds() - cpu0) / secs * 100.0);

        if (!server.Start()) {
            std::fprintf(stderr, "cycle %d: the sound server did not start again\n", c);
            return 1;
        }
        auto up = Clock::now();
        TAudioDriver::BeginReconnect({"LINUX_PULSE"});
        double handOver = 0;
        if (!Finish(&handOver)) {
            std::fprintf(stderr, "cycle %d: no device after the restart: %s\n", c,
                         TAudioDriver::GetLastError().c_str());
            return 1;
        }
        f.recoverMs.push_back(Ms(Clock::now() - up));
        f.presentMs.push_back(static_cast<double>(TAudioDriver::GetLastReconnectMicros()) / 1000.0);
        f.handOverMs.push_back(handOver);
        std::printf("cycle %d: take %.2f ms, %.1f blocks/s and %.2f %% CPU while away, back after %.1f ms\n",
                    c, takeMs, f.blockRate.back(), f.cpuShare.back(), f.recoverMs.back());
    }
    std::printf("\n");
    Print("main thread: taking the loss", f.takeMs, "ms");
    Print("main thread: handing over to the new device", f.handOverMs, "ms");
    Print("away: mixer blocks per second", f.blockRate, "/s");
    Print("away: process CPU", f.cpuShare, "% of one core");
    Print("one attempt, server away (background)", f.absentMs, "ms");
    Print("one attempt, server back (background)", f.presentMs, "ms");
    Print("server start to running device", f.recoverMs, "ms");
    channel->Stop();
    TAudioDriver::Init("NONE");
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
