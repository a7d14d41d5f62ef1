// Mouse reactions: hover, press, clicks of every kind, and what each frame
// lets only one object take.
#include "GuiTestSupport.h"

namespace {

const std::vector<std::string> kClickEvents{
    "guiobject.OnHit",        "guiobject.OnClick",     "guiobject.OnDoubleClick", "guiobject.OnSingleClick",
    "guiobject.OnMouseEnter", "guiobject.OnMouseDown", "guiobject.OnScrollwheel"};

class GuiMouseTest : public GuiFixture {
protected:
    // Gives -1 when there is no event or no data, so a missing click fails the comparison instead
    // of reading through a null pointer.
    int ButtonOf(const TRecordedEvent* e) { return e && e->data ? e->data->GetInt("button") : -1; }
};

TEST_F(GuiMouseTest, OnlyTheFrontObjectTakesAClick) {
    TEventRecorder rec(kClickEvents);
    auto back = TTestWidget::Make(0, 0, 100, 100);
    auto front = TTestWidget::Make(50, 50, 100, 100);
    // (60, 60) lies in both objects, as back spans 0 to 100 and front 50 to 150, so only the order
    // can decide.
    MoveTo(60, 60);
    input->Press(1);
    Frame();
    EXPECT_EQ(rec.Count("guiobject.OnHit", front.get()), 1);
    EXPECT_EQ(rec.Count("guiobject.OnHit", back.get()), 0);
    // The first frame after a press reports the hit; the active look appears with the second, when
    // the button counts as held.
    Frame();
    EXPECT_EQ(front->state, ".active");
    EXPECT_EQ(back->state, "");
    input->Release(1);
    // The click takes two frames after the release to be reported.
    Frame();
    Frame();
    EXPECT_EQ(rec.Count("guiobject.OnClick", front.get()), 1);
    EXPECT_EQ(rec.Count("guiobject.OnClick", back.get()), 0);
    EXPECT_EQ(back->state, "");
    EXPECT_TRUE(front->isClicked());
    const auto* click = rec.Last("guiobject.OnClick");
    EXPECT_EQ(ButtonOf(click), 1);
    const TVec2D* at = TGUICoord::FromData(click->data.get());
    // Stops here on missing coordinates, since the next line reads through the pointer.
    ASSERT_NE(at, nullptr);
    EXPECT_FLOAT_EQ(at->x, 60);
}

TEST_F(GuiMouseTest, HoverEntersOnceAndLeaves) {
    TEventRecorder rec({"guiobject.OnMouseEnter", "guiobject.OnMouseOver"});
    auto obj = TTestWidget::Make(0, 0, 50, 50);
    MoveTo(10, 10);
    Frame();
    // Of two frames with the mouse at rest, only the first enters, while both report hovering: 1
    // and 2.
    Frame();
    EXPECT_EQ(rec.Count("guiobject.OnMouseEnter"), 1);
    EXPECT_EQ(rec.Count("guiobject.OnMouseOver"), 2);
    EXPECT_TRUE(obj->IsHovered());
    EXPECT_EQ(obj->state, ".hover");
    MoveTo(80, 10);
    Frame();
    EXPECT_FALSE(obj->IsHovered());
    EXPECT_EQ(obj->state, "");
}

TEST_F(GuiMouseTest, RightClickIsSecondaryAndLeavesTheLeftClickFree) {
    TEventRecorder rec(kClickEvents);
    auto a = TTestWidget::Make(0, 0, 100, 100);
    MoveTo(10, 10);
    // Press and release both come before the first frame, so neither may be lost, and the click is
    // worked off over the next three frames.
    input->Press(2);
    input->Release(2);
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(rec.Count("guiobject.OnClick", a.get()), 1);
    EXPECT_EQ(ButtonOf(rec.Last("guiobject.OnClick")), 2);
    // The slot is the button number less one, so the right button, 2, is found at 1 and the left
    // one's slot stays empty.
    EXPECT_EQ(gui().UpdateState_foundHitObject[1], a);
    EXPECT_EQ(gui().UpdateState_foundHitObject[0], nullptr);
}

TEST_F(GuiMouseTest, RightClickDoesNotUseUpTheLeftClickOfTheFrame) {
    TEventRecorder rec(kClickEvents);
    auto a = TTestWidget::Make(0, 0, 100, 100);
    MoveTo(10, 10);
    for (int b : {1, 2}) {
        input->Press(b);
        input->Release(b);
    }
    Frame();
    Frame();
    Frame();
    std::vector<int> buttons;
    // Stored triggers are lower case, so this direct comparison must be as well, while Count is
    // given the mixed form.
    for (const auto& e : rec.events)
        if (e.trigger == "guiobject.onclick")
            buttons.push_back(e.data->GetInt("button"));
    // The right click is reported first although the left button was pressed first.
    EXPECT_EQ(buttons, (std::vector<int>{2, 1}));
    // What was hit is kept per button, so the same object may fill both slots in one frame.
    EXPECT_EQ(gui().UpdateState_foundHitObject[0], a);
    EXPECT_EQ(gui().UpdateState_foundHitObject[1], a);
}

TEST_F(GuiMouseTest, LongClickIsOnlySecondary) {
    TEventRecorder rec(kClickEvents);
    auto a = TTestWidget::Make(0, 0, 100, 100);
    MoveTo(10, 10);
    input->Press(1);
    Frame();
    // With the frame before, the button is held for 17 frames, enough to make it a long click.
    // That is reported as button 2 although button 1 was held.
    for (int i = 0; i < 16; ++i)
        Frame();
    // Drops the events of the press, so only what the release causes is counted.
    rec.Clear();
    input->Release(1);
    Frame();
    Frame();
    EXPECT_EQ(rec.Count("guiobject.OnClick"), 1);
    EXPECT_EQ(ButtonOf(rec.Last("guiobject.OnClick")), 2);
    EXPECT_EQ(rec.Count("guiobject.OnSingleClick"), 0);
    EXPECT_EQ(rec.Count("guiobject.OnDoubleClick"), 0);
}

// A click series reports each completed click at once and, when the series
// closes, the whole series once more: two clicks as a double click, one as a
// single click, more as a plain click.
TEST_F(GuiMouseTest, ClickSeries) {
    struct Case {
        int clicks;
        const char* closing;
    } cases[] = {{1, "guiobject.OnSingleClick"}, {2, "guiobject.OnDoubleClick"}, {3, "guiobject.OnClick"}};
    for (const auto& c : cases) {
        // Starts each case with a fresh manager; the earlier case's object would otherwise still
        // lie in the same place.
        gui().Reset();
        gui().Init();
        auto a = TTestWidget::Make(0, 0, 100, 100);
        MoveTo(10, 10);
        TEventRecorder rec(kClickEvents);
        for (int i = 0; i < c.clicks; ++i)
            Click();
        // Forgets the clicks reported as they completed, so that only the closing event is left to
        // count.
        rec.Clear();
        Settle();
        EXPECT_EQ(rec.Count(c.closing, a.get()), 1) << c.clicks << " clicks";
        EXPECT_EQ(rec.events.size(), 1u) << c.clicks << " clicks: the closing frame fires one event";
        EXPECT_EQ(ButtonOf(&rec.events.front()), 1);
        Settle();
    }
}

// Follows one press as the mouse leaves and returns: the active look depends on the button and the
// position together.
TEST_F(GuiMouseTest, HeldPressShowsActiveOnlyWhileOver) {
    TEventRecorder rec({"guiobject.OnMouseDown"});
    auto a = TTestWidget::Make(0, 0, 100, 100);
    MoveTo(10, 10);
    input->Press(1);
    Frame();
    Frame();
    EXPECT_EQ(a->state, ".active");
    Frame();
    // Three frames have run, but the first only reported the hit, which leaves two.
    ASSERT_EQ(rec.Count("guiobject.OnMouseDown", a.get()), 2) << "every frame of the press";
    EXPECT_EQ(rec.events[0].data->GetInt("button"), 1);
    EXPECT_NE(rec.events[0].data, rec.events[1].data) << "a kept event is not reused";
    MoveTo(200, 10);
    Frame();
    EXPECT_EQ(a->state, "");
    MoveTo(20, 10);
    Frame();
    EXPECT_EQ(a->state, ".active") << "back on with the button still down";
    input->Release(1);
    Frame();
    // After the release the click completes in two frames, and the look falls back to hover
    // because the mouse is still over the object.
    Frame();
    EXPECT_EQ(a->state, ".hover");
}

TEST_F(GuiMouseTest, IgnoredMouseChangesNothing) {
    auto a = TTestWidget::Make(0, 0, 100, 100);
    MoveTo(10, 10);
    // One frame spelled out by hand, because the flag has to be set between StartUpdates and
    // Update; EndUpdates then clears it.
    clock.Advance(33);
    mouse->Update();
    gui().StartUpdates();
    gui()._ignoreMouse = 1;
    gui().Update("test");
    EXPECT_FALSE(a->IsHovered());
    EXPECT_EQ(a->state, "");
    gui().EndUpdates();
    EXPECT_EQ(gui()._ignoreMouse, 0) << "lasts one frame";
    // With the flag gone, an ordinary frame at the same mouse position hovers the object.
    Frame();
    EXPECT_TRUE(a->IsHovered());
}

TEST_F(GuiMouseTest, DisabledAndUnclickableObjects) {
    TEventRecorder rec(kClickEvents);
    auto front = TTestWidget::Make(0, 0, 100, 100);
    // Takes away only the clicks: neither a hit nor a click may arrive, but the mouse still
    // enters.
    front->setOption(TGUIobject::OPTION_CLICKABLE, 0);
    auto disabled = TTestWidget::Make(200, 0, 100, 100);
    disabled->disable();
    MoveTo(10, 10);
    Click();
    EXPECT_EQ(rec.Count("guiobject.OnHit"), 0);
    EXPECT_EQ(rec.Count("guiobject.OnClick"), 0);
    EXPECT_EQ(rec.Count("guiobject.OnMouseEnter", front.get()), 1) << "unclickable still hovers";
    MoveTo(210, 10);
    Click();
    // Disabling goes further, as the object is not even hovered.
    EXPECT_EQ(rec.Count("guiobject.OnMouseEnter", disabled.get()), 0);
    EXPECT_FALSE(disabled->IsHovered());
}

// Both objects cover the same area at the same z, and the one made later is in front.
TEST_F(GuiMouseTest, WheelGoesToTheFirstObjectThatAcceptsIt) {
    auto back = TTestWidget::Make(0, 0, 100, 100);
    auto front = TTestWidget::Make(0, 0, 100, 100);
    int frontHeard = 0, backHeard = 0, value = 0;
    auto& events = TEventManager::GetInstance();
    auto l1 = events.registerListenerFunction(
        "guiobject.onScrollwheel",
        [&](const TEventPtr& e) {
            ++frontHeard;
            value = e->GetData()->GetInt("value");
            // Accepting the event ends its way through the objects; back would hear it next.
            e->setAccepted(1);
            return 1;
        },
        front);
    auto l2 = events.registerListenerFunction(
        "guiobject.onScrollwheel", [&](const TEventPtr&) { return ++backHeard; }, back);
    MoveTo(10, 10);
    // A wheel movement of -2 reaches the listener as a value of 2.
    input->z = -2;
    Frame();
    EXPECT_EQ(frontHeard, 1);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(backHeard, 0);
    // The movement is used up once accepted, so nothing is left over for another object.
    EXPECT_EQ(gui().UpdateState_mouseScrollwheelMovement, 0);
    events.unregisterListenersByLinks({l1, l2});
}

TEST_F(GuiMouseTest, KeptHoverEventsAreNotReused) {
    // Events reused from frame to frame must not change under a listener
    // that keeps them.
    std::vector<TEventPtr> kept;
    auto link = TEventManager::GetInstance().registerListenerFunction("guiobject.OnMouseOver",
                                                                      [&](const TEventPtr& e) {
                                                                          // Holding the pointer is what forbids reusing the
                                                                          // event: the next frame has to make a new one.
                                                                          kept.push_back(e);
                                                                          return 1;
                                                                      });
    auto a = TTestWidget::Make(0, 0, 100, 100);
    for (float x : {10.0f, 20.0f, 30.0f}) {
        MoveTo(x, 10);
        Frame();
    }
    TEventManager::GetInstance().unregisterListenerByLink(link);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_NE(kept[0], kept[1]);
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i]->GetSender(), a);
        // Each event keeps its own x of 10, 20 or 30; a reused one would show the last position
        // for all of them.
        EXPECT_FLOAT_EQ(TGUICoord::FromData(kept[i]->GetData().get())->x, 10.0f * static_cast<float>(i + 1));
    }
}

// The listener removes the clicked object in the middle of the click's delivery, first for an
// object in the manager's list and then for a child of another object.
TEST_F(GuiMouseTest, AnObjectMayRemoveItselfWhenClicked) {
    auto a = TTestWidget::Make(0, 0, 100, 100);
    auto parent = TTestWidget::Make(200, 0, 100, 100);
    auto child = TTestWidget::Make(0, 0, 50, 50, "", false);
    parent->AddChild(child);
    int clicks = 0;
    auto link =
        TEventManager::GetInstance().registerListenerFunction("guiobject.OnClick", [&](const TEventPtr& e) {
            ++clicks;
            std::static_pointer_cast<TGUIobject>(e->GetSender())->Remove();
            return 1;
        });
    // Watches the object without owning it. Once a is reset below, the test has no share in it, so
    // only the GUI or its events could keep it alive.
    std::weak_ptr<TGUIobject> gone = a;
    MoveTo(10, 10);
    Click();
    a.reset();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(gui().List.size() == 1u);
    // The click series keeps its first click position until it closes.
    Settle();
    EXPECT_TRUE(gone.expired()) << "nothing keeps a removed object past the frame";
    // The child lies at 200 to 250 inside its parent, so it takes this click and is the one
    // removed.
    MoveTo(210, 10);
    Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(parent->GetChildCount(), 0);
    Settle();
    TEventManager::GetInstance().unregisterListenerByLink(link);
}

TEST_F(GuiMouseTest, ChildrenReactBeforeTheirParent) {
    TEventRecorder rec({"guiobject.OnHit"});
    auto parent = TTestWidget::Make(0, 0, 100, 100);
    auto child = TTestWidget::Make(10, 10, 20, 20, "", false);
    parent->AddChild(child);
    // (15, 15) is inside both, the child spanning 10 to 30. The child was never added to the
    // manager itself, so it is reached through its parent.
    MoveTo(15, 15);
    input->Press(1);
    Frame();
    Frame();
    EXPECT_EQ(rec.Count("guiobject.OnHit", child.get()), 1);
    EXPECT_EQ(rec.Count("guiobject.OnHit", parent.get()), 0);
    // The focus follows the hit: it goes to the child, not to the parent in the manager's list.
    EXPECT_EQ(gui().GetFocus(), child);
}

} // namespace
