#include <gtest/gtest.h>

#include "GuiDisplayFixture.h"
#include "gui/TGUIButton.h"
#include "gui/TGUILabel.h"
#include "support/AllocationCounter.h"

// A menu as the start screen draws it: buttons with captions, one hovered and
// then held down, and a label. Once warm, updating and drawing it must not
// touch the heap.
namespace {

class GuiDisplayAllocationTest : public GuiDisplayFixture {};

TEST_F(GuiDisplayAllocationTest, MenuFramesAllocateNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces the counting one";
#endif
    for (int i = 0; i < 5; ++i) {
        const TVec2D pos(60, 20 + 40 * static_cast<float>(i)), dim(200, 36);
        std::make_shared<TGUIButton>()->Create(&pos, &dim, "Button " + std::to_string(i), "test");
    }
    const TVec2D at(10, 220);
    std::make_shared<TGUILabel>()->Create(&at, "Welcome back", TColor::Create(255, 255, 255), "test");
    MoveTo(150, 65);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            max2d::Cls();
            gui().Draw("test");
            max2d::Flush();
        }
    };
    struct Phase {
        const char* what;
        bool held;
    } phases[] = {{"hovered", false}, {"pressed", true}};
    for (const auto& p : phases) {
        if (p.held)
            input->Press(1);
        run(30);
        const long before = AllocationCount();
        run(60);
        EXPECT_EQ(AllocationCount() - before, 0) << p.what;
    }
    input->Release(1);
    run(2);
    KeepPicture("menu");
}

} // namespace
