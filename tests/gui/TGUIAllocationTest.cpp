#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "support/AllocationCounter.h"

// The GUI frame runs thirty times a second: once warm, a screen of objects
// with limit states and children, one of them hovered, must not touch the heap.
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
    const long before = AllocationCount();
    for (int i = 0; i < 100; ++i) {
        Frame();
        gui().Draw("test");
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(heard, 100 * 40) << "the passes really ran";
    events.unregisterListenersByLinks(links);
}

} // namespace
