// Figures for the children at the door: drawing a wish picture into a render
// image (done whenever a child's list changes), a frame of four children
// updated and drawn, a wave update, and the game's random draws. Needs an X
// display for the drawing figures. Prints one figure per line.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "base/TColor.h"
#include "core/TLogger.h"
#include "game/GameRandom.h"
#include "game/GameTime.h"
#include "game/TGameLevelWave.h"
#include "game/TSweetReceiver.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TRenderImage.h"
#include "resources/TRenderimageContext.h"

namespace {

using Clock = std::chrono::steady_clock;

// Mean microseconds per operation. The clock is read inside this call, so it must directly follow
// the measured work, and n must be that loop's count, not zero.
double UsPer(Clock::time_point start, long long n) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / static_cast<double>(n);
}

// Plain colours, no pictures: the figures do not depend on the catalogue.
class BenchReceiver : public TSweetReceiver {
public:
    // Sweet 4 gives (160, 135, 120). Red would pass 255 from sweet 7 on; the children here wish
    // for sweets 1 to 4 only.
    std::shared_ptr<TColor> GetSweetColor(int sweetID) const override {
        return TColor::Create(40 * sweetID, 255 - 30 * sweetID, 120);
    }
    std::shared_ptr<TSprite> GetSweetSprite(int) const override { return nullptr; }
};

// The wave, picture and frame figures all use this child, so they share one list of four wishes
// and only x differs.
std::shared_ptr<BenchReceiver> Child(float x) {
    auto child = std::make_shared<BenchReceiver>();
    child->Init(nullptr);
    child->AddNeededSweets({1, 2, 3, 4}, {});
    child->area.SetXY(x, 810);
    return child;
}

} // namespace

// The draws and the wave are measured before a window is opened, so a machine without a display
// still gets those two figures and exit code 0.
int main() {
    InitializeModules();
    TLogger::setPrintMode(0);

    const int draws = 20000000;
    auto start = Clock::now();
    // Printing a value made from the sum keeps the compiler from dropping the loop. The sum can
    // approach 2,000,000,000,000, too much for 32 bits.
    long long sum = 0;
    for (int i = 0; i < draws; ++i)
        sum += RandRange(0, 100000);
    std::printf("RandRange: %.2f ns per draw (checksum %lld)\n", UsPer(start, draws) * 1000.0, sum % 7);

    TGameLevelWave wave;
    // Each slot gets three children at one x: 400, 700, 1000 and 1300 for slots 1 to 4.
    for (int slot = 1; slot <= 4; ++slot)
        for (int i = 0; i < 3; ++i)
            wave.AddReceiver(Child(static_cast<float>(slot * 300 + 100)), slot);
    wave.Start();
    const int updates = 200000;
    // Restarted here to keep building the children and starting the wave out of the figure.
    start = Clock::now();
    for (int i = 0; i < updates; ++i)
        wave.Update();
    std::printf("wave update, four children at the door: %.3f us\n", UsPer(start, updates));

    if (!max2d::Graphics(1920, 1080)) {
        std::printf("no display: drawing figures skipped\n");
        return 0;
    }
    TGraphicsManager::GetInstance()->SetDesignedResolution(1920, 1080);
    max2d::SetVirtualResolution(1920, 1080);

    start = Clock::now();
    for (int i = 0; i < 2000; ++i)
        CreateRenderImage(max2d::CurrentGraphics(), TSweetReceiver::NEEDED_GRAPHIC_SIZE,
                          TSweetReceiver::NEEDED_GRAPHIC_SIZE);
    // The flip comes before the clock is read, so its cost is spread over the images. The loop
    // count and the divisor below are separate literals and must change together.
    max2d::Flip(0);
    std::printf("empty 120 x 120 render image made and dropped: %.1f us\n", UsPer(start, 2000));

    auto child = Child(400);
    const int pictures = 2000;
    start = Clock::now();
    for (int i = 0; i < pictures; ++i)
        child->CreateNeededSweetsGraphic();
    max2d::Flip(0);
    std::printf("wish picture of four sweets: %.1f us\n", UsPer(start, pictures));

    std::vector<std::shared_ptr<BenchReceiver>> door;
    for (int slot = 1; slot <= 4; ++slot)
        door.push_back(Child(static_cast<float>(slot * 300 + 100)));
    const int frames = 2000;
    start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        max2d::Cls();
        for (const auto& c : door)
            c->Render(0, 0);
        max2d::Flip(0);
    }
    std::printf("frame of four children drawn (clear, draw, flip without sync): %.1f us\n",
                UsPer(start, frames));
    return 0;
}
