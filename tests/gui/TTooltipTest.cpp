// Tooltip timing on a controlled clock, placement on screen, presets, group.
#include "GuiTestSupport.h"
#include <array>

#include "app/TGraphicsManager.h"
#include "gui/TGUITooltipBase.h"
#include "gui/TTooltipBaseGroup.h"
#include "platform/draw2d/Max2D.h"

namespace {

using T = TTooltipBase;

// Takes tooltips through their show cycle on a clock moved by hand: inactive, dwelling, active,
// fading out and inactive again. Placement, presets, sizes, drawing and the group are checked as
// well. Make builds a box over a fixed anchor, Hover plays the part of the mouse, and Tick moves
// the clock and then calls Update, which takes the steps. Tooltips share the knowledge of when one
// was last shown, so a recent show of one shortens the dwell of the next. The positions expected
// rest on the 1920 x 1080 set in SetUp.
class TooltipTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        TGraphicsManager::GetInstance()->SetDesignedResolution(1920, 1080);
    }
    // A fixed-size box (no text measuring) over a manual-hover anchor.
    std::shared_ptr<T> Make(float w = 100, float h = 50) {
        auto tip = std::make_shared<T>();
        tip->Initialize("", "", TRectangle::Create(0, 0, w, h));
        tip->parentArea = TRectangle::Create(500, 500, 40, 40);
        tip->SetOption(T::OPTION_MANUAL_HOVER_CHECK, 1);
        return tip;
    }
    void Hover(T& tip, int on) { tip.SetOption(T::OPTION_MANUALLY_HOVERED, on); }
    // Advances the clock and updates.
    void Tick(T& tip, int ms) {
        clock.Advance(ms);
        tip.Update();
    }
};

TEST_F(TooltipTest, FirstShowWaitsLongerThenStaysWhileHovered) {
    auto tip = Make();
    Hover(*tip, 1);
    // The dwell is counted from this call. Its end lies past the limit, not on it: after 1250 ms
    // the tooltip still waits, after 1251 it is active.
    tip->Update();
    EXPECT_TRUE(tip->IsStep(T::STEP_DWELLING));
    Tick(*tip, 1250);
    EXPECT_TRUE(tip->IsStep(T::STEP_DWELLING)) << "1250 ms the first time";
    Tick(*tip, 1);
    EXPECT_TRUE(tip->IsStep(T::STEP_ACTIVE));
    Tick(*tip, 60000);
    EXPECT_TRUE(tip->IsStep(T::STEP_ACTIVE)) << "no lifetime by default";
    Hover(*tip, 0);
    Tick(*tip, 1);
    EXPECT_TRUE(tip->IsFadingOut());
    // No Update here: the progress is read from the clock halfway through the fade of 100 ms.
    // Another 51 ms make 101 and end it.
    clock.Advance(50);
    EXPECT_NEAR(tip->GetStepProgress(), 0.5f, 0.02f);
    Tick(*tip, 51);
    EXPECT_TRUE(tip->IsStep(T::STEP_INACTIVE));
}

TEST_F(TooltipTest, NextTooltipWithinASecondNeedsOnlyItsDwell) {
    auto first = Make(), second = Make();
    Hover(*first, 1);
    first->Update();
    Tick(*first, 1251);
    ASSERT_TRUE(first->IsStep(T::STEP_ACTIVE));
    Hover(*first, 0);
    Tick(*first, 1);
    Hover(*second, 1);
    // These 500 ms pass before the first Update of the second tooltip, so they do not count
    // towards its dwell. That takes 250 ms here, and the step changes at 251, against 1251 for the
    // first.
    Tick(*second, 500);
    Tick(*second, 250);
    EXPECT_TRUE(second->IsStep(T::STEP_DWELLING));
    Tick(*second, 1);
    EXPECT_TRUE(second->IsStep(T::STEP_ACTIVE));
    // Much later the long first-show dwell applies again.
    auto third = Make();
    clock.Advance(5000);
    Hover(*third, 1);
    third->Update();
    EXPECT_EQ(third->_stepTime, 1250);
}

TEST_F(TooltipTest, LifetimeEndsTheShowWhileStillHovered) {
    auto tip = Make();
    tip->SetActiveTime(3000);
    EXPECT_TRUE(tip->HasOption(T::OPTION_HAS_LIFETIME));
    Hover(*tip, 1);
    tip->Update();
    Tick(*tip, 1251);
    ASSERT_TRUE(tip->IsStep(T::STEP_ACTIVE));
    Tick(*tip, 3000);
    EXPECT_TRUE(tip->IsStep(T::STEP_ACTIVE));
    Tick(*tip, 1);
    EXPECT_TRUE(tip->IsFadingOut());
    Tick(*tip, 101);
    EXPECT_TRUE(tip->IsStep(T::STEP_INACTIVE));
    Tick(*tip, 1);
    EXPECT_TRUE(tip->IsStep(T::STEP_DWELLING)) << "still hovered: dwelling again";
    // The short dwell of 250 ms applies, as the tooltip was shown a moment ago; the first show
    // took 1251.
    Tick(*tip, 251);
    EXPECT_TRUE(tip->IsStep(T::STEP_ACTIVE));
    tip->SetActiveTime(-1);
    EXPECT_FALSE(tip->HasOption(T::OPTION_HAS_LIFETIME));
}

TEST_F(TooltipTest, LifetimeShowsEvenWhenTheMouseLeftDuringTheDwell) {
    struct Case {
        int lifetime;
        int expectedStep;
    } cases[] = {{2000, T::STEP_ACTIVE}, {-1, T::STEP_INACTIVE}};
    for (const auto& c : cases) {
        auto tip = Make();
        tip->SetActiveTime(c.lifetime);
        Hover(*tip, 1);
        tip->Update();
        Hover(*tip, 0);
        // The numbers hold for either dwell, which matters as the second pass follows a show in
        // the first: 100 ms is below 250, and 1300 in all is above 1250. At the end a tooltip with
        // a lifetime shows and one without gives up.
        Tick(*tip, 100);
        EXPECT_TRUE(tip->IsStep(T::STEP_DWELLING)) << "leaving does not cancel the dwell at once";
        Tick(*tip, 1200);
        EXPECT_EQ(tip->GetStep(), c.expectedStep) << c.lifetime;
    }
}

TEST_F(TooltipTest, DisabledTooltipNeitherStepsNorDraws) {
    auto tip = Make();
    tip->SetOption(T::OPTION_DISABLED, 1);
    Hover(*tip, 1);
    EXPECT_EQ(tip->Update(), 0);
    Tick(*tip, 2000);
    EXPECT_TRUE(tip->IsStep(T::STEP_INACTIVE));
    // Forced active by hand, so that the 0 from Render comes from the disabled option and not from
    // an inactive step.
    tip->SetStep(T::STEP_ACTIVE);
    EXPECT_EQ(tip->Render(0, 0), 0);
}

TEST_F(TooltipTest, StepsOfNoLengthAreOverAtOnce) {
    auto tip = Make();
    tip->fadeTime = 0;
    tip->SetStep(T::STEP_FADING_OUT);
    EXPECT_FLOAT_EQ(tip->GetStepProgress(), 1.0f);
    tip->SetStep(T::STEP_INACTIVE);
    EXPECT_FLOAT_EQ(tip->GetStepProgress(), 0.0f);
    EXPECT_EQ(tip->SetStep(T::STEP_INACTIVE), 0);
    EXPECT_EQ(tip->SetStep(99), 0);
}

TEST_F(TooltipTest, KeptOnScreen) {
    // With anchors 40 wide the box starts at anchor x + 20 less half its width, and its y is 500 -
    // 50 = 450 when it fits above. On the right that is 1900 + 20 - 50 = 1870, ending at 1970, so
    // it moves 50 back to 1820.
    struct Case {
        const char* what;
        float parentX, parentY, w, h;
        int x, y, mirrored;
    } cases[] = {
        // Centred above the anchor: x = 10 + 20 - 50 = -20, moved 20 right.
        {"left edge", 10, 500, 100, 50, 0, 450, 0},
        {"right edge", 1900, 500, 100, 50, 1820, 450, 0},
        // Out by 20 on the left and 60 on the right: both corrections apply.
        {"wider than the screen", 960, 500, 2000, 50, -60, 450, 0},
        // Above would leave the screen; pushed down it covers the anchor and
        // so goes below it instead.
        {"top edge", 500, 10, 100, 50, 470, 50, 1},
    };
    for (const auto& c : cases) {
        auto tip = Make(c.w, c.h);
        tip->parentArea = TRectangle::Create(c.parentX, c.parentY, 40, 40);
        tip->MoveToVisibleScreenArea(1);
        EXPECT_EQ(tip->GetScreenX(), c.x) << c.what;
        EXPECT_EQ(tip->GetScreenY(), c.y) << c.what;
        EXPECT_EQ(tip->HasOption(T::OPTION_MIRRORED_RENDER_POSITION), c.mirrored) << c.what;
    }
}

TEST_F(TooltipTest, SideTooltipMirrorsToTheOtherSide) {
    auto tip = Make(100, 30);
    tip->SetOrientationPreset("right", 0);
    // To the right it would start at 1890 and end at 1990. Pushed back by 70 to 1820 it would
    // cover the anchor, so it changes sides.
    tip->parentArea = TRectangle::Create(1850, 500, 40, 40);
    tip->MoveToVisibleScreenArea(1);
    EXPECT_EQ(tip->HasOption(T::OPTION_MIRRORED_RENDER_POSITION), 1);
    EXPECT_EQ(tip->GetScreenX() + tip->GetWidth(), 1850) << "now left of the anchor";
    // With covering allowed, the second call has to drop the mirroring left by the first.
    tip->SetOption(T::OPTION_PARENT_OVERLAY_ALLOWED, 1);
    tip->MoveToVisibleScreenArea(1);
    EXPECT_EQ(tip->HasOption(T::OPTION_MIRRORED_RENDER_POSITION), 0);
    EXPECT_EQ(tip->GetScreenX(), 1820) << "only pushed back on screen";
}

TEST_F(TooltipTest, OrientationPresets) {
    // Just the size of the distance counts, so -10 and 10 give the same offset. Upper and lower
    // case do not matter, and a word that is not known, such as "sideways", is treated as the top.
    // The arrow points back at the anchor.
    struct Case {
        const char* direction;
        int distance;
        float ox, oy;
        TSpriteAlign parent, own;
        int arrow;
    } cases[] = {
        {"LEFT", 10, -10, 0, ALIGN_LEFT_CENTER, ALIGN_RIGHT_CENTER, TGUITooltipBase::ARROW_RIGHT},
        {"left", 10, -10, 0, ALIGN_LEFT_CENTER, ALIGN_RIGHT_CENTER, TGUITooltipBase::ARROW_RIGHT},
        {"Left", -10, -10, 0, ALIGN_LEFT_CENTER, ALIGN_RIGHT_CENTER, TGUITooltipBase::ARROW_RIGHT},
        {"right", 4, 4, 0, ALIGN_RIGHT_CENTER, ALIGN_LEFT_CENTER, TGUITooltipBase::ARROW_LEFT},
        {"bottom", 6, 0, 6, ALIGN_CENTER_BOTTOM, ALIGN_CENTER_TOP, TGUITooltipBase::ARROW_UP},
        {"sideways", 3, 0, -3, ALIGN_CENTER_TOP, ALIGN_CENTER_BOTTOM, TGUITooltipBase::ARROW_DOWN},
    };
    for (const auto& c : cases) {
        TGUITooltipBase tip;
        tip.SetOrientationPreset(c.direction, c.distance);
        ASSERT_NE(tip.GetOffset(), nullptr);
        EXPECT_FLOAT_EQ(tip.GetOffset()->x, c.ox) << c.direction;
        EXPECT_FLOAT_EQ(tip.GetOffset()->y, c.oy) << c.direction;
        EXPECT_FLOAT_EQ(tip.parentAlignment->x, c.parent.x) << c.direction;
        EXPECT_FLOAT_EQ(tip.parentAlignment->y, c.parent.y) << c.direction;
        EXPECT_FLOAT_EQ(tip.alignment->x, c.own.x) << c.direction;
        EXPECT_FLOAT_EQ(tip.alignment->y, c.own.y) << c.direction;
        EXPECT_EQ(tip._arrowType, c.arrow) << c.direction;
    }
    TGUITooltipBase gui;
    gui.SetOrientationPreset("top", 0);
    EXPECT_EQ(gui.offset, nullptr);
    EXPECT_FLOAT_EQ(gui.GetOffset()->y, -5) << "a GUI tooltip falls back to the default offset";
    T plainTip;
    plainTip.SetOrientationPreset("top", 0);
    // A plain tooltip has no default, so users of GetOffset have to expect null.
    EXPECT_EQ(plainTip.GetOffset(), nullptr);
}

TEST_F(TooltipTest, MinimumTitleSizeForAnEmptyTitle) {
    T tip;
    tip.Initialize("", "", nullptr);
    // First the limits of the title, then those of the content. The wider of the two sets the
    // width, while the heights add up.
    tip.SetTitleAndContentMinLimits(TVec2D::Create(80, 14), TVec2D::Create(30, 9));
    EXPECT_EQ(tip.GetTitleWidth(), 80);
    EXPECT_EQ(tip.GetTitleHeight(), 14);
    EXPECT_EQ(tip.GetContentWidth(), 30);
    EXPECT_EQ(tip.GetContentHeight(), 9);
    // padding 3 + 80 + 3 across, 14 + 9 + 2 + 2 down
    EXPECT_EQ(tip.GetWidth(), 86);
    EXPECT_EQ(tip.GetHeight(), 27);
}

TEST_F(TooltipTest, ObjectDrivesTheHoverOfItsTooltip) {
    auto obj = TTestWidget::Make(100, 100, 50, 50);
    auto tip = std::make_shared<T>();
    tip->Initialize("", "", TRectangle::Create(0, 0, 60, 20));
    obj->SetTooltip(tip, 1);
    // The same rectangle and not a copy, which is why the later Move carries the anchor along.
    EXPECT_EQ(tip->parentArea, obj->GetRect());
    EXPECT_TRUE(tip->HasOption(T::OPTION_MANUAL_HOVER_CHECK));
    MoveTo(120, 120);
    Frame();
    EXPECT_TRUE(tip->IsStep(T::STEP_DWELLING));
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_TRUE(tip->IsStep(T::STEP_ACTIVE));
    obj->Move(300, 0);
    EXPECT_FLOAT_EQ(tip->parentArea->GetX(), 400) << "the anchor follows the object";
    Frame();
    EXPECT_TRUE(tip->IsFadingOut());
}

TEST_F(TooltipTest, RenderFadesAndInsetsTheForeground) {
    auto tip = Make(100, 50);
    std::vector<float> alphas;
    std::vector<std::array<int, 4>> boxes;
    // Each Render that draws calls the background first and the foreground second, so boxes[0] and
    // boxes[1] come from the same call. The inactive Render adds no entry, which leaves two alphas
    // for three calls.
    tip->_customDrawBackground = [&](T&, int x, int y, int w, int h) {
        alphas.push_back(max2d::GetAlpha());
        boxes.push_back({x, y, w, h});
        return 1;
    };
    tip->_customDrawForeground = [&](T&, int x, int y, int w, int h) {
        boxes.push_back({x, y, w, h});
        return 1;
    };
    max2d::SetAlpha(1.0f);
    EXPECT_EQ(tip->Render(0, 0), 0) << "inactive tooltips draw nothing";
    tip->SetStep(T::STEP_ACTIVE);
    EXPECT_EQ(tip->Render(10, 20), 1);
    tip->SetStep(T::STEP_FADING_OUT);
    clock.Advance(50);
    tip->Render(0, 0);
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_FLOAT_EQ(alphas[0], 1.0f);
    EXPECT_NEAR(alphas[1], 0.25f, 0.01f) << "(1 - 0.5) squared";
    EXPECT_FLOAT_EQ(max2d::GetAlpha(), 1.0f) << "the alpha is put back";
    // Centred above the anchor (500, 500, 40, 40), shifted by (10, 20).
    const int x = 500 + 20 - 50 + 10, y = 500 - 50 + 20;
    EXPECT_EQ(boxes[0], (std::array<int, 4>{x, y, 100, 50}));
    EXPECT_EQ(boxes[1], (std::array<int, 4>{x + 3, y + 2, 94, 46})) << "inset by the content padding";
}

TEST_F(TooltipTest, ChildTooltipFadesWhenTheMouseLeaves) {
    auto parent = TTestWidget::Make(0, 0, 300, 300);
    auto child = TTestWidget::Make(10, 10, 50, 50, "", false);
    parent->AddChild(child);
    auto tip = Make();
    child->SetTooltip(tip, 1);
    MoveTo(20, 20);
    for (int i = 0; i < 45; ++i)
        Frame();
    ASSERT_TRUE(tip->IsStep(T::STEP_ACTIVE));
    // Still inside the parent but outside the child, which covers 10 to 60.
    MoveTo(200, 200);
    Frame();
    EXPECT_TRUE(tip->IsFadingOut()) << "served by the child itself, also when the mouse is outside";
}

TEST_F(TooltipTest, GroupFindsByTextAndUpdatesAll) {
    TTooltipBaseGroup group;
    auto a = Make(), b = Make();
    group.Add("Inventory", a);
    group.Add(TLowerString("help"), b);
    // Keys are matched without regard to case, whether given as a plain string or as a
    // TLowerString.
    EXPECT_EQ(group.Get("inventory"), a);
    EXPECT_EQ(group.Get(TLowerString("HELP")), b);
    EXPECT_EQ(group.Get("none"), nullptr);
    Hover(*a, 1);
    Hover(*b, 1);
    group.Update();
    EXPECT_TRUE(a->IsStep(T::STEP_DWELLING));
    EXPECT_TRUE(b->IsStep(T::STEP_DWELLING));
}

TEST_F(TooltipTest, ActiveTooltipsSortFirstNewestLeading) {
    auto older = Make(), newer = Make(), idle = Make();
    older->SetStep(T::STEP_ACTIVE);
    // The later start decides between two active tooltips, so their times must differ.
    clock.Advance(10);
    newer->SetStep(T::STEP_ACTIVE);
    EXPECT_EQ(older->Compare(newer.get()), 1);
    EXPECT_EQ(newer->Compare(older.get()), -1);
    EXPECT_EQ(idle->Compare(newer.get()), 1);
}

} // namespace
