// Prints how long the asset catalogue takes to load, step by step, and what
// drawing the sweet bag costs per frame. Run it from the project folder (the
// catalogue reads config/ and res/ there) with a display; the window opens at
// 1920 x 1080 and presents without waiting for the display.
//
//   bench-assets-load [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/ModuleInit.h"
#include "audio/TSoundManager.h"
#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TSweetBag.h"
#include "game/TSweetStack.h"
#include "platform/draw2d/Max2D.h"

namespace {

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    InitializeModules();
    if (!max2d::Graphics(1920, 1080)) {
        std::fprintf(stderr, "bench-assets-load: no window: %s\n", max2d::LastError().c_str());
        return 1;
    }
    // Loading is measured, not the sound device.
    TSoundManager::SetAudioEngine("NONE");
    TSoundManager::GetInstance();

    auto assets = std::make_shared<TAssets>();
    struct Step {
        const char* name;
        void (TAssets::*run)();
    } steps[] = {
        {"manifests", &TAssets::_LoadManifests},  {"pictures", &TAssets::_LoadPictures},
        {"fonts", &TAssets::_LoadFonts},          {"music", &TAssets::_LoadMusic},
        {"effects", &TAssets::_LoadSoundEffects}, {"registry sprites", &TAssets::_LookUpRegistrySprites}};
    double total = 0;
    for (const Step& s : steps) {
        const double ms = Milliseconds([&] { ((*assets).*s.run)(); });
        total += ms;
        std::printf("load %-17s %8.1f ms\n", s.name, ms);
    }
    std::printf("load %-17s %8.1f ms\n", "total", total);
    // The shared catalogue the stacks draw from is made the usual way.
    GetAssets();

    auto bag = std::make_shared<TSweetBag>();
    bag->Initialize({1, 2, 3, 4});
    bag->area.SetXY((1920 - bag->area.GetW()) / 2, 10);
    double bagTime = 0;
    int drawCalls = 0;
    for (int i = 0; i < frames; ++i) {
        GameTime::Update();
        max2d::Cls();
        bagTime += Milliseconds([&] {
            bag->Update();
            bag->Render(0, 0);
            max2d::Flush();
        });
        drawCalls = max2d::DrawCallsThisFrame();
        max2d::Flip(0);
    }
    std::printf("bag of 4 stacks: %.3f ms per frame (update + draw + flush), %d draw calls, %d frames\n",
                bagTime / frames, drawCalls, frames);
    return 0;
}
