// bench-scene: draws the benchmark scene the way the game draws, with sprites
// and bitmap fonts, as fast as it can (vsync off) and reports frames per
// second, draw calls, CPU time and allocations per frame. See the README beside the peer programs for the
// scene and the output lines.
#include "AllocCounter.h"
#include "Scene.h"

#include "platform/draw2d/Max2D.h"
#include "platform/window/TWindow.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {
struct Options {
    int frames = 600;
    int warmup = 30;
    int width = 1920;
    int height = 1080;
    std::string assets;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string screenshot;
};

bool ParseInt(const char* s, int& out, int min) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || v < min || v > 100000)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* v = argv[++i];
        bool ok = true;
        if (a == "--frames")
            ok = ParseInt(v, o.frames, 1);
        else if (a == "--warmup")
            ok = ParseInt(v, o.warmup, 0);
        else if (a == "--width")
            ok = ParseInt(v, o.width, 1);
        else if (a == "--height")
            ok = ParseInt(v, o.height, 1);
        else if (a == "--assets")
            o.assets = v;
        else if (a == "--font")
            o.font = v;
        else if (a == "--screenshot")
            o.screenshot = v;
        else
            return false;
        if (!ok)
            return false;
    }
    return true;
}

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}
} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: bench-scene [--frames N] [--warmup N] [--width W] [--height H] [--assets DIR] "
                     "[--font FILE.ttf] [--screenshot FILE.png]\n");
        return 2;
    }
    TWindow::GetInstance().SetAppTitle("bench-scene");
    if (!max2d::Graphics(opt.width, opt.height)) {
        std::fprintf(stderr, "bench-scene: cannot open the window: %s\n", max2d::LastError().c_str());
        return 1;
    }
    TWindow::GetInstance().HidePointer();
    Scene scene;
    std::string error;
    if (!scene.Load(opt.assets, opt.font, error)) {
        std::fprintf(stderr, "bench-scene: %s\n", error.c_str());
        return 1;
    }
    scene.SetupView(opt.width, opt.height);
    int f = 0;
    for (int i = 0; i < opt.warmup; ++i, ++f) {
        scene.DrawFrame(f);
        max2d::Flip(0);
    }
    glFinish();
    uint64_t allocs0 = AllocationCount();
    double cpu0 = CpuSeconds();
    int maxCalls = 0, maxCallsFrame = 0;
    auto t0 = std::chrono::steady_clock::now();
    // the main thread's share of a frame: the software rasteriser starts only
    // once the frame is submitted, so this time adds to every frame
    double submitSeconds = 0;
    for (int i = 0; i < opt.frames; ++i, ++f) {
        auto s0 = std::chrono::steady_clock::now();
        scene.DrawFrame(f);
        max2d::Flush();
        submitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
        max2d::Flip(0);
        if (max2d::DrawCallsLastFrame() > maxCalls) {
            maxCalls = max2d::DrawCallsLastFrame();
            maxCallsFrame = f;
        }
        if (TWindow::GetInstance().AppTerminate())
            break;
    }
    glFinish();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double cpu = CpuSeconds() - cpu0;
    uint64_t allocs = AllocationCount() - allocs0;
    std::printf("frames=%d seconds=%.3f fps=%.1f\n", opt.frames, seconds, opt.frames / seconds);
    std::fflush(stdout);
    std::fprintf(stderr, "drawcalls=%d\n", max2d::DrawCallsLastFrame());
    std::fprintf(stderr, "drawcalls_max=%d (frame %d)\n", maxCalls, maxCallsFrame);
    std::fprintf(stderr, "cpu_seconds=%.3f\n", cpu);
    std::fprintf(stderr, "submit_ms_per_frame=%.3f\n", submitSeconds * 1000 / opt.frames);
    std::fprintf(stderr, "allocs_per_frame=%.2f\n", static_cast<double>(allocs) / opt.frames);
    std::fprintf(stderr, "renderer=%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (!opt.screenshot.empty()) {
        scene.DrawFrame(f - 1);
        auto shot = max2d::GrabPixmap(0, 0, opt.width, opt.height);
        auto rgb = shot ? shot->Convert(TPixmap::PF_RGB888) : nullptr;
        if (!rgb || !max2d::SavePixmapPNG(*rgb, opt.screenshot, 5)) {
            std::fprintf(stderr, "bench-scene: cannot save %s: %s\n", opt.screenshot.c_str(),
                         max2d::LastError().c_str());
            return 1;
        }
        max2d::Flip(0);
    }
    max2d::CloseGraphics();
    return 0;
}
