// Real X pointer events through the window and the mouse manager into the
// GUI: a button clicked and pressed, an object dragged onto a target.
#include <gtest/gtest.h>

#include <filesystem>

#include "GuiTestObjects.h"
#include "app/TFrameDisplay.h"
#include "gui/TGUIButton.h"
// The X headers define macros that clash with project names: last.
#include "app/TXInjector.h"

namespace {

class GuiRealInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // 960 x 540 window over the designed 1920 x 1080: one window pixel is
        // two designed units.
        framedisplay::Open(960, 540);
    }
    void SetUp() override {
        ASSERT_TRUE(x.Ok());
        mouse->ResetAll();
        gui().Reset();
        gui().Init();
    }
    void TearDown() override {
        x.Button(1, false);
        x.Sync();
        gui().Reset();
    }
    static TGUIManager& gui() { return TGUIManager::GetInstance(); }
    void Frame() {
        mouse->Update();
        gui().StartUpdates();
        gui().Update("menu");
        gui().EndUpdates();
    }
    // Points at designed (dx, dy) and waits until the mouse manager sees it.
    void PointAt(float dx, float dy) {
        x.MoveTo(static_cast<int>(dx / 2), static_cast<int>(dy / 2));
        x.FocusGameWindow();
        ASSERT_TRUE(TXInjector::RunUntil([&] {
            Frame();
            return mouse->GetX() == dx && mouse->GetY() == dy;
        })) << mouse->GetX()
            << "," << mouse->GetY();
    }

    TXInjector x;
    TMouseManager* mouse = TMouseManager::GetInstance();
};

TEST_F(GuiRealInputTest, ButtonHoveredPressedAndClicked) {
    TEventRecorder rec({"guibutton.OnClick"});
    const TVec2D pos(760, 500), dim(400, 50);
    auto button = std::make_shared<TGUIButton>()->Create(&pos, &dim, "Start", "menu");
    PointAt(960, 524);
    EXPECT_EQ(button->state, ".hover");
    x.Button(1, true);
    EXPECT_TRUE(TXInjector::RunUntil([&] {
        Frame();
        return button->state == ".active";
    }));
    x.Button(1, false);
    EXPECT_TRUE(TXInjector::RunUntil([&] {
        Frame();
        return rec.Count("guibutton.OnClick", button.get()) == 1;
    }));
    EXPECT_EQ(button->state, ".hover");
}

TEST_F(GuiRealInputTest, DragOntoATarget) {
    auto item = TTestWidget::Make(100, 100, 80, 80, "menu");
    item->setOption(TGUIobject::OPTION_DRAGABLE, 1);
    auto target = TTestWidget::Make(1000, 600, 200, 200, "menu");
    target->setOption(TGUIobject::OPTION_ACCEPTS_DROP, 1);
    auto& events = TEventManager::GetInstance();
    // The owner starts the drag on a hit and drops when the button comes up.
    const auto onHit = events.registerListenerFunction(
        "guiobject.OnHit", [&](const TEventPtr&) { return item->drag(nullptr); }, item);
    TEventRecorder rec({"guiobject.onDropOnTargetAccepted"});

    PointAt(140, 140);
    x.Button(1, true);
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Frame();
        return item->isDragged() != 0;
    }));
    PointAt(1100, 700);
    EXPECT_FLOAT_EQ(item->GetScreenX(), 1060) << "the item follows the pointer";
    x.Button(1, false);
    ASSERT_TRUE(TXInjector::RunUntil([&] {
        Frame();
        if (mouse->isUp(1))
            item->drop(nullptr);
        return !item->isDragged();
    }));
    ASSERT_EQ(rec.Count("guiobject.onDropOnTargetAccepted"), 1);
    EXPECT_EQ(rec.Last("guiobject.onDropOnTargetAccepted")->receiver, target);
    events.unregisterListenerByLink(onHit);
}

} // namespace
