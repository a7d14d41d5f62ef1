// Dragging and dropping: the event sequence, vetoes at each stage, targets.
#include "GuiTestSupport.h"

namespace {

// Recording the whole set at once lets a test compare complete sequences, so an event that is
// missing, doubled or out of order fails it.
const std::vector<std::string> kDragEvents{"guiobject.onTryDrag",
                                           "guiobject.onDrag",
                                           "guiobject.onFinishDrag",
                                           "guiobject.onTryDrop",
                                           "guiobject.onDrop",
                                           "guiobject.onTryDropOnTarget",
                                           "guiobject.onDropOnTarget",
                                           "guiobject.onDropOnTargetAccepted",
                                           "guiobject.onDropOnTargetDeclined",
                                           "guiobject.onFinishDrop",
                                           "guiobject.onDropFailed"};

class GuiDragDropTest : public GuiFixture {
protected:
    // The three objects lie far apart, so a drop point picks at most one of them: (210, 210) is
    // inside target, which spans 200 to 250, and (410, 410) is inside plain, which does not accept
    // drops.
    void SetUp() override {
        GuiFixture::SetUp();
        item = TTestWidget::Make(10, 10, 20, 20);
        item->setOption(TGUIobject::OPTION_DRAGABLE, 1);
        target = TTestWidget::Make(200, 200, 50, 50);
        target->setOption(TGUIobject::OPTION_ACCEPTS_DROP, 1);
        plain = TTestWidget::Make(400, 400, 50, 50);
    }
    // Cuts the shared prefix, so "guiobject.ondrag" becomes "ondrag". This relies on each recorded
    // trigger starting with it. Triggers are recorded in lower case, so the expected names must be
    // lower case too.
    std::vector<std::string> Names(const TEventRecorder& rec) {
        std::vector<std::string> out;
        for (const auto& t : rec.Triggers())
            out.push_back(t.substr(std::string("guiobject.").size()));
        return out;
    }
    std::shared_ptr<TTestWidget> item, target, plain;
};

TEST_F(GuiDragDropTest, DropOnAnAcceptingTarget) {
    TEventRecorder rec(kDragEvents);
    const TVec2D start(15, 15), at(210, 220);
    ASSERT_EQ(item->drag(&start), 1);
    EXPECT_TRUE(item->isDragged());
    // The refused second call fires nothing: the sequence checked below holds a single
    // "ontrydrag".
    EXPECT_EQ(item->drag(&start), 0) << "already dragged";
    MoveTo(at.x, at.y);
    Frame();
    ASSERT_EQ(item->drop(&at), 1);
    EXPECT_FALSE(item->isDragged());
    EXPECT_EQ(gui().GetDraggedCount(), 0);
    // The manager's drop listener was registered first, so the target's
    // events arrive inside the delivery of "onDrop", before this recorder hears it.
    EXPECT_EQ(Names(rec), (std::vector<std::string>{"ontrydrag", "ondrag", "onfinishdrag", "ontrydrop",
                                                    "ontrydropontarget", "ondropontarget",
                                                    "ondropontargetaccepted", "ondrop", "onfinishdrop"}));
    const auto* drop = rec.Last("guiobject.onDrop");
    // The target is named twice, in the data and as the receiver, and the two must agree.
    EXPECT_EQ(drop->data->Get("dropTarget"), target);
    EXPECT_EQ(drop->receiver, target);
    EXPECT_EQ(rec.Last("guiobject.onFinishDrop")->receiver, target);
    const auto* onTarget = rec.Last("guiobject.onDropOnTarget");
    EXPECT_EQ(onTarget->sender, item);
    EXPECT_EQ(onTarget->receiver, target);
    // Has is checked beside Get because a null result alone could not tell a key that is absent
    // from one stored with a null value.
    EXPECT_TRUE(onTarget->data->Has("source"));
    EXPECT_EQ(onTarget->data->Get("source"), nullptr) << "a top-level object has no source";
    EXPECT_FLOAT_EQ(TGUICoord::FromData(onTarget->data.get())->x, 210);
}

TEST_F(GuiDragDropTest, DropOnNothingFailsAndBackToOriginEndsTheDrag) {
    TEventRecorder rec(kDragEvents);
    item->drag(nullptr);
    // The backup holds the x from before the drag, which is where dropBackToOrigin has to bring
    // the object at the end.
    EXPECT_FLOAT_EQ(item->positionBackup->x, 10);
    // There is an object under this point, but it lacks OPTION_ACCEPTS_DROP, so the drop finds no
    // target.
    const TVec2D onPlain(410, 410);
    EXPECT_EQ(item->drop(&onPlain), 0);
    EXPECT_TRUE(item->isDragged()) << "a failed drop keeps the object dragged";
    EXPECT_EQ(rec.Count("guiobject.onDropFailed"), 1);
    // Forget the failed drop, so the count below covers only the way home.
    rec.Clear();
    EXPECT_EQ(item->dropBackToOrigin(), 1);
    EXPECT_FALSE(item->isDragged());
    ASSERT_EQ(rec.Count("guiobject.onFinishDrop"), 1);
    // Going home has no target, so listeners to this event must cope with a null receiver.
    EXPECT_EQ(rec.Last("guiobject.onFinishDrop")->receiver, nullptr);
    EXPECT_FLOAT_EQ(item->GetScreenX(), 10) << "home again";
}

TEST_F(GuiDragDropTest, VetoedDropOnTargetIsDeclined) {
    TEventRecorder rec(kDragEvents);
    // Registered after the recorder, which therefore still hears "onDropOnTarget" before the veto
    // is set.
    auto veto = TEventManager::GetInstance().registerListenerFunction("guiobject.onDropOnTarget",
                                                                      [](const TEventPtr& e) {
                                                                          e->setVeto(1);
                                                                          return 1;
                                                                      });
    item->drag(nullptr);
    // Leaves out the events of the drag, so the sequence below starts with the drop.
    rec.Clear();
    const TVec2D at(210, 210);
    EXPECT_EQ(item->drop(&at), 0);
    EXPECT_TRUE(item->isDragged());
    // The manager vetoes the drop inside its delivery, so listeners after it
    // never hear "onDrop" itself.
    EXPECT_EQ(Names(rec), (std::vector<std::string>{"ontrydrop", "ontrydropontarget", "ondropontarget",
                                                    "ondropontargetdeclined", "ondropfailed"}));
    TEventManager::GetInstance().unregisterListenerByLink(veto);
}

// A veto of the first two events keeps the drag from starting, so the drop has nothing to work on
// and returns 0 as well. A veto of the last two comes after a good drag, so the drop fails and the
// item stays dragged.
TEST_F(GuiDragDropTest, VetoesStopEachStage) {
    struct Case {
        const char* vetoed;
        int dragged;
        int dropped;
    } cases[] = {
        {"guiobject.onTryDrag", 0, 0},
        {"guiobject.onDrag", 0, 0},
        {"guiobject.onTryDrop", 1, 0},
        {"guiobject.onTryDropOnTarget", 1, 0},
    };
    for (const auto& c : cases) {
        auto link = TEventManager::GetInstance().registerListenerFunction(c.vetoed, [](const TEventPtr& e) {
            e->setVeto(1);
            return 1;
        });
        const TVec2D at(210, 210);
        EXPECT_EQ(item->drag(&at), c.dragged) << c.vetoed;
        EXPECT_EQ(item->drop(&at), c.dropped) << c.vetoed;
        // In each case the item ends up dragged exactly when its drag succeeded, because no drop
        // gets through.
        EXPECT_EQ(item->isDragged(), c.dragged) << c.vetoed;
        // The veto has to go before the next case: one left on "onDrag" would keep the "onTryDrop"
        // case from ever starting its drag.
        TEventManager::GetInstance().unregisterListenerByLink(link);
        // Ends the drag that the last two cases leave open, so the next case can call drag again.
        item->dropBackToOrigin();
        EXPECT_FALSE(item->isDragged());
    }
}

TEST_F(GuiDragDropTest, ForcedDropEndsTheDragAnywhere) {
    item->drag(nullptr);
    const TVec2D nowhere(900, 900);
    // The point lies outside all three objects, yet the second argument forces the drop through.
    // Forcing does not override the need for a running drag, as the repeated call shows.
    EXPECT_EQ(item->drop(&nowhere, 1), 1);
    EXPECT_FALSE(item->isDragged());
    EXPECT_EQ(item->drop(&nowhere, 1), 0) << "not dragged any more";
}

TEST_F(GuiDragDropTest, DropAtTheMouseWhenXIsMinusOne) {
    TEventRecorder rec({"guiobject.onDrop"});
    item->drag(nullptr);
    MoveTo(220, 230);
    Frame();
    // An x of -1 asks for the mouse position, and the y given with it is ignored: the event
    // carries 230, not 0.
    const TVec2D mouseMarker(-1, 0);
    EXPECT_EQ(item->drop(&mouseMarker), 1);
    EXPECT_FLOAT_EQ(TGUICoord::FromData(rec.Last("guiobject.onDrop")->data.get())->y, 230);
}

// Two acceptors share the same area and the item, itself an acceptor, is dragged to the mouse at
// the same spot. The receiver must be front, whose z of 4 puts it above target.
TEST_F(GuiDragDropTest, FrontAcceptorWinsAndADraggedAcceptorIsNotItsOwnTarget) {
    auto front = TTestWidget::Make(200, 200, 50, 50);
    front->SetZIndex(4);
    front->setOption(TGUIobject::OPTION_ACCEPTS_DROP, 1);
    item->setOption(TGUIobject::OPTION_ACCEPTS_DROP, 1);
    TEventRecorder rec({"guiobject.onDrop"});
    item->drag(nullptr);
    MoveTo(210, 210);
    Frame();
    const TVec2D at(210, 210);
    EXPECT_EQ(item->drop(&at), 1);
    EXPECT_EQ(rec.Last("guiobject.onDrop")->receiver, front);
}

TEST_F(GuiDragDropTest, OtherObjectsDoNotReactWhileSomethingIsDragged) {
    TEventRecorder rec({"guiobject.OnMouseEnter", "guiobject.OnMouseOver"});
    item->drag(nullptr);
    // The mouse is now inside plain, which would be entered if nothing were dragged.
    MoveTo(420, 420);
    Frame();
    EXPECT_EQ(rec.Count("guiobject.OnMouseEnter", plain.get()), 0);
    EXPECT_EQ(rec.Count("guiobject.OnMouseOver", item.get()), 1) << "the dragged object hovers every frame";
}

TEST_F(GuiDragDropTest, DraggedChildLeavesAGhostAtHome) {
    auto parent = TTestWidget::Make(0, 0, 300, 300);
    auto child = TTestWidget::Make(5, 5, 10, 10, "", false);
    child->setOption(TGUIobject::OPTION_DRAGABLE, 1);
    parent->AddChild(child);
    // A value no ghost could have here, so the test also fails if the ghost is never drawn.
    float ghostX = -1;
    child->_customDrawContent = [&](TGUIobject& o) {
        // The option tells the ghost's drawing from that of the dragged child itself, which runs
        // through the same callback.
        if (o.hasOption(TGUIobject::OPTION_DRAWING_GHOST))
            ghostX = o.GetScreenX();
    };
    child->drag(nullptr);
    MoveTo(150, 150);
    Frame();
    gui().Draw("test");
    EXPECT_FLOAT_EQ(ghostX, 5);
    // The option must be off again after drawing, or the child would go on reporting its home
    // position instead of the dragged one.
    EXPECT_FALSE(child->hasOption(TGUIobject::OPTION_IGNORE_DRAG_POSITION));
    // The dragged child follows the mouse, 150 less an offset of 5, while its ghost stayed at x 5.
    EXPECT_FLOAT_EQ(child->GetScreenX(), 145);
}

} // namespace
