#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "GuiTestSupport.h"

// The GUI frame runs thirty times a second: once warm, a screen of objects
// with limit states and children, one of them hovered, must not touch the heap.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// The sanitizer brings its own allocator; there the test is skipped.
#if !defined(__SANITIZE_ADDRESS__)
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
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace {

class GuiAllocationTest : public GuiFixture {};

TEST_F(GuiAllocationTest, FramesAllocateNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces the counting one";
#endif
    for (int i = 0; i < 40; ++i) {
        auto panel = TTestWidget::Make(static_cast<float>(i % 8) * 100, static_cast<float>(i / 8) * 100, 90,
                                       90, i % 2 ? "test|menu" : "menu|TEST");
        for (int j = 0; j < 3; ++j)
            panel->AddChild(TTestWidget::Make(5, static_cast<float>(j) * 25, 80, 20, "", false));
    }
    // Listeners that keep nothing do not make the frame allocate either.
    int heard = 0;
    auto& events = TEventManager::GetInstance();
    const auto count = [&heard](const TEventPtr&) { return ++heard; };
    const std::vector<TEventLinkPtr> links{events.registerListenerFunction("guiobject.onUpdate", count),
                                           events.registerListenerFunction("guiobject.onDraw", count),
                                           events.registerListenerFunction("guiobject.OnMouseOver", count)};
    MoveTo(150, 130);
    for (int i = 0; i < 20; ++i) {
        Frame();
        gui().Draw("test");
    }
    heard = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) {
        Frame();
        gui().Draw("test");
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(heard, 100 * 40) << "the passes really ran";
    events.unregisterListenersByLinks(links);
}

} // namespace
