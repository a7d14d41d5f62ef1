/*
 * Draws sprite entities into the test display and reads single pixels back to check which frame
 * was drawn, and where. The shared sprite has a white left frame and a blue right one, so the
 * colour at an entity's left edge tells the frame. A pixmap is loaded as an image, wrapped in a
 * sprite and handed to an entity by Init or through a config; Render then draws it and Pixel
 * samples the result. Drawing stays on the screen until Cls, so a test that draws again at the
 * same place clears first.
 */
#include "DisplayFixture.h"
#include "resources/TSpriteEntity.h"

namespace {

// Two 4 x 4 frames side by side: white, then blue.
std::shared_ptr<TSprite> TwoFrameSprite() {
    auto p = TPixmap::Create(8, 4, TPixmap::PF_RGBA8888);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            p->WritePixel(x, y, x < 4 ? 0xFFFFFFFFu : 0xFF0000FFu);
    return TSprite::InitFromImage(max2d::LoadImage(p, 0), "frames", 2);
}

class SpriteEntityTest : public DisplayTest {};

} // namespace

TEST_F(SpriteEntityTest, DrawsTheCurrentAnimationFrame) {
    auto e = std::make_shared<TSpriteEntity>();
    e->Init(TwoFrameSprite());
    EXPECT_EQ(e->area.GetW(), 8);
    EXPECT_EQ(e->area.GetH(), 4);
    e->SetPosition(10, 10);
    e->Render(0, 0);
    // Without animations the whole sprite is drawn.
    EXPECT_EQ(Pixel(10, 10), WHITE);
    // Column 14 is 10 + 4, the first column of the blue half.
    EXPECT_EQ(Pixel(14, 10), BLUE);

    max2d::Cls();
    // The pairs are {image frame, milliseconds}: blue for 100 ms, then white for 100 ms, and -1
    // repeats without end.
    e->GetFrameAnimations()->Set(TSpriteFrameAnimation::Create("blink", {{1, 100}, {0, 100}}, -1, 0, 0));
    e->Render(0, 0);
    EXPECT_EQ(Pixel(10, 10), BLUE);
    // With an animation a single 4 pixel frame is drawn, so column 14, blue before, stays as Cls
    // left it.
    EXPECT_EQ(Pixel(14, 10), BLACK);
    // 0.1 s uses up the first entry's 100 ms, so the second entry, image frame 0, becomes current.
    e->GetFrameAnimations()->Update(0.1f);
    max2d::Cls();
    e->Render(0, 0);
    EXPECT_EQ(Pixel(10, 10), WHITE);
}

TEST_F(SpriteEntityTest, HiddenFrameStillRendersChildren) {
    auto parent = std::make_shared<TSpriteEntity>();
    parent->Init(TwoFrameSprite());
    parent->SetPosition(20, 20);
    // Image frame -1 draws nothing for the parent itself, but its children must still be rendered.
    parent->GetFrameAnimations()->Set(TSpriteFrameAnimation::Create("none", {{-1, 100}}, -1, 0, 0));
    auto child = std::make_shared<TSpriteEntity>();
    child->Init(TwoFrameSprite());
    parent->AddChild(child, TVec2D::Create(30, 0));
    parent->Render(0, 0);
    EXPECT_EQ(Pixel(20, 20), BLACK);
    // The child sits at 20 + 30 = 50 and has no animations, so its whole sprite shows, white at
    // the left.
    EXPECT_EQ(Pixel(50, 20), WHITE);
}

TEST_F(SpriteEntityTest, RenderAnimationAtRestoresTheCurrentName) {
    auto e = std::make_shared<TSpriteEntity>();
    e->Init(TwoFrameSprite());
    auto anims = e->GetFrameAnimations();
    anims->Set(TSpriteFrameAnimation::Create("default", {{0, 100}}, -1, 0, 0));
    anims->Set(TSpriteFrameAnimation::Create("blue", {{1, 100}}, -1, 0, 0));
    // The name is looked up without regard to case, and the drawing must leave the current
    // animation as it was.
    e->RenderAnimationAt(60, 60, "BLUE");
    EXPECT_EQ(Pixel(60, 60), BLUE);
    EXPECT_EQ(anims->getCurrentAnimationName(), "default");
    e->RenderAnimationAt(80, 60, "");
    EXPECT_EQ(Pixel(80, 60), WHITE);
}

TEST_F(SpriteEntityTest, InitFromConfigBuildsChildrenAtOffsets) {
    auto animation = TResourceConfig::Create();
    // Lists are separated by a double colon. The walk starts on image frame 1, which is why the
    // boss shows blue at its corner.
    animation->AddString("name", "walk").AddString("frames", "1::0").AddString("framesTime", "0.1");
    auto animations = TResourceConfig::Create();
    animations->AddObject("animations",
                          std::make_shared<TResourceConfig::List>(TResourceConfig::List{animation}));
    auto childConfig = TResourceConfig::Create();
    // The left offset puts the child at 100 + 12 = 112. No top offset is given, so it stays on the
    // parent's row.
    childConfig->AddString("name", "kid").AddString("offsetLeft", "12").AddObject("sprite", TwoFrameSprite());
    auto config = TResourceConfig::Create();
    config->AddString("name", "boss").AddString("x", "100").AddString("y", "100");
    config->AddObject("sprite", TwoFrameSprite()).AddObject("frameAnimations", animations);
    config->AddObject("childrenData",
                      std::make_shared<TResourceConfig::List>(TResourceConfig::List{childConfig}));
    auto e = TSpriteEntity::InitFromConfig(config.get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "boss");
    EXPECT_EQ(e->GetChildCount(), 1);
    // The area keeps the whole sprite's width of 8, although a frame is 4 wide.
    EXPECT_EQ(e->area.GetW(), 8);
    e->Render(0, 0);
    EXPECT_EQ(Pixel(100, 100), BLUE);
    EXPECT_EQ(Pixel(112, 100), WHITE);
    EXPECT_EQ(TSpriteEntity::InitFromConfig(nullptr), nullptr);
    EXPECT_EQ(TSpriteEntity().name, "TSpriteEntity");
}

TEST_F(SpriteEntityTest, RotatedAreasAreTurnedBack) {
    // The area holds an 8 x 4 picture (left half white, right half blue)
    // turned by 90 degrees either way: 4 wide, 8 high.
    struct Case {
        int rotated;
        bool whiteOnTop;
        TVec2D align;
        // For an 8 x 4 picture drawn at (100, 100), centring gives 100 - 4 = 96 and 100 - 2 = 98,
        // right bottom gives 100 - 8 = 92 and 100 - 4 = 96.
        int left, top; // where the turned-back picture's corner lands
    } turns[] = {{90, true, ALIGN_LEFT_TOP, 100, 100},
                 {-90, false, ALIGN_LEFT_TOP, 100, 100},
                 {90, true, ALIGN_CENTER_CENTER, 96, 98},
                 {-90, false, ALIGN_CENTER_CENTER, 96, 98},
                 {-90, false, ALIGN_RIGHT_BOTTOM, 92, 96}};
    for (const auto& t : turns) {
        SCOPED_TRACE(std::to_string(t.rotated) + " " + std::to_string(t.align.x));
        max2d::Cls();
        auto p = TPixmap::Create(4, 8, TPixmap::PF_RGBA8888);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                p->WritePixel(x, y, (y < 4) == t.whiteOnTop ? 0xFFFFFFFFu : 0xFF0000FFu);
        auto sprite = TSprite::InitFromImage(max2d::LoadImage(p, 0), "turned", 0);
        sprite->rotated = t.rotated;
        // The size is reported as turned back, so the 4 x 8 image counts as 8 wide and 4 high.
        EXPECT_EQ(sprite->GetWidth(1), 8);
        EXPECT_EQ(sprite->GetHeight(1), 4);
        sprite->Draw(100, 100, -1, &t.align);
        // Offsets from the picture's corner: columns 3 and 4 lie on both sides of the colour seam,
        // and the black points lie one pixel outside each of the four edges.
        struct Px {
            int x, y;
            Rgba c;
        } cases[] = {{0, 0, WHITE}, {3, 3, WHITE}, {4, 0, BLUE},   {7, 3, BLUE},
                     {8, 1, BLACK}, {1, 4, BLACK}, {-1, 1, BLACK}, {1, -1, BLACK}};
        for (const auto& c : cases)
            EXPECT_EQ(Pixel(t.left + c.x, t.top + c.y), c.c) << c.x << "," << c.y;
        // Draw has to put the rotation back, or whatever is drawn next would be turned too.
        EXPECT_EQ(max2d::GetRotation(), 0.0f);
    }
}
