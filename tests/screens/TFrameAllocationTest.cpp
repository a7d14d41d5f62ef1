#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "base/TKeyManager.h"
#include "base/TMouseManager.h"
#include "core/TDeltaTimer.h"
#include "screens/TEntity.h"
#include "screens/TScreen.h"
#include "screens/TScreenManager.h"

// The update step runs thirty times a second for the whole game: once warm,
// the input managers, an entity tree and a screen with its fader must not
// touch the heap.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The counting new takes its memory from malloc, so delete gives it back there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

class TStillScreen : public TScreen {
public:
    void Render() override {}
    void Update() override { root->Update(); }
    std::shared_ptr<TEntity> root = std::make_shared<TEntity>();
};

TEST(TFrameAllocationTest, UpdateStepsAllocateNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces the counting one";
#endif
    TDeltaTimer::GetInstance().Init(30, 30, 60);
    TScreenManager::GetInstance()->Clear();
    auto screen = std::make_shared<TStillScreen>();
    screen->Init("still");
    for (int i = 0; i < 200; ++i) {
        auto child = std::make_shared<TEntity>();
        child->SetVelocity(static_cast<float>(i), 1);
        for (int j = 0; j < 4; ++j)
            child->AddChild(std::make_shared<TEntity>());
        screen->root->AddChild(child);
    }
    screen->PrepareStart();
    screen->FadeIn(100.0f);
    auto* mouse = TMouseManager::GetInstance();
    auto* keys = TKeyManager::GetInstance();

    auto step = [&] {
        mouse->Update();
        keys->Update();
        if (TScreenFader* f = screen->GetFadingEffect())
            f->Update();
        screen->Update();
        (void)screen->root->childEntities[3]->childEntities[2]->GetScreenX();
    };
    for (int i = 0; i < 10; ++i)
        step();
    counting = true;
    for (int i = 0; i < 300; ++i)
        step();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(screen->IsFading(), 1);
    TScreenManager::GetInstance()->Clear();
}

} // namespace
