/*
 * Makes tones to play, records what a sound server puts out and measures the recording. Samples
 * from Sine go through WriteOgg into a file; TMonitorRecorder runs parec, whose output a reader
 * thread collects in data_ under mutex_; the measuring functions take such interleaved stereo and
 * count in frames, two floats each. TPrivateSoundServer hands its address on through environment
 * variables, so it has to be started before the recorder or engine meant to use it.
 */
#include "AudioTestSupport.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace audiotest {

std::vector<float> Sine(double frequency, double seconds, int rate, int channels, float amplitude) {
    // Part of a frame is cut off: 0.5 s at 44100 gives 22050 frames, or 44100 floats in stereo.
    size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        // The phase comes from the frame index rather than a running sum, so rounding errors do
        // not build up over a long tone.
        float v =
            amplitude * static_cast<float>(std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
    }
    return out;
}

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int rate, int channels) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Refuses rates and channel counts the encoder has no mode for; at this point there is just
    // the info and the file to release.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.6f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 12345);
    ogg_packet h, hc, hcode;
    // The three header packets must come before any audio, in this order, or a decoder cannot set
    // itself up.
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    ogg_page og;
    // Flush forces out pages that are not full, so the headers end on a page of their own and
    // audio begins on a fresh one, as Vorbis in Ogg demands.
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
        std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
    }
    size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // 22050 frames go in as 21 blocks of 1024 and one of 546; the next pass finds n == 0 and
        // reports the end of the input. The loop itself runs on until the page with the end mark
        // is written.
        size_t n = std::min<size_t>(1024, frames - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // The encoder wants one array per channel, so the interleaved samples are taken apart
            // here.
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = samples[(pos + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                // Gives a page once enough packets have gathered or the stream has ended, so many
                // packets pass through without writing anything.
                while (!eos && ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
                    std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
                    if (ogg_page_eos(&og))
                        eos = true;
                }
            }
        }
    }
    // Torn down in reverse order of dependence: the block belongs to the dsp state, which refers
    // to vi, so vi goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing writes out what is still buffered, so a failure at that point also counts as a
    // failed file.
    return std::fclose(f) == 0;
}

bool WriteToneOgg(const std::string& path, double frequency, double seconds, int rate, int channels,
                  float amplitude) {
    return WriteOgg(path, Sine(frequency, seconds, rate, channels, amplitude), rate, channels);
}

double Rms(const std::vector<float>& stereo, int side, size_t from, size_t to) {
    // A range beyond the recording is shortened to it, and an empty one gives 0 instead of
    // dividing by zero. A sine of amplitude 0.5 measures about 0.354.
    to = std::min(to, stereo.size() / 2);
    if (from >= to)
        return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        double v = stereo[i * 2 + static_cast<size_t>(side)];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

double LoudestWindowRms(const std::vector<float>& stereo, int side, size_t from, size_t to, size_t window) {
    double loudest = 0;
    // Windows do not overlap: from 0 to 1000 with a window of 441 they start at 0 and 441, and the
    // last 118 frames are left out. The window is also the step, so it must be above zero.
    for (size_t f = from; f + window <= to && 2 * (f + window) <= stereo.size(); f += window)
        loudest = std::max(loudest, Rms(stereo, side, f, f + window));
    return loudest;
}

double ToneAmplitude(const std::vector<float>& stereo, int side, size_t from, size_t to, double frequency,
                     int rate) {
    to = std::min(to, stereo.size() / 2);
    if (from >= to)
        return 0;
    double w = 2.0 * M_PI * frequency / rate;
    // The recurrence needs just the two previous values, and the frequency need not fit a whole
    // number of cycles into the range.
    double coeff = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < to; ++i) {
        double s = stereo[i * 2 + static_cast<size_t>(side)] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // A sine of amplitude A over N frames has magnitude A * N / 2, hence the factor 2 / N: 0.5
    // over 4410 frames gives 1102.5 and comes back as 0.5. Rounding can push the power just below
    // zero, which the square root must not see.
    return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(to - from);
}

double ZeroCrossingFrequency(const std::vector<float>& stereo, int side, size_t from, size_t to, int rate) {
    to = std::min(to, stereo.size() / 2);
    size_t crossings = 0;
    size_t first = 0, last = 0;
    // Starts one frame late because each test looks at the frame before it.
    for (size_t i = from + 1; i < to; ++i) {
        if (stereo[(i - 1) * 2 + static_cast<size_t>(side)] < 0 &&
            stereo[i * 2 + static_cast<size_t>(side)] >= 0) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0;
    // Crossings enclose one period fewer than their count: 11 of them spanning 1000 frames at
    // 44100 give 10 * 44100 / 1000 = 441 Hz. With fewer than two there is no span to divide by.
    return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
}

size_t FirstLoudFrame(const std::vector<float>& stereo, double threshold, size_t from) {
    // 10 ms at 44.1 kHz. The louder side decides, and the result is the start of its window, so it
    // is exact to 441 frames at best.
    const size_t window = 441;
    size_t frames = stereo.size() / 2;
    for (size_t i = from; i + window <= frames; i += window) {
        double l = Rms(stereo, 0, i, i + window), r = Rms(stereo, 1, i, i + window);
        if (std::max(l, r) > threshold)
            return i;
    }
    return std::numeric_limits<size_t>::max();
}

bool HaveSoundServer() {
    // Looks at the variable without trying a connection; TPrivateSoundServer::Start sets it too.
    return std::getenv("PULSE_SERVER") != nullptr;
}

TMonitorRecorder::~TMonitorRecorder() {
    // A std::thread destroyed while still joinable would end the program.
    Stop();
}

bool TMonitorRecorder::Start() {
    const char* sink = std::getenv("BK_TEST_SINK");
    std::string device = std::string(sink ? sink : "testsink") + ".monitor";
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the pipe's writing end as standard output and drops both original
    // descriptors.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string devArg = "--device=" + device;
    // Raw output without a header; two 32-bit floats make the 8-byte frames that Reader counts on.
    const char* argv[] = {"parec",        devArg.c_str(),      "--raw", "--format=float32le", "--rate=44100",
                          "--channels=2", "--latency-msec=20", nullptr};
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "parec", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the writing end open, Reader would not see the end of the pipe when
    // parec exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    // Reader uses fd_ and stop_, so both are set before its thread starts. Success means that
    // parec was launched, not that sound has arrived yet; Frames tells that.
    pid_ = pid;
    fd_ = fds[0];
    stop_ = false;
    thread_ = std::thread([this] { Reader(); });
    return true;
}

void TMonitorRecorder::Reader() {
    std::vector<char> buf(16384);
    std::vector<char> pending;
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The 50 ms limit lets the loop notice stop_ even when no data comes.
        if (poll(&p, 1, 50) <= 0)
            continue;
        ssize_t n = read(fd_, buf.data(), buf.size());
        if (n <= 0)
            break;
        pending.insert(pending.end(), buf.begin(), buf.begin() + n);
        // A read may end inside a frame. Of 1003 bytes, 1000 become 250 floats and 3 wait in
        // pending, so data_ grows by whole frames and the sides cannot swap.
        size_t whole = pending.size() / 8 * 8;
        std::lock_guard<std::mutex> lock(mutex_);
        size_t at = data_.size();
        data_.resize(at + whole / 4);
        std::memcpy(data_.data() + at, pending.data(), whole);
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(whole));
    }
}

size_t TMonitorRecorder::Frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return data_.size() / 2;
}

std::vector<float> TMonitorRecorder::Snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    return data_;
}

std::vector<float> TMonitorRecorder::Stop() {
    if (pid_ > 0) {
        // The thread is joined before fd_ is closed, since it may still be reading from it, and
        // waitpid collects the ended child. With pid_ back at -1, a second Stop just returns the
        // recording again.
        kill(pid_, SIGTERM);
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        close(fd_);
        fd_ = -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return data_;
}

bool TPrivateSoundServer::Available() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        // For "/usr/bin:/bin" the first pass finds the colon at 8 and goes on from 9; the second
        // finds none, takes the rest and ends the loop. Empty entries are skipped.
        size_t colon = dirs.find(':', start);
        std::string d = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!d.empty() && access((d + "/pulseaudio").c_str(), X_OK) == 0)
            return true;
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return false;
}

TPrivateSoundServer::~TPrivateSoundServer() {
    // The daemon has to be gone before its folder is removed, or it could still be writing there.
    Kill();
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

bool TPrivateSoundServer::Start() {
    namespace fs = std::filesystem;
    if (pid_ > 0)
        return true;
    // The folder and its script are made once; a restart after Kill uses them again and so keeps
    // the same socket path.
    if (dir_.empty()) {
        // Under the temporary folder, not the build tree: a socket path has to
        // stay short.
        std::string pattern = (fs::temp_directory_path() / "bk-pulse-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data()))
            return false;
        dir_ = buf.data();
        fs::create_directories(dir_ + "/runtime");
        fs::create_directories(dir_ + "/state");
        fs::permissions(dir_ + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
        std::FILE* pa = std::fopen((dir_ + "/default.pa").c_str(), "w");
        if (!pa)
            return false;
        // The sink first: a client let in by the socket must find it there.
        std::fprintf(pa,
                     "load-module module-null-sink sink_name=testsink rate=44100 channels=2\n"
                     "set-default-sink testsink\n"
                     "load-module module-native-protocol-unix auth-anonymous=1 socket=%s/native\n",
                     dir_.c_str());
        std::fclose(pa);
    }
    std::string socket = dir_ + "/native";
    ::unlink(socket.c_str()); // left behind by a killed daemon

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        // HOME and the two folder variables are replaced below; dropping the old entries avoids
        // duplicates. PULSE_SERVER and DISPLAY are left out altogether, so the daemon does not
        // inherit a server address, which after a first Start would be its own.
        if (v.rfind("HOME=", 0) == 0 || v.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
            v.rfind("PULSE_STATE_PATH=", 0) == 0 || v.rfind("PULSE_SERVER=", 0) == 0 ||
            v.rfind("DISPLAY=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("HOME=" + dir_);
    env.push_back("XDG_RUNTIME_DIR=" + dir_ + "/runtime");
    env.push_back("PULSE_STATE_PATH=" + dir_ + "/state");
    std::vector<char*> envp;
    // These pointers lead into the strings of env, which therefore must not change until the
    // daemon is spawned.
    for (auto& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string script = "--file=" + dir_ + "/default.pa";
    std::string logFile = dir_ + "/pulse.log";
    // Kept in the foreground so that pid is the daemon itself, which Kill relies on. It reads our
    // script instead of the default one and stays up without clients.
    const char* argv[] = {"pulseaudio",
                          "-n",
                          "--daemonize=no",
                          "--exit-idle-time=-1",
                          "--disallow-exit",
                          "--use-pid-file=no",
                          "--log-target=stderr",
                          script.c_str(),
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps the log of earlier runs across restarts; standard error then joins the same
    // file.
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "pulseaudio", &actions, nullptr, const_cast<char* const*>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    pid_ = pid;
    struct stat st {};
    // Waits up to 200 * 25 ms = 5 s for the socket to appear. A daemon that dies meanwhile is
    // noticed and collected by the non-blocking waitpid, which ends the wait early.
    for (int i = 0; i < 200; ++i) {
        if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            break;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // The loop also ends when time runs out, so the socket is checked once more.
    if (!(::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))) {
        Kill();
        return false;
    }
    // Set once the socket is there, so a failed start leaves the environment as it was. Kill does
    // not take them back, and clients find a restarted daemon at the same address.
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    setenv("BK_TEST_SINK", "testsink", 1);
    return true;
}

void TPrivateSoundServer::Kill() {
    if (pid_ <= 0)
        return;
    // SIGKILL gives the daemon no chance to tidy up, which is why Start unlinks the old socket.
    // Waiting makes sure the process is gone on return.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

TStderrCapture::TStderrCapture(const std::string& file) : file_(file) {
    // Text buffered before the capture belongs to the old standard error, so it is pushed out
    // first.
    std::fflush(stderr);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // saved_ stays at -1, so standard error is untouched and Stop returns an empty string.
    if (fd < 0)
        return;
    saved_ = ::dup(2);
    ::dup2(fd, 2);
    ::close(fd);
}

TStderrCapture::~TStderrCapture() {
    Stop();
}

std::string TStderrCapture::Stop() {
    if (saved_ < 0)
        return "";
    // Flushed while descriptor 2 still leads to the file, or the last buffered text would miss the
    // capture.
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    // Marks the capture as over, so the destructor's Stop after an explicit one does nothing.
    saved_ = -1;
    std::FILE* f = std::fopen(file_.c_str(), "rb");
    std::string text;
    if (f) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Seconds and nanoseconds joined: 2 s and 500000000 ns give 2.5. The difference between two
    // calls is the time spent in between.
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace audiotest
