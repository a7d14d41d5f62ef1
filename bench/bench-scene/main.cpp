// bench-scene: draws the benchmark scene the way the game draws, with sprites
// and bitmap fonts, as fast as it can (vsync off) and reports frames per
// second, draw calls, CPU time and allocations per frame. See the README beside the peer programs for the
// scene and the output lines.
#include "BenchSupport.h"
#include "Scene.h"
#include "support/AllocationCounter.h"

#include "platform/draw2d/Max2D.h"
#include "platform/window/TWindow.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
struct Options : bench::FrameOptions {
    std::string assets;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string screenshot;
};

bool Parse(int argc, char** argv, Options& o) {
    return bench::ParseOptions(argc, argv, o, [&](const std::string& name, const char* value) {
        if (name == "--assets")
            o.assets = value;
        else if (name == "--font")
            o.font = value;
        else if (name == "--screenshot")
            o.screenshot = value;
        else
            return false;
        return true;
    });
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
    long allocs0 = AllocationCount();
    double cpu0 = bench::ProcessCpuSeconds();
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
    double cpu = bench::ProcessCpuSeconds() - cpu0;
    long allocs = AllocationCount() - allocs0;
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
        if (!bench::SaveFrame(opt.width, opt.height, opt.screenshot, error)) {
            std::fprintf(stderr, "bench-scene: %s\n", error.c_str());
            return 1;
        }
        max2d::Flip(0);
    }
    max2d::CloseGraphics();
    return 0;
}
