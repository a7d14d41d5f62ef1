// The manager's lists, drawing order, state filter, lookup and focus.
#include "GuiTestSupport.h"

namespace {

using W = std::shared_ptr<TTestWidget>;

class GuiManagerTest : public GuiFixture {};

// Make has already put the object into the manager. Adding it again with 0 succeeds and with 1 is
// refused as a duplicate, but either way the list keeps one entry.
TEST_F(GuiManagerTest, AddKeepsOneEntryAndRemoveClearsTheOption) {
    auto a = TTestWidget::Make(0, 0, 10, 10);
    EXPECT_TRUE(a->hasOption(TGUIobject::OPTION_MANAGED));
    EXPECT_EQ(gui().Add(a, 0), 1);
    EXPECT_EQ(gui().Add(a, 1), 0);
    EXPECT_EQ(gui().List.size(), 1u);
    EXPECT_EQ(gui().Remove(a), 1);
    EXPECT_FALSE(a->hasOption(TGUIobject::OPTION_MANAGED));
    EXPECT_TRUE(gui().List.empty());
    // A null object is turned down with 0.
    EXPECT_EQ(gui().Remove(nullptr), 0);
    EXPECT_EQ(gui().config->GetFloat("panelGap"), 10.0f);
}

// The objects are created out of order and given their z afterwards, so the list must end up
// sorted whatever the order of adding. Focus and dragging outrank z: focused and dragged both have
// z 1 but come after high with its 7.
TEST_F(GuiManagerTest, ListRunsBackToFront) {
    auto high = TTestWidget::Make(0, 0, 10, 10);
    high->SetZIndex(7);
    auto low = TTestWidget::Make(0, 0, 10, 10);
    low->SetZIndex(2);
    auto focused = TTestWidget::Make(0, 0, 10, 10);
    focused->SetZIndex(1);
    auto dragged = TTestWidget::Make(0, 0, 10, 10);
    dragged->SetZIndex(1);
    dragged->setOption(TGUIobject::OPTION_DRAGABLE, 1);
    ASSERT_EQ(dragged->drag(nullptr), 1);
    gui().SetFocus(focused);
    const std::vector<TGUIobjectPtr> expected{low, high, focused, dragged};
    EXPECT_EQ(gui().List, expected);
}

TEST_F(GuiManagerTest, SortRules) {
    auto parent = TTestWidget::Make(0, 0, 10, 10, "", false);
    parent->SetZIndex(5);
    auto child = TTestWidget::Make(0, 0, 5, 5, "", false);
    parent->AddChild(child);
    // A child with no z of its own takes its parent's plus one, here 5 + 1.
    EXPECT_EQ(child->GetZIndex(), 6);
    auto sameZ = TTestWidget::Make(0, 0, 5, 5, "", false);
    sameZ->zIndex = -1; // no parent: -1
    auto other = TTestWidget::Make(0, 0, 5, 5, "", false);
    other->SetZIndex(9);
    // A result of 1 places the first object later in the list and so nearer the front. The z
    // values are 5 for parent, 6 for child, 9 for other and -1 for sameZ, so other against child
    // gives 1.
    struct Case {
        const char* what;
        TGUIobject* a;
        TGUIobject* b;
        int expected;
    } cases[] = {
        {"object against null", parent.get(), nullptr, 1},
        {"child after its parent", child.get(), parent.get(), 1},
        {"parent before its child", parent.get(), child.get(), -1},
        {"even when the child's z is lower", other.get(), child.get(), 1},
        {"lower z first", sameZ.get(), other.get(), -1},
        {"equal", other.get(), other.get(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGUIManager::SortObjects(c.a, c.b), c.expected) << c.what;
}

TEST_F(GuiManagerTest, DraggedFirstIsFrontmost) {
    auto a = TTestWidget::Make(0, 0, 10, 10);
    auto b = TTestWidget::Make(0, 0, 10, 10);
    a->setOption(TGUIobject::OPTION_DRAGABLE, 1);
    b->setOption(TGUIobject::OPTION_DRAGABLE, 1);
    a->drag(nullptr);
    // The step gives the two drags different start times, so that their order is well defined.
    clock.Advance(10);
    b->drag(nullptr);
    EXPECT_EQ(gui().GetDraggedCount(), 2);
    // ListDragged runs front to back: the first dragged leads and is drawn last.
    EXPECT_EQ(gui().ListDragged.front(), a);
    // Numbers count from 0 in ListDragged, so a has 0 and b has 1.
    EXPECT_EQ(gui().GetDraggedNumber(b.get()), 1);
    EXPECT_EQ(gui().List.back(), a);
    // An object already being dragged is refused and the count stays at 2.
    EXPECT_EQ(gui().AddDragged(a), 0);
    EXPECT_EQ(gui().GetDraggedCount(), 2);
    // Taking the object off the dragged list is enough to end its drag: the flag and the drag time
    // are cleared without any drop.
    gui().RemoveDragged(a);
    EXPECT_FALSE(a->isDragged());
    EXPECT_EQ(a->_timeDragged, 0);
    // 0 is also the answer for an object that is not dragged, so it must not be read as proof of
    // being the first one.
    EXPECT_EQ(gui().GetDraggedNumber(a.get()), 0);
}

// An object is handled when its limit and the given state share a name; both may be lists split by
// "|", and case does not matter. An empty limit fits any state. The child is handled in neither
// state: "game" fails its parent's limit and "startscreen" fails its own.
TEST_F(GuiManagerTest, StateFilter) {
    auto multi = TTestWidget::Make(0, 0, 10, 10, "game|gameover");
    auto any = TTestWidget::Make(0, 0, 10, 10, "");
    auto hidden = TTestWidget::Make(0, 0, 10, 10, "");
    hidden->Hide();
    auto parent = TTestWidget::Make(0, 0, 10, 10, "startscreen");
    auto child = TTestWidget::Make(0, 0, 10, 10, "game", false);
    parent->AddChild(child);
    struct Case {
        TGUIobject* obj;
        const char* state;
        int handled;
    } cases[] = {
        {multi.get(), "game", 1},
        {multi.get(), "GAMEOVER", 1},
        {multi.get(), "startscreen", 0},
        {any.get(), "startscreen", 1},
        {any.get(), "", 1},
        {hidden.get(), "game", 0},
        {child.get(), "game", 0},
        {child.get(), "startscreen", 0},
        {parent.get(), "x|startscreen", 1},
    };
    for (const auto& c : cases) {
        const TLowerString st(c.state);
        // An empty state is passed as a null pointer, meaning no filter by state. The pointer
        // refers to the local string, so it is good only within this pass of the loop.
        const TLowerString* sp = *c.state ? &st : nullptr;
        EXPECT_EQ(gui().haveToHandleObject(c.obj, sp, TGUIManager::NO_Z, TGUIManager::NO_Z), c.handled)
            << c.obj->GetLimitToState() << " in " << c.state;
    }
    // The child inherits the parent's limit only when it has none of its own.
    auto plain = TTestWidget::Make(0, 0, 1, 1, "", false);
    parent->AddChild(plain);
    EXPECT_EQ(plain->GetLimitToState(), "startscreen");
}

// Both bounds are inclusive, as 5 to 5 still takes an object at z 5, and NO_Z leaves its side
// open.
TEST_F(GuiManagerTest, ZBounds) {
    auto obj = TTestWidget::Make(0, 0, 10, 10);
    obj->SetZIndex(5);
    struct Case {
        int fromZ, toZ, handled;
    } cases[] = {{TGUIManager::NO_Z, TGUIManager::NO_Z, 1},
                 {5, 5, 1},
                 {6, TGUIManager::NO_Z, 0},
                 {TGUIManager::NO_Z, 4, 0},
                 {0, 10, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(gui().haveToHandleObject(obj.get(), nullptr, c.fromZ, c.toZ), c.handled)
            << c.fromZ << ".." << c.toZ;
}

TEST_F(GuiManagerTest, ObjectsByPosition) {
    auto back = TTestWidget::Make(0, 0, 100, 100);
    auto front = TTestWidget::Make(50, 50, 100, 100);
    front->SetZIndex(3);
    auto acceptor = TTestWidget::Make(60, 60, 10, 10);
    acceptor->SetZIndex(1);
    acceptor->setOption(TGUIobject::OPTION_ACCEPTS_DROP, 1);
    auto elsewhere = TTestWidget::Make(0, 0, 10, 10, "other");
    gui().Update("test");

    // Hits come front to back, the reverse of List: z 3, then 1, then the object left at its
    // default.
    EXPECT_EQ(gui().GetObjectsByPos(TVec2D(65, 65)), (std::vector<TGUIobjectPtr>{front, acceptor, back}));
    // The last argument caps the number of hits. It counts from the front, so back is the one that
    // falls out.
    EXPECT_EQ(gui().GetObjectsByPos(TVec2D(65, 65), nullptr, 0, 0, 2),
              (std::vector<TGUIobjectPtr>{front, acceptor}));
    EXPECT_EQ(gui().GetObjectsByPos(TVec2D(65, 65), nullptr, 0, TGUIobject::OPTION_ACCEPTS_DROP),
              (std::vector<TGUIobjectPtr>{acceptor}));
    // Two objects cover (5, 5), but elsewhere is limited to "other" and turns up only when that
    // state is asked for, as further down.
    EXPECT_EQ(gui().GetFirstObjectByPos(TVec2D(5, 5)), back);
    // Right and bottom edges are outside.
    EXPECT_EQ(gui().GetFirstObjectByPos(TVec2D(100, 10)), nullptr);
    EXPECT_EQ(gui().GetFirstObjectByPos(TVec2D(10, 100)), nullptr);
    const TLowerString other("other");
    EXPECT_EQ(gui().GetFirstObjectByPos(TVec2D(5, 5), &other), elsewhere);

    // Only objects of the given state are moved, so back keeps its x of 0.
    gui().DisplaceGUIobjects(&other, 20, 30);
    EXPECT_EQ(elsewhere->GetX(), 20);
    EXPECT_EQ(elsewhere->GetY(), 30);
    EXPECT_EQ(back->GetX(), 0);
}

TEST_F(GuiManagerTest, FocusAndKeystrokes) {
    TEventRecorder rec({"guiobject.onSetFocus", "guiobject.onRemoveFocus"});
    auto a = TTestWidget::Make(0, 0, 10, 10);
    auto b = TTestWidget::Make(20, 0, 10, 10);
    b->setOption(TGUIobject::OPTION_RECEIVES_KEYSTROKES, 1);
    EXPECT_EQ(gui().SetFocus(a), 1);
    // Focusing the object that already has the focus returns 0 and fires nothing, which is why
    // only three events are expected below.
    EXPECT_EQ(gui().SetFocus(a), 0);
    // The focus alone does not bring keystrokes; a lacks the option that b was given.
    EXPECT_EQ(gui().GetKeystrokeReceiver(), nullptr);
    EXPECT_EQ(gui().SetFocus(b), 1);
    EXPECT_EQ(gui().GetFocus(), b);
    EXPECT_EQ(gui().GetKeystrokeReceiver(), b);
    ASSERT_EQ(rec.Triggers(), (std::vector<std::string>{"guiobject.onsetfocus", "guiobject.onremovefocus",
                                                        "guiobject.onsetfocus"}));
    // Each event names the other party as its receiver: the object losing the focus points to the
    // new one, and the object gaining it points to the old one.
    EXPECT_EQ(rec.events[1].sender, a);
    EXPECT_EQ(rec.events[1].receiver, b);
    EXPECT_EQ(rec.events[2].sender, b);
    EXPECT_EQ(rec.events[2].receiver, a);
    gui().ResetFocus();
    EXPECT_EQ(gui().GetFocus(), nullptr);
    EXPECT_EQ(gui().GetKeystrokeReceiver(), nullptr);
}

TEST_F(GuiManagerTest, ClickOnEmptySpaceRemovesTheFocus) {
    auto a = TTestWidget::Make(0, 0, 10, 10);
    MoveTo(5, 5);
    // A press needs two frames: the first reports the hit, the second sees the button held and
    // sets the focus.
    input->Press(1);
    Frame();
    EXPECT_EQ(gui().GetFocus(), nullptr) << "a hit is no press yet";
    Frame();
    EXPECT_EQ(gui().GetFocus(), a) << "a held press focuses";
    input->Release(1);
    Frame();
    Frame();
    EXPECT_EQ(gui().GetFocus(), a) << "the click completing on the object keeps it";
    MoveTo(50, 50);
    // Lets the first click's series close, so that the click on empty space is not counted as part
    // of it.
    Settle();
    Click();
    EXPECT_EQ(gui().GetFocus(), nullptr);
}

TEST_F(GuiManagerTest, ChangedAppearanceIsServedOnce) {
    // Counts the calls, so that an appearance served twice would show.
    struct Counting : TTestWidget {
        void onStatusAppearanceChange() override { ++changes; }
        int changes = 0;
    };
    auto parent = std::make_shared<Counting>();
    auto child = std::make_shared<Counting>();
    gui().Add(parent, 0);
    // Only the parent was added to the manager; the child is known through it, and still has to be
    // queued and served.
    parent->AddChild(child);
    child->SetAppearanceChanged(1);
    EXPECT_TRUE(parent->IsAppearanceChanged()) << "marks travel up";
    EXPECT_EQ(gui().elementsWithChangedAppearance.size(), 2u);
    gui().UpdateElementswithChangedAppearance();
    // The second call finds the queue empty, so both counters must stay at 1.
    gui().UpdateElementswithChangedAppearance();
    EXPECT_EQ(parent->changes, 1);
    EXPECT_EQ(child->changes, 1);
    EXPECT_TRUE(gui().elementsWithChangedAppearance.empty());
    parent->SetAppearanceChanged(1);
    EXPECT_TRUE(child->IsAppearanceChanged()) << "and down";
}

TEST_F(GuiManagerTest, PassesSkipWhatTheyMust) {
    TEventRecorder rec({"guiobject.onUpdate"});
    auto shown = TTestWidget::Make(0, 0, 10, 10, "test");
    auto hidden = TTestWidget::Make(0, 0, 10, 10, "test");
    hidden->Hide();
    auto elsewhere = TTestWidget::Make(0, 0, 10, 10, "menu");
    // The frame runs in the state "test", so "menu" is left out by its limit and hidden by being
    // hidden.
    Frame();
    EXPECT_EQ(rec.Count("guiobject.onUpdate", shown.get()), 1);
    EXPECT_EQ(rec.Count("guiobject.onUpdate", hidden.get()), 0);
    EXPECT_EQ(rec.Count("guiobject.onUpdate", elsewhere.get()), 0);
    // An object that removes another during the pass does not break the walk.
    shown->_customDraw = [&](TGUIobject&) { elsewhere->Remove(); };
    // The first pass removes elsewhere while the objects are being walked; the second calls Remove
    // on one already gone, which must change nothing. Of three entries, shown and hidden remain.
    gui().Draw("test");
    gui().Draw("test");
    EXPECT_EQ(gui().List.size(), 2u);
}

// Each object writes its name into one shared list when it is drawn, so the list shows the drawing
// order across all the passes.
TEST_F(GuiManagerTest, DrawPassOrder) {
    std::vector<std::string> order;
    // The returned callback copies the name but refers to the list, which must therefore outlive
    // every draw.
    auto record = [&order](const char* name) {
        return [&order, name](TGUIobject&) { order.push_back(name); };
    };
    auto a = TTestWidget::Make(0, 0, 10, 10);
    a->SetZIndex(1);
    auto b = TTestWidget::Make(0, 0, 10, 10);
    b->SetZIndex(2);
    auto first = TTestWidget::Make(0, 0, 10, 10);
    auto second = TTestWidget::Make(0, 0, 10, 10);
    a->_customDraw = record("a");
    b->_customDraw = record("b");
    first->_customDraw = record("first dragged");
    second->_customDraw = record("second dragged");
    for (auto& d : {first, second})
        d->setOption(TGUIobject::OPTION_DRAGABLE, 1);
    first->drag(nullptr);
    clock.Advance(5);
    second->drag(nullptr);
    // The tooltip notes only its background, so one drawing adds one entry.
    auto tip = std::make_shared<TTooltipBase>();
    tip->Initialize("", "", TRectangle::Create(0, 0, 20, 20));
    tip->_customDrawBackground = [&order](TTooltipBase&, int, int, int, int) {
        order.push_back("tooltip of a");
        return 1;
    };
    tip->_customDrawForeground = [](TTooltipBase&, int, int, int, int) { return 1; };
    a->SetTooltip(tip, 1);
    // Set by hand because no mouse hovers over a, so the tooltip would not become active by
    // itself.
    tip->SetStep(TTooltipBase::STEP_ACTIVE);

    gui().Draw("test");
    // Ordinary objects come first by z, then tooltips, then dragged objects. The first one dragged
    // is drawn last and so lies on top.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "tooltip of a", "second dragged", "first dragged"}));
    order.clear();
    gui().Draw("test", TGUIManager::NO_Z, TGUIManager::NO_Z, TGUIManager::PASS_DRAGGED);
    EXPECT_EQ(order, (std::vector<std::string>{"second dragged", "first dragged"}));
    order.clear();
    a->disable();
    gui().Draw("test", TGUIManager::NO_Z, TGUIManager::NO_Z, TGUIManager::PASS_OTHERS);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"})) << "a disabled object's tooltip is not drawn";
}

TEST_F(GuiManagerTest, RemovingAParentRemovesItsChildrenAndTheirListeners) {
    auto parent = TTestWidget::Make(0, 0, 100, 100);
    auto child = TTestWidget::Make(0, 0, 10, 10);
    parent->AddChild(child);
    EXPECT_FALSE(child->hasOption(TGUIobject::OPTION_MANAGED)) << "children leave the manager's list";
    auto& events = TEventManager::GetInstance();
    int heard = 0;
    // The child gets listeners in two ways: this link is handed to it, while the next is
    // registered with the child as sender and receiver. Removing the parent must end both.
    child->AddEventListener(
        events.registerListenerFunction("test.ping", [&](const TEventPtr&) { return ++heard; }));
    events.registerListenerFunction(
        "test.ping", [&](const TEventPtr&) { return ++heard; }, child, child);
    // Puts the child into the manager's list beside its place under the parent, so the removal has
    // to clear it from both.
    gui().Add(child, 0);
    parent->Remove();
    EXPECT_TRUE(gui().List.empty());
    EXPECT_EQ(parent->GetChildCount(), 0);
    // Sent from the child to itself, so either listener would match if it were still registered.
    TEventSimple::Create("test.ping", nullptr, child, child)->Trigger();
    EXPECT_EQ(heard, 0);
}

TEST_F(GuiManagerTest, RemovedObjectsLetGoOfFocusAndPendingLooks) {
    struct Counting : TTestWidget {
        void onStatusAppearanceChange() override { ++changes; }
        int changes = 0;
    };
    auto obj = std::make_shared<Counting>();
    gui().Add(obj, 0);
    obj->setOption(TGUIobject::OPTION_RECEIVES_KEYSTROKES, 1);
    gui().SetFocus(obj);
    obj->SetAppearanceChanged(1);
    obj->Remove();
    EXPECT_EQ(gui().GetFocus(), nullptr);
    EXPECT_EQ(gui().GetKeystrokeReceiver(), nullptr);
    // The test still holds the object, so a count of 0 shows that it left the queue and not merely
    // that it was destroyed.
    gui().UpdateElementswithChangedAppearance();
    EXPECT_EQ(obj->changes, 0);
}

} // namespace
