// bench-game-play: the play screen of a level (--level, default 12) as the
// game runs it (30 update steps and 60 frames a second of game time, vsync
// off): the frame the play screen draws (its background, then the game:
// HUD, children, stacks, sweets, texts, then the cursor), with the children
// at the door, a full bag, a sweet held under the mouse and points flying to
// the score. Prints frames per second on standard output, and draw calls,
// frame times, allocations per frame and what the level shows on standard
// error.
#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "base/TInputSource.h"
#include "base/TMouseManager.h"
#include "core/Time.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "game/TSweetBag.h"
#include "game/TSweetReceiver.h"
#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TPixmap.h"
#include "platform/os/OsClock.h"
#include "profiles/TGameConfig.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TGlyphAtlas.h"
#include "myapp/TScreenInGame.h"
#include "support/AllocationCounter.h"

namespace fs = std::filesystem;

namespace {

struct Options : bench::FrameOptions {
    Options() { warmup = 60; }
    std::string root = BK_DEFAULT_ROOT;
    std::string screenshot;
    bool breakdown = false;
    int level = 12;
};

bool Parse(int argc, char** argv, Options& o) {
    return bench::ParseOptions(
        argc, argv, o,
        [&](const std::string& name, const char* value) {
            if (name == "--root")
                o.root = value;
            else if (name == "--screenshot")
                o.screenshot = value;
            else if (name == "--level") {
                int level = 0;
                if (!bench::ParseInt(value, level, 1))
                    return false;
                o.level = level;
            }
            else
                return false;
            return true;
        },
        [&](const std::string& name) {
            if (name != "--breakdown")
                return false;
            o.breakdown = true;
            return true;
        });
}

// The mouse as the benchmark moves it.
class TBenchInput : public TInputSource {
public:
    int MouseDown(int b) override { return b == 1 ? down : 0; }
    int MouseHit(int b) override {
        // A hit is handed out once: reading it clears the count, so a second query sees 0 while
        // MouseDown still reports the button as held. Buttons other than 1 leave the count alone.
        const int h = b == 1 ? hits : 0;
        if (b == 1)
            hits = 0;
        return h;
    }
    float MouseX() override { return x; }
    float MouseY() override { return y; }
    int MouseZ() override { return 0; }
    int KeyDown(int) override { return 0; }
    int AppSuspended() override { return 0; }
    void FlushKeys() override {}
    void FlushMouse() override {}
    int down = 0, hits = 0;
    float x = 0, y = 0;
};

// The frame once more, part by part: draw calls a part ends (a run ends when
// the next draw cannot join it, so a part is charged for the runs it closes).
void PrintBreakdown(TGame& game, TScreenInGame& screen) {
    struct Part {
        const char* name;
        std::function<void()> draw;
    };
    const Part parts[] = {
        {"background",
         [&] {
             if (auto assets = TAssets::GetLoaded(); assets && assets->bg) {
                 TAssets::EnsurePixels(assets->bg);
                 assets->bg->Draw(0.0f, 0.0f, -1, nullptr, 1.0f);
             }
             game.RenderBackground();
         }},
        {"bag",
         [&] {
             if (game.sweetBag)
                 game.sweetBag->Render(0, 0);
         }},
        {"children",
         [&] {
             if (game.currentLevel)
                 game.currentLevel->Render();
         }},
        {"entities", [&] { game.RenderActiveEntities(); }},
        {"sweets", [&] { game.RenderActiveSweets(); }},
        {"points", [&] { game.RenderActiveScoreEntities(); }},
        {"dragged", [&] { game.RenderDraggedSweet(); }},
        {"hud_entities", [&] { game.RenderActiveHudEntities(); }},
        {"hud", [&] { game.RenderHud(); }},
        {"cursor", [&] { screen.RenderInterface(); }},
    };
    TGraphicsManager::GetInstance()->Cls();
    max2d::Flush();
    int before = max2d::DrawCallsThisFrame();
    std::string line = "breakdown";
    for (const Part& p : parts) {
        p.draw();
        const int now = max2d::DrawCallsThisFrame();
        line += " " + std::string(p.name) + "=" + std::to_string(now - before);
        before = now;
    }
    max2d::Flush();
    line += " last=" + std::to_string(max2d::DrawCallsThisFrame() - before);
    std::fprintf(stderr, "%s\n", line.c_str());
    max2d::Flip(0);
}

struct Figures {
    std::vector<double> frameMs;
    // Render allocations are also contained in the total.
    long allocs = 0, renderAllocs = 0;
    int maxCalls = 0;
};

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: bench-game-play [--frames N] [--warmup N] [--width W] [--height H] "
                             "[--level N] [--root PROJECT] [--screenshot FILE.png] [--breakdown]\n");
        return 2;
    }
    std::string error;
    const fs::path start = fs::current_path();
    const std::string scratch = bench::EnterGameFolder(opt.root, "bench-game-play", error);
    if (scratch.empty()) {
        std::fprintf(stderr, "bench-game-play: %s\n", error.c_str());
        return 1;
    }
    // Progress lines of play would swamp the figures.
    std::fflush(stdout);
    const int savedStdout = ::dup(1);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0)
        ::dup2(devNull, 1);

    InitializeModules();
    os::TManualClock clock(100000);
    os::SetClock(&clock);
    Time::InitModule();
    GameTime::Reset();

    auto* gm = TGraphicsManager::GetInstance();
    gm->SetDesignedResolution(1920, 1080);
    gm->SetResolution(opt.width, opt.height);
    gm->SetVSync(0);
    gm->InitGraphics();
    // After the window, which installs its own input.
    auto input = std::make_shared<TBenchInput>();
    TInputSource::Set(input);
    GetAssets();

    auto profile = TGameConfig::GetInstance().GetPlayerProfile();
    for (int id = 1; id <= 8; ++id)
        profile->SetIntroducedSweet(id, 1);
    profile->currentLevelNumber = opt.level;
    auto game = TGame::GetInstance();
    game->StartOldGame();
    // Draws what the play screen draws each frame.
    auto screen = std::make_shared<TScreenInGame>();

    int64_t gameMs = 0;
    int frame = 0;
    auto update = [&] {
        GameTime::Update();
        TMouseManager::GetInstance()->Update();
        game->Update();
    };
    // A frame is 1/60 s of game time; every second frame is an update step.
    auto advance = [&] {
        const int64_t next = (frame + 1) * 1000LL / 60;
        clock.Advance(next - gameMs);
        gameMs = next;
        if (frame % 2 == 0)
            update();
        ++frame;
    };
    auto render = [&] {
        screen->Render();
        max2d::Flip(0);
    };

    // Start sequence, children walking in, stacks filling up (12 s).
    while (gameMs < 12000)
        advance();
    // Hold a sweet of the first stack in the middle of the screen.
    auto bag = game->sweetBag;
    input->x = bag->GetScreenX() + 80;
    input->y = bag->GetScreenY() + 60;
    input->down = 1;
    input->hits = 1;
    for (int i = 0; i < 6; ++i)
        advance();
    input->x = 900;
    input->y = 600;

    int door = 0;
    for (int slot = 1; slot <= 4; ++slot)
        door += game->currentLevel->GetReceiver(slot, 0) != nullptr;
    auto pointsFly = [&] {
        // Points of a served sweet every 0.75 s, so some are always in flight.
        if (frame % 45 != 0)
            return;
        for (int slot = 1; slot <= 4; ++slot) {
            if (auto child = game->currentLevel->GetReceiver(slot, 0)) {
                game->onReceiverReceivesSweet(child.get(), 1);
                return;
            }
        }
    };

    for (int i = 0; i < opt.warmup; ++i) {
        pointsFly();
        advance();
        render();
    }
    glFinish();

    Figures fig;
    fig.frameMs.reserve(opt.frames);
    const long allocs0 = AllocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < opt.frames; ++i) {
        const auto f0 = std::chrono::steady_clock::now();
        pointsFly();
        advance();
        const long r0 = AllocationCount();
        render();
        fig.renderAllocs += AllocationCount() - r0;
        fig.maxCalls = std::max(fig.maxCalls, max2d::DrawCallsLastFrame());
        fig.frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count());
    }
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    fig.allocs = AllocationCount() - allocs0;

    std::vector<double> sorted = fig.frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];

    std::fflush(stdout);
    if (savedStdout >= 0)
        ::dup2(savedStdout, 1);
    std::printf("frames=%d seconds=%.3f fps=%.1f\n", opt.frames, seconds, opt.frames / seconds);
    std::fflush(stdout);
    std::fprintf(stderr, "drawcalls=%d\n", max2d::DrawCallsLastFrame());
    std::fprintf(stderr, "drawcalls_max=%d\n", fig.maxCalls);
    std::fprintf(stderr, "frame_ms_median=%.3f frame_ms_p99=%.3f\n", median, p99);
    if (allocs0 >= 0) {
        std::fprintf(stderr, "allocs_per_frame=%.2f\n", static_cast<double>(fig.allocs) / opt.frames);
        std::fprintf(stderr, "render_allocs_per_frame=%.2f\n",
                     static_cast<double>(fig.renderAllocs) / opt.frames);
    }
    std::fprintf(stderr, "level=%d stacks=%d children_at_door=%d dragged=%d texts=%zu\n",
                 opt.level, game->sweetBag ? static_cast<int>(game->sweetBag->sweetStacks.size()) : 0, door,
                 game->draggedSweet ? 1 : 0, game->activeScoreEntities.size());
    if (auto atlas = GetBitmapFontManager().GlyphAtlas(6)) {
        // the play screen's pictures and the score font's glyphs
        std::fprintf(stderr, "shared_picture=%dx%d mib=%.1f\n", atlas->Width(), atlas->Height(),
                     atlas->Width() * 4.0 * atlas->Height() / (1024.0 * 1024.0));
    }
    std::fprintf(stderr, "renderer=%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (opt.breakdown)
        PrintBreakdown(*game, *screen);
    std::error_code ec;
    fs::current_path(start, ec);
    if (!opt.screenshot.empty()) {
        screen->Render();
        if (!bench::SaveFrame(opt.width, opt.height, opt.screenshot, error))
            std::fprintf(stderr, "bench-game-play: %s\n", error.c_str());
        max2d::Flip(0);
    }
    fs::remove_all(scratch, ec);
    max2d::CloseGraphics();
    return 0;
}
