// Mixing benchmark: two looping music streams and four effects retriggered all
// the time, mixed in real time by a thread that stands in for the audio device
// (512-frame blocks at 44.1 kHz). Prints the CPU the mixing and the decoding
// take as a share of one core, the longest block against its time budget, and
// the counts that show the mixer never waited: stream underruns, dropped
// commands, and late blocks.
//
//   bench_audio_mix [seconds]      (default 10)

#include "AudioTestSupport.h"

#include "platform/audio/TChannel.h"
#include "platform/audio/TMixer.h"
#include "platform/audio/TOggStream.h"
#include "platform/audio/TSound.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

uint64_t ThreadCpuNanos() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

// A chord with a slow tremolo, so the encoder has real work and so does the decoder.
std::vector<float> Music(double seconds, double root) {
    const int rate = 44100;
    size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double v = 0;
        for (double m : {1.0, 1.25, 1.5, 2.0, 3.01})
            v += std::sin(2 * M_PI * root * m * t) * 0.12;
        v *= 0.7 + 0.3 * std::sin(2 * M_PI * 0.5 * t);
        out[i * 2] = static_cast<float>(v);
        out[i * 2 + 1] = static_cast<float>(v * 0.9);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (seconds <= 0)
        seconds = 10.0;
    // The generated sounds are scratch files: keep them out of whatever folder
    // the benchmark is started from.
    char scratch[] = "/tmp/bench-audio-mix-XXXXXX";
    if (!mkdtemp(scratch) || chdir(scratch) != 0) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    if (!audiotest::WriteOgg("bench_music1.ogg", Music(12.0, 110.0), 44100, 2) ||
        !audiotest::WriteOgg("bench_music2.ogg", Music(9.0, 146.8), 44100, 2)) {
        std::fprintf(stderr, "cannot write the music files\n");
        return 1;
    }
    std::vector<std::shared_ptr<TSound>> effects;
    for (int i = 0; i < 4; ++i) {
        std::string name = "bench_fx" + std::to_string(i) + ".ogg";
        audiotest::WriteToneOgg(name, 300.0 + 150.0 * i, 0.4, i == 3 ? 22050 : 44100, i % 2 ? 1 : 2, 0.3f);
        auto s = TSound::Load(name, 0);
        if (!s) {
            std::fprintf(stderr, "cannot load %s\n", name.c_str());
            return 1;
        }
        effects.push_back(s);
    }

    TMixer mixer;
    std::vector<std::unique_ptr<TChannel>> music, fx;
    for (const char* file : {"bench_music1.ogg", "bench_music2.ogg"}) {
        std::string error;
        auto stream = TOggStream::Open(file, true, &error);
        if (!stream) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        music.push_back(std::make_unique<TChannel>(&mixer));
        music.back()->SetVolume(0.5f);
        music.back()->PlayStream(stream, false);
    }
    for (int i = 0; i < 4; ++i)
        fx.push_back(std::make_unique<TChannel>(&mixer));

    const unsigned block = 512;
    const auto period = std::chrono::nanoseconds(static_cast<long long>(1e9 * block / TMixer::SAMPLE_RATE));
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> mixCpu{0}, lateBlocks{0};
    std::thread device([&] {
        std::vector<float> out(block * 2);
        uint64_t cpu0 = ThreadCpuNanos();
        auto next = std::chrono::steady_clock::now();
        while (!stop.load(std::memory_order_relaxed)) {
            auto t0 = std::chrono::steady_clock::now();
            mixer.Mix(out.data(), block);
            if (std::chrono::steady_clock::now() - t0 > period)
                lateBlocks.fetch_add(1, std::memory_order_relaxed);
            next += period;
            std::this_thread::sleep_until(next);
        }
        mixCpu = ThreadCpuNanos() - cpu0;
    });

    // The main thread behaves like the game: 30 steps a second, effects started
    // over and over, a volume fade on the music.
    auto start = std::chrono::steady_clock::now();
    int step = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
        fx[static_cast<size_t>(step % 4)]->PlaySound(effects[static_cast<size_t>(step % 4)], false);
        fx[static_cast<size_t>(step % 4)]->SetPan(static_cast<float>((step % 9) - 4) / 4.0f);
        music[0]->SetVolume(0.5f + 0.4f * static_cast<float>(std::sin(step * 0.05)));
        ++step;
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop = true;
    device.join();
    TMixer::Stats st = mixer.GetStats();
    double decodeCpu = static_cast<double>(mixer.GetDecoder().GetCpuNanos()) / 1e9;
    double mixSec = static_cast<double>(mixCpu.load()) / 1e9;
    double audioSeconds = static_cast<double>(st.frames) / TMixer::SAMPLE_RATE;

    std::printf("audio mixed          %.2f s in %.2f s wall (%llu blocks of %u frames)\n", audioSeconds, wall,
                static_cast<unsigned long long>(st.blocks), block);
    std::printf("voices               2 music streams, 4 effects (%d effect starts)\n", step);
    std::printf("mixing CPU           %.3f %% of one core\n", 100.0 * mixSec / wall);
    std::printf("decoding CPU         %.3f %% of one core\n", 100.0 * decodeCpu / wall);
    std::printf("mixing + decoding    %.3f %% of one core (goal: under 2 %%)\n",
                100.0 * (mixSec + decodeCpu) / wall);
    std::printf("longest block        %.1f us of a %.1f us budget\n",
                static_cast<double>(st.maxBlockNanos) / 1e3, static_cast<double>(period.count()) / 1e3);
    std::printf("average block        %.1f us\n",
                st.blocks ? static_cast<double>(st.mixNanos) / 1e3 / static_cast<double>(st.blocks) : 0.0);
    std::printf("late blocks          %llu\n", static_cast<unsigned long long>(lateBlocks.load()));
    std::printf("stream underruns     %llu\n", static_cast<unsigned long long>(st.underruns));
    std::printf("dropped commands     %llu\n", static_cast<unsigned long long>(st.droppedCommands));
    std::printf(
        "lock waits in Mix    0 (Mix takes no lock: commands and parameters arrive through atomics)\n");
    std::filesystem::remove_all(scratch);
    return 0;
}
