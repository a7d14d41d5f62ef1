// Buttons, labels, rects and tooltips drawn into a real window and read back.
#include "GuiDisplayFixture.h"
#include "gui/TGUIButton.h"
#include "gui/TGUILabel.h"
#include "gui/TGUISimpleRect.h"
#include "gui/TGUITooltipBase.h"

namespace {

// Puts widgets into the GUI, drives the mouse over them frame by frame, draws, and compares the
// pixels read back with the positions and sizes the widgets report. The order in a test matters:
// place the pointer, run frames so that the state changes, then draw, then read. Tests that go
// through several cases reset and initialise the GUI at the top of each round, so that widgets of
// one case don't show up in the next picture. Most position checks look for the first and last lit
// column of a strip instead of comparing whole pictures.
class GuiWidgetDisplayTest : public GuiDisplayFixture {
protected:
    std::shared_ptr<TGUIButton> MakeButton(float x, float y, float w, float h, const std::string& text) {
        const TVec2D pos(x, y), dim(w, h);
        return std::make_shared<TGUIButton>()->Create(&pos, &dim, text, "");
    }
    // Hover, press (held) or neither, through the mouse manager.
    void Drive(float x, float y, bool press) {
        // The position and the press are set before the frames run, because a frame starts by
        // updating the mouse manager and then updates the GUI from it. Nothing here releases the
        // button: after a call with press set it stays down, and a caller that goes on to another
        // widget has to release it.
        MoveTo(x, y);
        if (press)
            input->Press(1);
        Frame();
        Frame();
    }
    std::shared_ptr<TPixmap> Grab(int x, int y, int w, int h) { return max2d::GrabPixmap(x, y, w, h); }
    // Pixels of `b` equal those of `a` moved by (dx, dy), over the inner part.
    static int CountShiftMismatches(const TPixmap& a, const TPixmap& b, int dx, int dy) {
        // Two pixels at each border are left out. Reading b at the moved position stays inside the
        // picture as long as dx and dy are not below -2. For a 220 x 70 grab moved by (1, 1), x
        // runs from 2 to 216 and y from 2 to 66. Both pictures must have the same size, since the
        // limits come from a alone.
        int bad = 0;
        for (int y = 2; y + dy < a.height - 2; ++y)
            for (int x = 2; x + dx < a.width - 2; ++x)
                if (a.ReadPixel(x, y) != b.ReadPixel(x + dx, y + dy))
                    ++bad;
        return bad;
    }
};

TEST_F(GuiWidgetDisplayTest, ButtonLooksFollowItsState) {
    auto button = MakeButton(40, 40, 200, 50, "");
    // The middle of the button: 40 + 200 / 2 and 40 + 50 / 2.
    const int px = 140, py = 65;
    // The button covers x 40 to 240 and y 40 to 90, so this point is outside it and the first
    // picture shows the idle look.
    MoveTo(300, 230);
    Frame();
    DrawGui();
    const Px plain = Pixel(px, py);
    EXPECT_GT(plain.Sum(), 0) << "the button is drawn";
    EXPECT_EQ(Pixel(20, 20), (Px{0, 0, 0})) << "and nothing outside it";

    Drive(100, 60, false);
    ASSERT_EQ(button->state, ".hover");
    DrawGui();
    const Px hover = Pixel(px, py);

    Drive(100, 60, true);
    ASSERT_EQ(button->state, ".active");
    DrawGui();
    KeepPicture("button_active");
    const Px active = Pixel(px, py);

    // All three pairs are compared, because two looks may each differ from the idle one and still
    // equal each other.
    EXPECT_NE(plain, hover);
    EXPECT_NE(plain, active);
    EXPECT_NE(hover, active);
}

TEST_F(GuiWidgetDisplayTest, PressedButtonWithoutPressedImageSinksByAPixel) {
    auto button = MakeButton(40, 40, 200, 50, "");
    // The tooltip box has no ".active" or ".hover" variant.
    button->spriteName = "gfx_gui_tooltip.bg";
    MoveTo(300, 230);
    Frame();
    DrawGui();
    // Ten pixels of surroundings on each side of the button, so that its edges are still inside
    // the compared area after it has moved by one.
    const auto plain = Grab(30, 30, 220, 70);
    Drive(100, 60, true);
    ASSERT_EQ(button->state, ".active");
    DrawGui();
    const auto pressed = Grab(30, 30, 220, 70);
    ASSERT_TRUE(plain && pressed);
    EXPECT_EQ(CountShiftMismatches(*plain, *pressed, 1, 1), 0);
    // Guards the check above: a picture of one flat colour would match under any shift, so the
    // unmoved comparison has to find differences.
    EXPECT_GT(CountShiftMismatches(*plain, *pressed, 0, 0), 0);
}

TEST_F(GuiWidgetDisplayTest, CaptionSinksWithThePressInBothCases) {
    // One round with the button's own sprite and one with the tooltip box, which lacks a pressed
    // variant.
    for (const char* sprite : {"gfx_gui_button.default", "gfx_gui_tooltip.bg"}) {
        gui().Reset();
        gui().Init();
        auto button = MakeButton(40, 40, 200, 50, "Go");
        button->spriteName = sprite;
        float drawnX = 0, drawnY = 0;
        // The caption's position is noted while it is being drawn, since the shift exists just for
        // that time; asking the caption after the draw gives the resting position again, as the
        // last check of the round shows.
        button->GetCaption()->_customDrawContent = [&](TGUIobject& c) {
            drawnX = c.GetScreenX();
            drawnY = c.GetScreenY();
        };
        MoveTo(300, 230);
        Frame();
        DrawGui();
        EXPECT_FLOAT_EQ(drawnX, 40) << sprite;
        Drive(100, 60, true);
        DrawGui();
        EXPECT_FLOAT_EQ(drawnX, 41) << sprite;
        EXPECT_FLOAT_EQ(drawnY, 41) << sprite;
        EXPECT_FLOAT_EQ(button->GetCaption()->GetScreenX(), 40) << "moved back after drawing";
        // The press is let go and the click series closed before the next round, which would
        // otherwise begin with the button still held.
        input->Release(1);
        Settle();
    }
}

TEST_F(GuiWidgetDisplayTest, ButtonSizesAndCaption) {
    // A height of -1 leaves the height to the button's sprite.
    const TVec2D pos(10, 10), noHeight(200, -1);
    auto button = std::make_shared<TGUIButton>()->Create(&pos, &noHeight, "Play", "");
    const auto sprite = GetSpriteFromRegistry("gfx_gui_button.default");
    ASSERT_NE(sprite, nullptr);
    // A sprite of this name would make the height comparison below say nothing about the button's
    // real picture.
    ASSERT_NE(sprite->GetName(), "defaultsprite");
    EXPECT_EQ(button->GetHeight(), sprite->GetHeight(0)) << "the sprite's height";
    EXPECT_EQ(button->GetValue(), "Play");

    auto caption = button->GetCaption();
    // Setting a caption again must keep the same label object; the colour checks below read
    // through the pointer taken before it.
    button->SetCaption("Play", nullptr);
    EXPECT_EQ(button->GetCaption(), caption) << "one caption label";
    EXPECT_TRUE(std::find(gui().List.begin(), gui().List.end(), caption) == gui().List.end())
        << "the caption is drawn by its button, not by the manager";

    const TColor red(200, 0, 0);
    TGUIButton::SetTypeCaptionColor(&red);
    button->SetCaption("Stop", nullptr);
    EXPECT_EQ(caption->color->r, 200) << "a null colour takes the type caption colour";
    const TColor blue(0, 0, 200);
    button->SetCaption("Stop", &blue);
    EXPECT_EQ(caption->color->b, 200);
    // The caption colour belongs to the type, not to one button, so it is cleared for the buttons
    // made later. The checks since it was set are all EXPECTs, so a failing one doesn't skip this
    // line.
    TGUIButton::SetTypeCaptionColor(nullptr);

    auto big = MakeButton(0, 0, 200, 50, "x");
    big->SetCaptionOffset(10, 5);
    // The caption gets what the offset leaves of the button: 200 - 10 = 190 wide and 50 - 5 = 45
    // high.
    big->Resize(-1, -1);
    EXPECT_EQ(big->GetCaption()->GetX(), 10);
    EXPECT_EQ(big->GetCaption()->GetY(), 5);
    EXPECT_EQ(big->GetCaption()->GetWidth(), 190);
    EXPECT_EQ(big->GetCaption()->GetHeight(), 45);

    auto fit = MakeButton(0, 0, -1, -1, "A longer caption");
    fit->SetAutoSizeMode(TGUIButton::AUTOSIZE_TEXT, TGUIButton::AUTOSIZE_NONE);
    const auto font = fit->GetFont();
    ASSERT_NE(font, nullptr);
    // Eight units are added to the text width before the fraction is cut off: a text 120.6 wide
    // gives 128.
    EXPECT_EQ(fit->GetWidth(), static_cast<int>(font->GetWidth("A longer caption") + 8.0f));
}

TEST_F(GuiWidgetDisplayTest, ButtonClickAnnouncesItself) {
    // The recorder has to exist before the click, as it keeps what arrives while it is registered.
    TEventRecorder rec({"guibutton.OnClick", "guiobject.OnClick"});
    auto button = MakeButton(40, 40, 200, 50, "Go");
    MoveTo(100, 60);
    Click();
    ASSERT_EQ(rec.Count("guibutton.OnClick", button.get()), 1);
    EXPECT_EQ(rec.Last("guibutton.OnClick")->data->GetInt("button"), 1);
    EXPECT_EQ(rec.Count("guiobject.OnClick", button.get()), 1);
}

TEST_F(GuiWidgetDisplayTest, CaptionAlignment) {
    struct Case {
        const char* align;
        int side; // -1 left, 0 centre, 1 right
    } cases[] = {{"left", -1}, {"CENTER", 0}, {"right", 1}, {"Right", 1}, {"middle", -1}};
    // Mixed spellings show that case doesn't matter, and a word that isn't an alignment ends up on
    // the left.
    for (const auto& c : cases) {
        gui().Reset();
        gui().Init();
        auto button = MakeButton(10, 100, 300, 50, "Hi");
        button->SetCaptionAlign(c.align);
        // Draw the caption alone, white on black.
        const TColor white(255, 255, 255);
        button->SetCaption("Hi", &white);
        // Takes the place of the button's own drawing, so its background adds no lit columns. The
        // cast holds because the hook is set on a TGUIButton.
        button->_customDraw = [](TGUIobject& b) {
            static_cast<TGUIButton&>(b).DrawButtonContent(b.GetScreenPos());
        };
        DrawGui();
        int first = -1, last = -1;
        LitColumns(10, 100, 310, 150, 300, first, last);
        ASSERT_GE(first, 0) << c.align;
        // The button spans 10 to 310, so centred text has its middle near 160, while left and
        // right text must come within 20 pixels of its edge.
        const float middle = 0.5f * static_cast<float>(first + last);
        if (c.side < 0)
            EXPECT_LT(first, 30) << c.align;
        else if (c.side > 0)
            EXPECT_GT(last, 290) << c.align;
        else
            EXPECT_NEAR(middle, 160, 6) << c.align;
    }
}

TEST_F(GuiWidgetDisplayTest, LabelAlignmentAndSize) {
    struct Case {
        float contentX;
        int side;
    } cases[] = {{0.0f, -1}, {0.5f, 0}, {1.0f, 1}};
    for (const auto& c : cases) {
        gui().Reset();
        gui().Init();
        const TVec2D pos(10, 100);
        auto label = std::make_shared<TGUILabel>()->Create(&pos, "Label", TColor::Create(255, 255, 255), "");
        label->Resize(300, 40);
        label->SetContentPosition(c.contentX, 0.5f);
        DrawGui();
        // The side runs from -1 to 1, which numbers the pictures 0 to 2.
        KeepPicture("label_" + std::to_string(c.side + 1));
        int first = -1, last = -1;
        LitColumns(10, 100, 310, 140, 300, first, last);
        ASSERT_GE(first, 0);
        if (c.side < 0)
            EXPECT_LT(first, 20);
        else if (c.side > 0)
            EXPECT_GT(last, 300);
        else
            EXPECT_NEAR(0.5f * static_cast<float>(first + last), 160, 6);
        // Five pixels left of the label: its drawing must not spill over.
        EXPECT_EQ(Pixel(5, 120), (Px{0, 0, 0}));
    }

    // Without a size the label is as large as its text.
    auto font = GetBitmapFontManager().GetDefaultFont();
    const TVec2D pos(0, 0);
    const TVec2D low(20, 180);
    auto fit = std::make_shared<TGUILabel>()->Create(&low, "Fits", TColor::Create(255, 255, 255), "");
    EXPECT_EQ(fit->GetWidth(), static_cast<int>(font->GetWidth("Fits")));
    EXPECT_GE(fit->GetHeight(), font->GetMaxCharHeight(1))
        << "tall enough for the block layout to show the line";
    DrawGui();
    int first = -1, last = -1;
    LitColumns(0, 170, W, 230, 300, first, last);
    EXPECT_NEAR(first, 20, 4) << "an auto-sized label shows its text";
    EXPECT_NEAR(last, 20 + fit->GetWidth(), 4);
    // A label sized by its text is measured again when the value changes, without a call to
    // Resize.
    fit->SetValue("Fits and grows");
    EXPECT_EQ(fit->GetWidth(), static_cast<int>(font->GetWidth("Fits and grows"))) << "and follows it";

    // A given width with the height left to the text: the line shows too.
    auto wide = std::make_shared<TGUILabel>()->Create(&low, "Wide", TColor::Create(255, 255, 255), "");
    // Both labels sit at (20, 180), so the old one has to go or its text would be counted as the
    // new one's.
    fit->Remove();
    wide->Resize(200, -1);
    EXPECT_EQ(wide->GetWidth(), 200);
    EXPECT_GE(wide->GetHeight(), font->GetMaxCharHeight(1));
    DrawGui();
    LitColumns(0, 170, W, 230, 300, first, last);
    EXPECT_NEAR(first, 20, 4);

    // A fixed width narrower than the text wraps it into a block.
    auto narrow = std::make_shared<TGUILabel>()->Create(&pos, "several words that cannot fit", nullptr, "");
    narrow->Resize(60, -1);
    const TVec2D dim = narrow->GetValueDimension();
    // One unit of slack over the 60 allowed. A height above one and a half lines means that at
    // least two lines were made.
    EXPECT_LE(dim.x, 61);
    EXPECT_GT(dim.y, 1.5f * font->GetHeight("several"));
    EXPECT_EQ(narrow->GetWidth(), 60);
}

TEST_F(GuiWidgetDisplayTest, LabelWithASprite) {
    const auto arrow = GetSpriteFromRegistry("gfx_gui_tooltip.arrow.up");
    ASSERT_NE(arrow->GetName(), "defaultsprite");
    const int sw = arrow->GetWidth(1);
    struct Case {
        int mode;
        const char* text;
    } cases[] = {
        {TGUILabel::MODE_TEXT_ONLY, "Label"},
        {TGUILabel::MODE_SPRITE_LEFT_OF_TEXT, "Label"},
        {TGUILabel::MODE_SPRITE_ONLY, "Label"},
        // Without a sprite a sprite mode is plain text.
        {TGUILabel::MODE_SPRITE_ONLY, ""},
    };
    // Filled by the text-only case and used by the sprite-left case, so the text-only case must
    // stay ahead of it in the table.
    int textFirst = -1, textLast = -1;
    for (const auto& c : cases) {
        gui().Reset();
        gui().Init();
        const TVec2D pos(10, 100);
        auto label = std::make_shared<TGUILabel>()->Create(&pos, c.text, TColor::Create(255, 255, 255), "");
        label->Resize(300, 40);
        if (*c.text)
            label->SetSpriteName("gfx_gui_tooltip.arrow.up");
        label->SetValueSpriteMode(c.mode);
        label->SetContentPosition(0, 0.5f);
        DrawGui();
        int first = -1, last = -1;
        LitColumns(10, 100, 310, 140, 150, first, last);
        if (!*c.text) {
            EXPECT_EQ(first, -1) << "an empty text draws nothing";
            // Leaves the round early, as the assertion below demands a lit column.
            continue;
        }
        ASSERT_GE(first, 0) << c.mode;
        if (c.mode == TGUILabel::MODE_TEXT_ONLY) {
            textFirst = first;
            textLast = last;
            EXPECT_LT(first, 20);
        } else if (c.mode == TGUILabel::MODE_SPRITE_LEFT_OF_TEXT) {
            EXPECT_NEAR(last, textLast + sw, 1) << "the text moves one sprite width right";
            // Without the sprite the first lit column would be exactly the moved text's, so it has
            // to lie further left.
            EXPECT_LT(first, textFirst + sw) << "and the sprite is drawn before it";
            EXPECT_EQ(label->GetValueDimension().x,
                      label->GetFont()->GetWidth("Label") + static_cast<float>(arrow->GetWidth()));
        } else {
            // The label spans 10 to 310, so its middle is 160. The content position of 0 set above
            // doesn't pull a lone sprite to the left.
            EXPECT_NEAR(0.5f * static_cast<float>(first + last), 160, 2) << "the sprite alone, centred";
            // A sprite sw wide spans sw - 1 from first to last column; text beside it would go
            // well past this limit.
            EXPECT_LT(last - first, sw + 1);
            EXPECT_EQ(label->GetValueDimension().x, static_cast<float>(arrow->GetWidth()));
        }
    }
}

TEST_F(GuiWidgetDisplayTest, TooltipContentWrapsAt240ByDefault) {
    TGUITooltipBase tip;
    tip.Initialize("Help", std::string(40, 'w').append(" ").append(40, 'w').append(" and more words to wrap"),
                   nullptr);
    EXPECT_LE(tip.GetContentWidth(), 241);
    EXPECT_GT(tip.GetContentHeight(), 2 * tip.GetFont()->GetMaxCharHeight(1) - 1) << "several lines";
    // Changed after the tooltip has already been measured once, so the next width must follow the
    // new limit and not an earlier result.
    tip._maxContentDim = TVec2D::Create(100, 0);
    EXPECT_LE(tip.GetContentWidth(), 100);
    const TRectangle& pad = tip.GetContentPadding();
    const auto bg = tip.GetBGSprite();
    ASSERT_NE(bg->GetName(), "defaultsprite");
    EXPECT_GE(pad.GetLeft(), bg->GetNinePatchContentBorder().left) << "the box's own content border counts";
    EXPECT_GE(pad.GetLeft(), 3);
    // The wider of title and content decides, and the fraction is cut off after the sum: 5.5 + 100
    // + 5.5 gives 111, where cutting each padding first would give 110.
    EXPECT_EQ(tip.GetWidth(),
              static_cast<int>(pad.GetLeft() +
                               static_cast<float>(std::max(tip.GetTitleWidth(), tip.GetContentWidth())) +
                               pad.GetRight()));
}

TEST_F(GuiWidgetDisplayTest, TooltipAtTheTopGoesBelowWithItsArrowUp) {
    // Touches the top of the screen, which leaves no room for a tooltip above it.
    auto anchor = TTestWidget::Make(100, 0, 60, 30);
    auto tip = std::make_shared<TGUITooltipBase>();
    tip->Initialize("Top", "Below the anchor", nullptr);
    anchor->SetTooltip(tip, 1);
    MoveTo(130, 15);
    // The clock moves only with frames: 45 of them at 33 ms are 1485 ms, enough for the tooltip to
    // open and become active.
    for (int i = 0; i < 45; ++i)
        Frame();
    ASSERT_TRUE(tip->IsStep(TTooltipBase::STEP_ACTIVE));
    DrawGui();
    KeepPicture("tooltip_top");
    EXPECT_TRUE(tip->HasOption(TTooltipBase::OPTION_MIRRORED_RENDER_POSITION));
    const int y = tip->GetScreenY();
    EXPECT_GE(y, 30) << "below the anchor, not over it";
    int first = -1, last = -1;
    // A thin strip just above the box, searched over the whole width so that a misplaced arrow is
    // found too. The anchor can't disturb it, as a test widget draws nothing.
    LitColumns(0, y - 4, W, y - 1, 60, first, last);
    ASSERT_GE(first, 0) << "an arrow above the box";
    EXPECT_NEAR(0.5f * static_cast<float>(first + last), 130, 4) << "pointing at the anchor";
}

TEST_F(GuiWidgetDisplayTest, DisabledChildIsDrawnAtAQuarter) {
    auto parent = std::make_shared<TGUISimpleRect>();
    const TVec2D pos(0, 0), dim(100, 100);
    parent->Create(&pos, &dim, "");
    // Not added to the manager, so it is drawn through its parent.
    auto child = TTestWidget::Make(10, 10, 40, 40, "", false);
    parent->AddChild(child);
    // Sets a colour but no alpha, so any dimming seen comes from the drawing around this hook.
    child->_customDrawContent = [](TGUIobject& o) {
        max2d::SetColor(255, 255, 255);
        max2d::DrawRect(o.GetScreenX(), o.GetScreenY(), o.GetScreenWidth(), o.GetScreenHeight());
    };
    DrawGui();
    EXPECT_EQ(Pixel(20, 20), (Px{255, 255, 255}));
    child->disable();
    DrawGui();
    // A quarter of white over black: 255 * 0.25 = 63.75.
    EXPECT_NEAR(Pixel(20, 20).r, 64, 2);
    // An alpha left at a quarter would dim whatever is drawn next.
    EXPECT_FLOAT_EQ(max2d::GetAlpha(), 1.0f) << "the alpha is put back";
}

TEST_F(GuiWidgetDisplayTest, TooltipNearTheEdgeStaysOnScreen) {
    // Ends exactly at the right edge, with its middle at W - 15, so a tooltip centred on it would
    // stick out of the screen.
    auto anchor = TTestWidget::Make(W - 30, 100, 30, 30);
    auto tip = std::make_shared<TGUITooltipBase>();
    tip->Initialize("Title", "Some words of help", nullptr);
    anchor->SetTooltip(tip, 1);
    MoveTo(W - 15, 115);
    for (int i = 0; i < 45; ++i)
        Frame();
    ASSERT_TRUE(tip->IsStep(TTooltipBase::STEP_ACTIVE));
    DrawGui();
    KeepPicture("tooltip_edge");
    const int x = tip->GetScreenX(), y = tip->GetScreenY(), w = tip->GetWidth(), h = tip->GetHeight();
    EXPECT_EQ(x + w, W) << "pushed back from the right edge";
    EXPECT_GE(x, 0);
    // The box ends above the anchor's top at 100, which leaves space for the arrow between them.
    EXPECT_LT(y + h, 100) << "above the anchor";
    EXPECT_GT(w, 20);
    EXPECT_GT(Pixel(x + w / 2, y + h / 2).Sum(), 100) << "the box is drawn";
    EXPECT_EQ(Pixel(x - 3, y + h / 2), (Px{0, 0, 0})) << "and only there";
    // The arrow under the box points at the anchor's visible middle.
    int first = -1, last = -1;
    // The strip starts one row below the box, so the box itself isn't taken for the arrow.
    LitColumns(x, y + h + 1, W, y + h + 4, 60, first, last);
    ASSERT_GE(first, 0) << "an arrow below the box";
    EXPECT_NEAR(0.5f * static_cast<float>(first + last), W - 15, 9);

    // Off the anchor; a single frame is enough to start the fade.
    MoveTo(10, 10);
    Frame();
    EXPECT_TRUE(tip->IsFadingOut());
}

} // namespace
