// Geometry, hierarchy and simple state of GUI objects.
#include "GuiTestSupport.h"

namespace {

// Checks GUI objects without drawing them: where they lie on screen, which points hit them, how
// parent and child are linked, and how state, selection and management change. TTestWidget::Make
// builds the widgets; with false as its last argument it leaves them out of the manager's list, as
// for children that are reached through a parent. The answers follow at once from the parent, the
// flags and the drag state, so a test changes one of these and asks again. The drag test alone
// moves the mouse and runs a frame.
class GuiObjectTest : public GuiFixture {};

TEST_F(GuiObjectTest, ChildScreenPosition) {
    auto parent = TTestWidget::Make(100, 50, 200, 100);
    // The order is top, left, bottom, right. The child lands at 100 + 8 + 10 = 118 and 50 + 4 + 5
    // = 59; without the padding it is 110 and 55, and absolute leaves its own 10 and 5.
    parent->SetPadding(4, 8, 0, 0);
    auto child = TTestWidget::Make(10, 5, 20, 20, "", false);
    parent->AddChild(child);
    struct Case {
        const char* what;
        int option;
        float x, y;
    } cases[] = {
        {"inside the content area", 0, 118, 59},
        {"ignoring the padding", TGUIobject::OPTION_IGNORE_PARENT_PADDING, 110, 55},
        {"absolute", TGUIobject::OPTION_POSITION_ABSOLUTE, 10, 5},
    };
    for (const auto& c : cases) {
        child->_flags &= ~(TGUIobject::OPTION_IGNORE_PARENT_PADDING | TGUIobject::OPTION_POSITION_ABSOLUTE);
        child->setOption(c.option, 1);
        EXPECT_FLOAT_EQ(child->GetScreenX(), c.x) << c.what;
        EXPECT_FLOAT_EQ(child->GetScreenY(), c.y) << c.what;
    }
}

TEST_F(GuiObjectTest, PaddingAndContentArea) {
    auto obj = TTestWidget::Make(10, 20, 100, 50);
    EXPECT_FLOAT_EQ(obj->GetContentWidth(), 100) << "no padding reads as zero";
    obj->SetPadding(1, 2, 3, 4);
    EXPECT_FLOAT_EQ(obj->GetContentX(), 2);
    EXPECT_FLOAT_EQ(obj->GetContentY(), 1);
    EXPECT_FLOAT_EQ(obj->GetContentWidth(), 94);
    EXPECT_FLOAT_EQ(obj->GetContentHeight(), 46);
    const auto r = obj->GetContentScreenRect();
    EXPECT_FLOAT_EQ(r->GetX(), 12);
    EXPECT_FLOAT_EQ(r->GetY(), 21);
    EXPECT_FLOAT_EQ(r->GetW(), 94);
    EXPECT_FLOAT_EQ(r->GetH(), 46);
}

TEST_F(GuiObjectTest, ChildIsHitOnlyInsideItsParent) {
    auto parent = TTestWidget::Make(0, 0, 100, 100);
    auto partly = TTestWidget::Make(80, 80, 40, 40, "", false);
    auto outside = TTestWidget::Make(150, 0, 20, 20, "", false);
    auto unclipped = TTestWidget::Make(80, 80, 40, 40, "", false);
    // The option does not widen the hit area: at (110, 90), inside the child but outside the
    // parent, both this child and the clipped one miss.
    unclipped->setOption(TGUIobject::OPTION_IGNORE_PARENT_LIMITS, 1);
    parent->AddChild(partly);
    parent->AddChild(outside);
    parent->AddChild(unclipped);
    struct Case {
        TGUIobject* obj;
        float x, y;
        int hit;
    } cases[] = {
        {partly.get(), 90, 90, 1},    {partly.get(), 110, 90, 0}, {partly.get(), 99.5f, 99.5f, 1},
        {outside.get(), 155, 5, 0},   {outside.get(), 50, 5, 0},  {unclipped.get(), 110, 90, 0},
        {unclipped.get(), 90, 90, 1}, {parent.get(), 100, 50, 0}, {parent.get(), 0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.obj->containsXY(c.x, c.y), c.hit) << c.x << "," << c.y;
    // No part of it lies within the parent, so there is no rectangle at all and a caller has to
    // expect null.
    EXPECT_EQ(outside->GetScreenRect(), nullptr);
}

TEST_F(GuiObjectTest, DraggedObjectsFollowTheMouse) {
    auto first = TTestWidget::Make(0, 0, 10, 10);
    auto second = TTestWidget::Make(500, 500, 40, 20);
    for (auto& o : {first, second})
        o->setOption(TGUIobject::OPTION_DRAGABLE, 1);
    first->drag(nullptr);
    // Centred on the pointer the second object would be at (280, 190). As an earlier drag is under
    // way it is set off by 5 and 7 to (285, 197). The clock step gives the two drags different
    // starting times.
    clock.Advance(5);
    second->drag(nullptr);
    MoveTo(300, 200);
    Frame();
    EXPECT_FLOAT_EQ(second->GetScreenX(), 285);
    EXPECT_FLOAT_EQ(second->GetScreenY(), 197);
    second->SetHandle(TVec2D::Create(10, 8));
    EXPECT_FLOAT_EQ(second->GetScreenX(), 295);
    EXPECT_FLOAT_EQ(second->GetScreenY(), 203);
    second->setOption(TGUIobject::OPTION_IGNORE_DRAG_POSITION, 1);
    EXPECT_FLOAT_EQ(second->GetScreenX(), 500);
    EXPECT_EQ(second->positionBackup->x, 500);
}

TEST_F(GuiObjectTest, StateSuffix) {
    auto obj = TTestWidget::Make(0, 0, 1, 1);
    // The field keeps the state with a leading dot and GetState gives it without. An empty state
    // has no dot.
    obj->SetState("hover");
    EXPECT_EQ(obj->state, ".hover");
    EXPECT_EQ(obj->GetState(), "hover");
    obj->SetState("hover");
    EXPECT_EQ(obj->state, ".hover");
    obj->SetState("");
    EXPECT_EQ(obj->state, "");
    EXPECT_EQ(obj->GetState(), "");
}

TEST_F(GuiObjectTest, Children) {
    auto a = TTestWidget::Make(0, 0, 100, 100);
    auto b = TTestWidget::Make(0, 0, 100, 100);
    auto c1 = TTestWidget::Make(0, 0, 1, 1, "", false);
    auto c2 = TTestWidget::Make(0, 0, 1, 1, "", false);
    c2->SetZIndex(10);
    a->AddChild(c2);
    a->AddChild(c1);
    EXPECT_EQ(a->GetChildAtIndex(0), c1) << "sorted back to front";
    EXPECT_EQ(a->GetChildAtIndex(1), c2);
    EXPECT_EQ(a->GetChildAtIndex(2), nullptr);
    EXPECT_EQ(a->GetChildAtIndex(-1), nullptr);
    EXPECT_EQ(a->_childrenReversed.front(), c2);
    a->AddChild(c1);
    EXPECT_EQ(a->GetChildCount(), 2) << "adding twice keeps one entry";
    b->AddChild(c1);
    EXPECT_EQ(a->GetChildCount(), 1) << "moving a child takes it from the old parent";
    EXPECT_EQ(c1->GetParentObject(), b);
    EXPECT_TRUE(c1->HasParent(b.get()));
    EXPECT_FALSE(c1->HasParent(a.get()));
    EXPECT_EQ(c1->GetUppermostParent(), b);
    EXPECT_EQ(b->GetUppermostParent(), b);
}

TEST_F(GuiObjectTest, ParentByClassName) {
    // A class with a type name of its own, as the lookup goes by GetTypeInfo. Without the override
    // the panel would answer with an inherited name and not be found.
    struct TPanel : TTestWidget {
        static const TTypeInfo& TypeInfo() {
            static const TTypeInfo info("TPanel", &TGUIobject::TypeInfo());
            return info;
        }
        const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
    };
    auto top = TTestWidget::Make(0, 0, 10, 10);
    auto panel = std::make_shared<TPanel>();
    auto leaf = TTestWidget::Make(0, 0, 1, 1, "", false);
    top->AddChild(panel);
    panel->AddChild(leaf);
    EXPECT_EQ(leaf->GetParent(), panel);
    EXPECT_EQ(leaf->GetParent("tpanel"), panel);
    EXPECT_EQ(leaf->GetParent("TNoSuch"), top) << "no match gives the topmost ancestor";
    // For an object without a parent the second argument decides: 1 gives null when nothing
    // matches, 0 gives the object itself.
    EXPECT_EQ(top->GetParent("TPanel", 1), nullptr);
    EXPECT_EQ(top->GetParent("TPanel", 0), top);
}

TEST_F(GuiObjectTest, DisableClearsReactions) {
    auto obj = TTestWidget::Make(0, 0, 10, 10);
    obj->SetHovered(1);
    obj->SetState("active");
    obj->mouseIsClicked = TVec2D::Create(1, 1);
    obj->disable();
    EXPECT_FALSE(obj->IsHovered());
    EXPECT_EQ(obj->state, "");
    EXPECT_EQ(obj->isClicked(), 0);
    obj->enable();
    EXPECT_TRUE(obj->IsEnabled());
}

TEST_F(GuiObjectTest, SelectionFiresOnChangesOnly) {
    TEventRecorder rec({"GUIObject.onSelect", "GUIObject.onDeselect"});
    auto obj = TTestWidget::Make(0, 0, 10, 10);
    EXPECT_EQ(obj->SetSelected(1), 1);
    // The result is 1 again though nothing changed, so it does not tell whether an event was sent.
    EXPECT_EQ(obj->SetSelected(1), 1);
    obj->SetSelected(0);
    obj->SetSelected(0);
    EXPECT_EQ(rec.Triggers(), (std::vector<std::string>{"guiobject.onselect", "guiobject.ondeselect"}));
}

TEST_F(GuiObjectTest, ManagedSwitch) {
    auto obj = TTestWidget::Make(0, 0, 10, 10, "", false);
    obj->SetManaged(1);
    EXPECT_EQ(gui().List.size(), 1u);
    obj->SetManaged(1);
    EXPECT_EQ(gui().List.size(), 1u);
    // Takes the object out of the list, while the test's own pointer keeps it alive.
    obj->SetManaged(0);
    EXPECT_TRUE(gui().List.empty());
}

TEST_F(GuiObjectTest, ScreenAlphaMultipliesUp) {
    auto parent = TTestWidget::Make(0, 0, 10, 10);
    auto child = TTestWidget::Make(0, 0, 1, 1, "", false);
    parent->AddChild(child);
    parent->alpha = 0.5f;
    child->alpha = 0.5f;
    EXPECT_FLOAT_EQ(child->GetScreenAlpha(), 0.25f);
}

} // namespace
