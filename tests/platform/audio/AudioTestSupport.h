#pragma once
// Helpers shared by the audio suites: writing small Ogg Vorbis files, recording
// the test sound server's monitor, and measuring what was recorded.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audiotest {

// Writes a sine tone as Ogg Vorbis. Returns false when encoding fails.
bool WriteToneOgg(const std::string& path, double frequency, double seconds, int rate = 44100,
                  int channels = 2, float amplitude = 0.5f);
// Writes the given interleaved samples (channels per frame) as Ogg Vorbis.
bool WriteOgg(const std::string& path, const std::vector<float>& samples, int rate, int channels);

std::vector<float> Sine(double frequency, double seconds, int rate, int channels, float amplitude);

// RMS of one side (0 left, 1 right) of interleaved stereo, over [from, to) frames.
double Rms(const std::vector<float>& stereo, int side, size_t from, size_t to);
// The loudest RMS of one side over consecutive windows of `window` frames that
// fit whole in [from, to) and in the recording; 0 when none does.
double LoudestWindowRms(const std::vector<float>& stereo, int side, size_t from, size_t to, size_t window);
// Strength of one frequency in one side (Goertzel), normalised to a sine's amplitude.
double ToneAmplitude(const std::vector<float>& stereo, int side, size_t from, size_t to, double frequency,
                     int rate = 44100);
// Frequency estimated from rising zero crossings of one side.
double ZeroCrossingFrequency(const std::vector<float>& stereo, int side, size_t from, size_t to,
                             int rate = 44100);
// Frames in the first run of at least `minRun` frames whose left+right RMS over a
// 10 ms window exceeds `threshold`; SIZE_MAX when there is none.
size_t FirstLoudFrame(const std::vector<float>& stereo, double threshold, size_t from = 0);

// True when the test sound server is there (PULSE_SERVER is set).
bool HaveSoundServer();

// Records the monitor of the test sink as 44.1 kHz stereo float through parec.
class TMonitorRecorder {
public:
    TMonitorRecorder() = default;
    ~TMonitorRecorder();
    bool Start();
    // Stops and returns everything recorded.
    std::vector<float> Stop();
    // Frames recorded so far.
    size_t Frames();
    // A copy of what was recorded so far.
    std::vector<float> Snapshot();

private:
    void Reader();
    int pid_ = -1;
    int fd_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<float> data_;
    std::atomic<bool> stop_{false};
};

// A sound server of the test's own, with one null sink "testsink": a test can
// kill it and start it again without disturbing the suites that share the test
// server. Start() points PULSE_SERVER and BK_TEST_SINK of this process at it,
// so engines and TMonitorRecorder use it from then on.
class TPrivateSoundServer {
public:
    TPrivateSoundServer() = default;
    ~TPrivateSoundServer();
    TPrivateSoundServer(const TPrivateSoundServer&) = delete;
    TPrivateSoundServer& operator=(const TPrivateSoundServer&) = delete;

    // True when the daemon program can be found.
    static bool Available();
    // Starts the daemon (again, on the same socket, after Kill) and waits until
    // it accepts clients.
    bool Start();
    // Ends the daemon at once, as a crash would.
    void Kill();
    bool IsUp() const { return pid_ > 0; }

private:
    std::string dir_;
    int pid_ = -1;
};

// CPU time this process has used, in seconds, all threads together.
double ProcessCpuSeconds();

// While it lives, whatever any thread of this process writes to standard error
// (file descriptor 2, so libraries writing there directly too) goes to a file
// in the working folder instead; Stop() gives standard error back and returns
// what was written.
class TStderrCapture {
public:
    explicit TStderrCapture(const std::string& file = "stderr.capture.txt");
    ~TStderrCapture();
    TStderrCapture(const TStderrCapture&) = delete;
    TStderrCapture& operator=(const TStderrCapture&) = delete;
    std::string Stop();

private:
    std::string file_;
    int saved_ = -1;
};

} // namespace audiotest
