// bench-startup-probe: starts one program and watches it from outside, as a
// player would: when its window first shows a picture, when its sound first
// reaches the sound server's sink, and how much memory it holds once both are
// there. Every program is measured the same way, so the figures of two
// programs compare.
//
//   bench-startup-probe [--monitor SOURCE] [--settle-ms N] [--timeout-ms N]
//                       [--log FILE] [--term-exe PATH] -- PROGRAM ARGS...
//
// The program is ended with SIGTERM to its process group; with --term-exe only
// the processes of that group running PATH get it, and a wrapper around them
// (a heap profiler) is waited for until it has written its file.
//
// Prints one line on standard output:
//   frame_ms=F music_ms=M rss_kb=R anon_kb=A file_kb=L sink_path_ms=S start_ms=T pid=P
// F and M count from just before the program is started; -1 when not seen
// within the time-out. The memory is read --settle-ms after both were seen.
// S is how late a sound played into the sink reached its monitor before the
// start; T the moment of the start on the monotonic clock, in milliseconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A sample this far from zero (about -60 dB of full scale) counts as heard:
// above dither and rounding, below any music's first notes.
constexpr int HEARD_LEVEL = 33;

// One stream of the probe's format (16-bit stereo at 44.1 kHz) to or from a
// device of the sound server, or null with `error` set.
pa_simple* OpenStream(pa_stream_direction_t direction, const char* device, const char* name,
                      const pa_buffer_attr& attr, std::string& error) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 2};
    int err = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "bench-startup-probe", direction, device, name, &format, nullptr, &attr, &err);
    if (!stream)
        error = pa_strerror(err);
    return stream;
}

// An idle null sink sleeps in blocks of two seconds and notices a new stream
// only when it wakes, which would hide when a program's sound really began.
// A stream of silence asking for a small latency keeps the sink running in
// short blocks, as a sound card does.
struct Keeper {
    pa_simple* stream = nullptr;
    std::atomic<bool> stop{false}, tickWanted{false};
    std::thread thread;

    bool Open(const char* sink, std::string& error) {
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = 256 * 4;
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        stream = OpenStream(PA_STREAM_PLAYBACK, sink, "silence", attr, error);
        if (!stream)
            return false;
        thread = std::thread([this] {
            const std::vector<int16_t> zeros(128 * 2, 0), tick(128 * 2, 4000);
            int e = 0;
            while (!stop) {
                const std::vector<int16_t>& block = tickWanted.exchange(false) ? tick : zeros;
                if (pa_simple_write(stream, block.data(), block.size() * sizeof(int16_t), &e) < 0)
                    return;
            }
        });
        return true;
    }
    void Close() {
        stop = true;
        if (thread.joinable())
            thread.join();
        if (stream)
            pa_simple_free(stream);
    }
};

struct Listener {
    pa_simple* stream = nullptr;
    std::atomic<bool> armed{false}, stop{false};
    std::atomic<double> heardMs{-1};
    // Before the program starts: when the last sound was heard.
    std::atomic<double> lastSoundMs{-1};
    Clock::time_point t0;
    std::thread thread;

    bool Open(const char* source, std::string& error) {
        // Small fragments: the sink's monitor hands over what it played in
        // pieces of about 3 ms, which bounds how late a sound is noticed.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = 128 * 4;
        stream = OpenStream(PA_STREAM_RECORD, source, "monitor", attr, error);
        return stream != nullptr;
    }
    void Run() {
        std::vector<int16_t> block(128 * 2);
        while (!stop) {
            int err = 0;
            if (pa_simple_read(stream, block.data(), block.size() * sizeof(int16_t), &err) < 0)
                return;
            bool loud = false;
            for (int16_t s : block)
                if (s >= HEARD_LEVEL || s <= -HEARD_LEVEL) {
                    loud = true;
                    break;
                }
            if (!loud)
                continue;
            if (!armed)
                lastSoundMs = MsSince(t0);
            else if (heardMs < 0)
                heardMs = MsSince(t0);
        }
    }
    void Close() {
        stop = true;
        if (thread.joinable())
            thread.join();
        if (stream)
            pa_simple_free(stream);
    }
};

// A window counts as showing its first frame when most of a grid of points
// in it is no longer black: a fresh window of the X server is black, and
// every program measured here starts on a picture.
bool ShowsPicture(Display* dpy, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width < 8 || a.height < 8)
        return false;
    int lit = 0, total = 0;
    for (int gy = 1; gy <= 5; ++gy)
        for (int gx = 1; gx <= 5; ++gx) {
            XImage* img = XGetImage(dpy, w, a.width * gx / 6, a.height * gy / 6, 1, 1, AllPlanes, ZPixmap);
            if (!img)
                continue;
            const unsigned long p = XGetPixel(img, 0, 0);
            XDestroyImage(img);
            ++total;
            if (((p >> 16) & 0xff) > 8 || ((p >> 8) & 0xff) > 8 || (p & 0xff) > 8)
                ++lit;
        }
    return total > 0 && lit * 10 >= total * 6;
}

long StatusKb(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

// The processes of group `group` that run `exe`.
std::vector<pid_t> GroupMembersRunning(pid_t group, const std::string& exe) {
    std::vector<pid_t> found;
    char real[4096];
    const std::string wanted = realpath(exe.c_str(), real) ? real : exe;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* e = readdir(proc)) {
            const pid_t p = static_cast<pid_t>(std::atoi(e->d_name));
            if (p <= 0 || getpgid(p) != group)
                continue;
            const std::string link = "/proc/" + std::to_string(p) + "/exe";
            const ssize_t n = readlink(link.c_str(), real, sizeof(real) - 1);
            if (n > 0 && std::string(real, static_cast<size_t>(n)) == wanted)
                found.push_back(p);
        }
        closedir(proc);
    }
    return found;
}

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0; // a window may vanish between the event and the look at it
}

} // namespace

int main(int argc, char** argv) {
    std::string monitor;
    if (const char* sink = std::getenv("BK_TEST_SINK"))
        monitor = std::string(sink) + ".monitor";
    int settleMs = 1000, timeoutMs = 20000;
    std::string logFile = "/dev/null";
    std::string termExe;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "bench-startup-probe: %s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--monitor")
            monitor = argv[++i];
        else if (a == "--settle-ms")
            settleMs = std::atoi(argv[++i]);
        else if (a == "--timeout-ms")
            timeoutMs = std::atoi(argv[++i]);
        else if (a == "--log")
            logFile = argv[++i];
        else if (a == "--term-exe")
            termExe = argv[++i];
        else {
            std::fprintf(stderr, "bench-startup-probe: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: bench-startup-probe [--monitor SOURCE] [--settle-ms N] [--timeout-ms N] "
                             "[--log FILE] -- PROGRAM ARGS...\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "bench-startup-probe: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXErrors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    Keeper keeper;
    std::string error;
    std::string sink = monitor.size() > 8 && monitor.compare(monitor.size() - 8, 8, ".monitor") == 0
                           ? monitor.substr(0, monitor.size() - 8)
                           : "";
    if (!keeper.Open(sink.empty() ? nullptr : sink.c_str(), error)) {
        std::fprintf(stderr, "bench-startup-probe: cannot play into %s: %s\n", sink.c_str(), error.c_str());
        return 1;
    }
    Listener ear;
    if (!ear.Open(monitor.empty() ? nullptr : monitor.c_str(), error)) {
        std::fprintf(stderr, "bench-startup-probe: cannot record %s: %s\n", monitor.c_str(), error.c_str());
        return 1;
    }

    // The path is ready when a tick played into the sink comes back from its
    // monitor at once: only then does the sink run in short blocks.
    ear.t0 = Clock::now();
    ear.thread = std::thread([&ear] { ear.Run(); });
    double pathMs = -1;
    for (int k = 0; k < 100 && pathMs < 0; ++k) {
        const double sent = MsSince(ear.t0);
        keeper.tickWanted = true;
        while (MsSince(ear.t0) < sent + 300 && ear.lastSoundMs < sent)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (ear.lastSoundMs >= sent && ear.lastSoundMs - sent < 30)
            pathMs = ear.lastSoundMs - sent;
        // The tick has passed once the monitor has been quiet for a while.
        while (MsSince(ear.t0) - std::max(ear.lastSoundMs.load(), sent) < 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (pathMs < 0) {
        std::fprintf(stderr, "bench-startup-probe: the sink's monitor does not answer at once\n");
        return 1;
    }

    const int logFd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The listener's clock began with the calibration; the program's with its start.
    const Clock::time_point t0 = Clock::now();
    const double launchMs = std::chrono::duration<double, std::milli>(t0 - ear.t0).count();
    ear.armed = true;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A group of its own: a wrapper it runs under ends with it.
        ::setpgid(0, 0);
        if (logFd >= 0) {
            ::dup2(logFd, 1);
            ::dup2(logFd, 2);
        }
        ::execvp(argv[i], argv + i);
        std::perror("exec");
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    if (logFd >= 0)
        ::close(logFd);

    std::vector<Window> windows;
    double frameMs = -1;
    bool exited = false;
    while (MsSince(t0) < timeoutMs) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && ev.xmap.event == root)
                windows.push_back(ev.xmap.window);
        }
        if (frameMs < 0)
            for (Window w : windows)
                if (ShowsPicture(dpy, w)) {
                    frameMs = MsSince(t0);
                    break;
                }
        if (frameMs >= 0 && ear.heardMs >= 0)
            break;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        // Polling, not waiting for a result: the look itself is the measure.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    long rss = -1, anon = -1, file = -1;
    if (!exited) {
        const Clock::time_point settled = Clock::now() + std::chrono::milliseconds(settleMs);
        while (Clock::now() < settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rss = StatusKb(pid, "VmRSS");
        anon = StatusKb(pid, "RssAnon");
        file = StatusKb(pid, "RssFile");
        int patience = 300;
        if (termExe.empty()) {
            ::kill(-pid, SIGTERM);
        } else {
            for (pid_t p : GroupMembersRunning(pid, termExe))
                ::kill(p, SIGTERM);
            patience = 12000;
        }
        for (int k = 0; k < patience; ++k) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!exited) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    ear.Close();
    keeper.Close();
    XCloseDisplay(dpy);
    std::printf("frame_ms=%.1f music_ms=%.1f rss_kb=%ld anon_kb=%ld file_kb=%ld sink_path_ms=%.1f start_ms=%.3f "
                "pid=%d\n",
                frameMs, ear.heardMs >= 0 ? ear.heardMs - launchMs : -1.0, rss, anon, file, pathMs,
                std::chrono::duration<double, std::milli>(t0.time_since_epoch()).count(), static_cast<int>(pid));
    return frameMs >= 0 && ear.heardMs >= 0 ? 0 : 1;
}
