/*
 * Draws sprites and reads single pixels back, so that picture loading, nine-patch scaling, tiling,
 * packs and scripted copies are judged by what reaches the screen. The fixture writes three small
 * pictures and a manifest, then loads the manifest into the registry before each test. Tests fetch
 * their sprites from that registry by name, so changing one picture or manifest entry shifts the
 * expected numbers in several of them. The frame layout and sprite group tests draw nothing and
 * compare computed values instead.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "DisplayFixture.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryImageLoader.h"
#include "resources/TRegistryLoader.h"
#include "resources/TRegistryUnloadedResourceCollection.h"
#include "resources/TSprite.h"

namespace {

// Colours are packed with alpha in the top byte, then red, green and blue; 0xFFFF0000 below is
// therefore opaque red.
constexpr uint32_t OPAQUE_BLACK = 0xFF000000u;

// A 12 x 12 nine-patch picture: a one-pixel marker frame around a 10 x 10
// picture with 3-pixel borders (corners red, edges green) and a 4 x 4 blue
// middle. The markers on all four sides cover the middle.
std::shared_ptr<TPixmap> NinePatchPicture() {
    auto p = TPixmap::Create(12, 12, TPixmap::PF_RGBA8888);
    // Clearing to 0 keeps the frame transparent outside the four marker runs, so the runs alone
    // stand out as markers.
    p->ClearPixels(0);
    // Positions count the frame pixel. Markers at 4 to 7 leave picture pixels 1 to 3 before them
    // and 8 to 10 after them, which gives the borders of 3 and the middle of 4.
    for (int i = 4; i <= 7; ++i) {
        p->WritePixel(i, 0, OPAQUE_BLACK);
        p->WritePixel(i, 11, OPAQUE_BLACK);
        p->WritePixel(0, i, OPAQUE_BLACK);
        p->WritePixel(11, i, OPAQUE_BLACK);
    }
    for (int y = 1; y <= 10; ++y) {
        for (int x = 1; x <= 10; ++x) {
            // Pixel (2, 2) is an edge both ways and turns red, (2, 5) only in x and turns green,
            // (5, 5) in neither and stays blue.
            const bool edgeX = x <= 3 || x >= 8, edgeY = y <= 3 || y >= 8;
            uint32_t c = 0xFF0000FFu;
            if (edgeX && edgeY)
                c = 0xFFFF0000u;
            else if (edgeX || edgeY)
                c = 0xFF00FF00u;
            p->WritePixel(x, y, c);
        }
    }
    return p;
}

// 8 x 4: left half white, right half blue.
std::shared_ptr<TPixmap> TwoTonePicture() {
    auto p = TPixmap::Create(8, 4, TPixmap::PF_RGBA8888);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            p->WritePixel(x, y, x < 4 ? 0xFFFFFFFFu : 0xFF0000FFu);
    return p;
}

// The pictures lie in the working directory under relative names, and a later test reads
// ninepatch.png again, so the directory must be writable and must not change during a test.
class SpriteDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        GetRegistry().Init();
        WritePicture("ninepatch.png", NinePatchPicture());
        WritePicture("twotone.png", TwoTonePicture());
        auto grey = TPixmap::Create(4, 4, TPixmap::PF_RGBA8888);
        // 0xC8 is 200 in each colour channel, the number the tint test expects to find again.
        grey->ClearPixels(0xFFC8C8C8u);
        WritePicture("grey.png", grey);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it. The pictures it names have to be on disk by then
        // too.
        std::ofstream("sprites.xml") << R"(<resources>
            <sprite name="panel" url="ninepatch.png" ninepatch="1"/>
            <sprite name="tones" url="twotone.png"/>
            <Sprite type="pixmap" name="tonepixels" url="twotone.png"/>
            <sprite name="grey" url="grey.png">
                <scripts><tint do="colorizecopy" dest="Grey.Red" r="255" g="0" b="0"/></scripts>
            </sprite>
            <spritepack name="pack" url="twotone.png">
                <children>
                    <s name="left" x="0" y="0" w="4" h="4"/>
                    <s name="right" x="4" y="0" w="4" h="4"/>
                    <s name="outside" x="6" y="2" w="10" h="10"/>
                </children>
                <scripts><c do="ADDCOPYSPRITE" src="left" dest="leftcopy" x="4" r="0" g="255" b="0"/></scripts>
            </spritepack>
        </resources>)";
        TRegistryLoader loader;
        // A fatal failure in SetUp also keeps the test body from running, so no test works on a
        // registry that was not filled.
        ASSERT_EQ(loader.LoadFromXML("sprites.xml", 1), 1);
    }
};

} // namespace

TEST_F(SpriteDisplayTest, NinePatchMarkersGiveBordersAndSizes) {
    // The manifest spells the name "panel"; finding it in capitals shows that lookup ignores case.
    auto panel = GetSpriteFromRegistry("PANEL");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->IsNinePatchEnabled(), 1);
    const TSpriteBorder& b = panel->GetNinePatchBorderDimension();
    EXPECT_EQ(b.left, 3);
    EXPECT_EQ(b.right, 3);
    EXPECT_EQ(b.top, 3);
    EXPECT_EQ(b.bottom, 3);
    EXPECT_EQ(panel->GetNinePatchContentBorder().left, 3);
    // What the borders leave of the picture: 10 - 3 - 3 = 4.
    EXPECT_FLOAT_EQ(panel->ninePatch_centerDimensionX, 4);
    // The marker frame does not count towards the size: 12 - 2 = 10.
    EXPECT_EQ(panel->GetWidth(1), 10);
    EXPECT_EQ(panel->GetHeight(1), 10);
    // The two borders alone, 3 + 3. DrawArea keeps a larger minimum of 8, as the scaling test
    // below shows.
    EXPECT_EQ(panel->GetMinWidth(1), 6);
}

TEST_F(SpriteDisplayTest, NinePatchKeepsBordersUnscaledAtEverySize) {
    auto panel = GetSpriteFromRegistry("panel");
    ASSERT_NE(panel, nullptr);
    // The sizes cover plain enlargement, an area below the minimum (7 x 7) and one stretched far
    // more in height than in width (13 x 90).
    struct Case {
        int x, y, w, h;
    } sizes[] = {{10, 10, 40, 20}, {60, 10, 100, 60}, {10, 100, 7, 7}, {200, 100, 13, 90}};
    for (const auto& c : sizes) {
        // The checks for black around the area need a screen without the previous size on it.
        max2d::Cls();
        panel->DrawArea(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                        static_cast<float>(c.h));
        // Narrower than the borders: drawn at the minimum of borders plus 2.
        const int w = std::max(c.w, 8), h = std::max(c.h, 8);
        // Both are the last drawn pixels, not the first ones outside: 10 + 40 - 1 = 49.
        const int r = c.x + w - 1, bottom = c.y + h - 1;
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The samples reach up to 2 pixels in from the area's corners, so a corner that shrank
        // would show another colour here.
        for (auto [px, py] :
             {std::pair{c.x, c.y}, {c.x + 2, c.y + 2}, {r, bottom}, {r - 2, c.y}, {c.x, bottom - 2}})
            EXPECT_EQ(Pixel(px, py), RED) << px << "," << py;
        // The first pixel after a 3-pixel border. It would be red if the corner grew with the
        // area; at x 10 the corner covers 10 to 12 and green starts at 13.
        EXPECT_EQ(Pixel(c.x + 3, c.y), GREEN);
        EXPECT_EQ(Pixel(r - 3, c.y + 1), GREEN);
        EXPECT_EQ(Pixel(c.x + 1, c.y + h / 2), GREEN);
        EXPECT_EQ(Pixel(c.x + w / 2, c.y + h / 2), BLUE);
        // Nothing outside the drawn area, and the marker frame is never drawn.
        EXPECT_EQ(Pixel(c.x - 1, c.y), BLACK);
        EXPECT_EQ(Pixel(r + 1, c.y + h / 2), BLACK);
        EXPECT_EQ(Pixel(c.x + w / 2, bottom + 1), BLACK);
    }
}

TEST_F(SpriteDisplayTest, ClippedAndTiledDrawing) {
    auto tones = GetSpriteFromRegistry("tones");
    ASSERT_NE(tones, nullptr);
    // The 3 x 4 part starting at source x 3: one white column, two blue.
    tones->DrawClipped(TSpriteRect{20, 20, 3, 4}, 3, 0, -1);
    // Screen column 20 shows source column 3, the last white one; 21 and 22 show the blue columns
    // 4 and 5.
    EXPECT_EQ(Pixel(20, 20), WHITE);
    EXPECT_EQ(Pixel(21, 21), BLUE);
    EXPECT_EQ(Pixel(22, 23), BLUE);
    // The first column and the first row past the 3 x 4 part must stay untouched.
    EXPECT_EQ(Pixel(23, 20), BLACK);
    EXPECT_EQ(Pixel(20, 24), BLACK);

    // 20 x 6 tiled from an 8 x 4 picture: columns repeat every 8, rows every 4.
    tones->TileDraw(100, 100, 20, 6, 1.0f);
    // A point's offset modulo the picture size tells its colour: 112 is offset 12, 12 % 8 = 4, so
    // blue. The width of 20 ends with half a tile, so 116 to 119 are white and 120 is already
    // outside.
    struct Case {
        int x, y;
        Rgba c;
    } cases[] = {{100, 100, WHITE}, {104, 100, BLUE},  {108, 101, WHITE}, {113, 103, BLUE}, {116, 104, WHITE},
                 {119, 105, WHITE}, {120, 100, BLACK}, {100, 106, BLACK}, {112, 105, BLUE}};
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.c) << c.x << "," << c.y;

    max2d::Cls();
    // Only a width is given. The 12 columns run from 10 to 21, where offset 11 is source column 3
    // and white; row 203 is the last of the picture's four.
    tones->TileDrawHorizontal(10, 200, 12, 1.0f, -1);
    EXPECT_EQ(Pixel(10, 200), WHITE);
    EXPECT_EQ(Pixel(18, 201), WHITE);
    EXPECT_EQ(Pixel(21, 203), WHITE);
    EXPECT_EQ(Pixel(22, 200), BLACK);
}

TEST_F(SpriteDisplayTest, ScriptMakesATintedCopy) {
    auto red = GetSpriteFromRegistry("grey.red");
    ASSERT_NE(red, nullptr);
    red->Draw(50, 50);
    // Tinting with 255, 0, 0 keeps the red of 200 in full and removes green and blue.
    EXPECT_EQ(Pixel(51, 51), (Rgba{200, 0, 0, 255}));
    // The source stays grey.
    GetSpriteFromRegistry("grey")->Draw(60, 50);
    EXPECT_EQ(Pixel(61, 51), (Rgba{200, 200, 200, 255}));
}

TEST_F(SpriteDisplayTest, PackChildrenAndCopies) {
    auto pack = GetSpritePackFromRegistry("pack");
    ASSERT_NE(pack, nullptr);
    // The lookup ignores case, but the sprite keeps the spelling of the manifest.
    EXPECT_EQ(pack->GetSprite("RIGHT")->name, "right");
    // An unknown child name gives the pack's first child, not null.
    EXPECT_EQ(pack->GetSprite("nope")->name, "left");
    // The copy of "left" was written into the pack picture at x 4, over "right".
    auto right = GetSpriteFromRegistry("right");
    right->Draw(10, 10);
    // "right" was blue in the file. It is green because the white "left" was tinted with 0, 255, 0
    // and written over it.
    EXPECT_EQ(Pixel(10, 10), GREEN);
    EXPECT_EQ(Pixel(14, 10), BLACK);
    // A sprite area sticking out of its picture draws only the inside.
    auto outside = GetSpriteFromRegistry("outside");
    ASSERT_NE(outside, nullptr);
    outside->Draw(40, 40);
    // The area starts at (6, 2) in an 8 x 4 picture, so only 2 x 2 of its 10 x 10 pixels exist.
    // They belong to the part the copy overwrote, hence green, and everything from 42 on stays
    // black.
    EXPECT_EQ(Pixel(41, 41), GREEN);
    EXPECT_EQ(Pixel(42, 40), BLACK);
    EXPECT_EQ(Pixel(40, 42), BLACK);
    auto copy = GetSpriteFromRegistry("leftcopy");
    ASSERT_NE(copy, nullptr);
    copy->Draw(60, 10);
    EXPECT_EQ(Pixel(60, 10), GREEN);
    // The copy can be found in the registry but is not counted as a member of the pack, although
    // its pixels lie in the pack's picture.
    EXPECT_EQ(pack->HasSprite(copy), 0);
    EXPECT_NE(GetPixmapFromRegistry("tonepixels"), nullptr);
}

TEST_F(SpriteDisplayTest, RegistryDefaultsArePlaceholderNinePatch) {
    auto sprite = GetSpriteFromRegistry("no such sprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "defaultsprite");
    EXPECT_EQ(sprite->IsNinePatchEnabled(), 1);
    EXPECT_EQ(sprite->GetNinePatchBorderDimension().left, 11);
    EXPECT_EQ(sprite->GetNinePatchBorderDimension().right, 12);
    // Each typed getter answers an unknown name with a default object instead of null.
    EXPECT_NE(GetImageFromRegistry("missing"), nullptr);
    EXPECT_NE(GetPixmapFromRegistry("missing"), nullptr);
    EXPECT_NE(GetSpritePackFromRegistry("missing"), nullptr);
    // With borders of 11 and 12 left unscaled, the middle spans columns 11 to 51 of the 64, so
    // (32, 32) lies well inside it.
    sprite->DrawArea(0, 0, 64, 64);
    EXPECT_EQ(Pixel(1, 1), RED);
    EXPECT_EQ(Pixel(32, 32), WHITE);
}

TEST_F(SpriteDisplayTest, FrameLayout) {
    auto tones = GetSpriteFromRegistry("tones");
    // Without a given frame width, the area's width is divided by the frame count and rounded up:
    // 100 / 3 gives 34. A count of 0 leaves the full width, and a given width of 33 is taken as it
    // is.
    struct Case {
        float areaW;
        int frames;
        float fw, fh;
        int expectedW;
    } cases[] = {{100, 3, 0, 0, 34}, {100, 0, 0, 0, 100}, {100, 3, 33, 10, 33}};
    for (const auto& c : cases) {
        TSprite s;
        s.Init(tones->parent, "f", TSpriteRect{0, 0, c.areaW, 10}, nullptr, c.frames, c.fw, c.fh, 0);
        EXPECT_EQ(s.frameW, c.expectedW);
    }
    TSprite s;
    s.Init(tones->parent, "f", TSpriteRect{0, 0, 64, 64}, nullptr, 8, 32, 16, 0);
    // A 64-wide area holds two 32-wide frames per row, so frame 5 is in column 1 of row 2: x = 32,
    // y = 2 * 16 = 32.
    EXPECT_EQ(s.GetFramePos(5).x, 32);
    EXPECT_EQ(s.GetFramePos(5).y, 32);
    // A frame wider than the area still gives a position.
    TSprite narrow;
    narrow.Init(tones->parent, "n", TSpriteRect{0, 0, 4, 4}, nullptr, 2, 0, 0, 0);
    // Overwrites the width that Init set, because dividing the area's width by 0 gives no usable
    // column count.
    narrow.frameW = 0;
    EXPECT_EQ(narrow.GetFramePos(3).x, 0);
}

TEST_F(SpriteDisplayTest, SpriteGroupsStopAtTheFirstGap) {
    auto tones = GetSpriteFromRegistry("tones");
    auto grey = GetSpriteFromRegistry("grey");
    // Members are numbered from 1 and looked up without regard to case. Number 3 is absent, so
    // "walk4" is never reached and the group has two sprites.
    GetRegistry().Set("walk1", tones);
    GetRegistry().Set("WALK2", grey);
    GetRegistry().Set("walk4", tones);
    auto group = GetSpriteGroupFromRegistry("walk");
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0], tones);
    EXPECT_EQ(group[1], grey);
    // No "run1" is registered, so the default decides: no value gives an empty group, a sprite
    // gives a group of one, and a string is looked up as a sprite name.
    struct Case {
        TRegistryValue def;
        size_t size;
    } cases[] = {{{}, 0},
                 {TRegistryValue::Of(grey), 1},
                 {TRegistryValue::OfString("TONES"), 1},
                 {TRegistryValue::OfString(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSpriteGroupFromRegistry("run", c.def).size(), c.size);
    // The name leads to the registered sprite itself, not to a copy.
    EXPECT_EQ(GetSpriteGroupFromRegistry("run", TRegistryValue::OfString("tones"))[0], tones);
}

TEST_F(SpriteDisplayTest, NinePatchClipRectLimitsTheDrawing) {
    auto panel = GetSpriteFromRegistry("panel");
    float vx, vy, vw, vh;
    // Kept for comparison, since a clipped drawing must leave the viewport at its former size.
    max2d::GetViewport(vx, vy, vw, vh);
    const TSpriteRect clip{10, 10, 20, 40};
    panel->DrawArea(10, 10, 60, 40, -1, 0, &clip);
    EXPECT_EQ(Pixel(10, 10), RED);
    // The clip covers columns 10 to 29 and the target 10 to 69. Column 29 is the last one drawn;
    // 31 and 69 lie in the target but outside the clip.
    EXPECT_EQ(Pixel(29, 20), BLUE);
    EXPECT_EQ(Pixel(31, 20), BLACK);
    EXPECT_EQ(Pixel(69, 10), BLACK);
    float ax, ay, aw, ah;
    max2d::GetViewport(ax, ay, aw, ah);
    EXPECT_EQ(aw, vw);
    EXPECT_EQ(ah, vh);
    // A clip rectangle beside the target draws nothing at all.
    max2d::Cls();
    // Starts at 200, while the target ends at column 69 and row 49, so the two share no pixel.
    const TSpriteRect away{200, 200, 10, 10};
    panel->DrawArea(10, 10, 60, 40, -1, 0, &away);
    EXPECT_EQ(Pixel(10, 10), BLACK);
}

TEST_F(SpriteDisplayTest, NinePatchDrawnWholeIsAlignedByItsPicture) {
    auto panel = GetSpriteFromRegistry("panel");
    // The 10 x 10 picture inside the marker frame, placed by its own size.
    struct Case {
        // The alignment moves the 10 x 10 picture by its own size: 50 - 10 = 40 for right and
        // bottom, 50 - 5 = 45 for the centre. Counting the marker frame would give 38 and 44.
        TVec2D align;
        int left, top;
    } cases[] = {{ALIGN_LEFT_TOP, 50, 50}, {ALIGN_RIGHT_BOTTOM, 40, 40}, {ALIGN_CENTER_CENTER, 45, 45}};
    for (const auto& c : cases) {
        max2d::Cls();
        panel->Draw(50, 50, -1, &c.align);
        SCOPED_TRACE(c.align.x);
        EXPECT_EQ(Pixel(c.left, c.top), RED);
        EXPECT_EQ(Pixel(c.left + 9, c.top + 9), RED);
        EXPECT_EQ(Pixel(c.left + 5, c.top + 5), BLUE);
        EXPECT_EQ(Pixel(c.left - 1, c.top), BLACK);
        EXPECT_EQ(Pixel(c.left + 10, c.top + 9), BLACK);
        EXPECT_EQ(Pixel(c.left, c.top + 10), BLACK);
    }
}

TEST_F(SpriteDisplayTest, DamagedPicturesBecomePlaceholdersOfTheirSize) {
    // Each broken picture still gives its sprite, with a stand-in as large as
    // the sprite would be: the manifest's area, the children's extent, the
    // size the file's header declares, or 32 x 32 when nothing tells.
    {
        std::ifstream in("ninepatch.png", std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first half keeps the PNG header, which declares 12 x 12, but loses the rest of the
        // data.
        std::ofstream("cut.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
    }
    ::unlink("fifo.png");
    // Opening a FIFO for reading normally waits for a writer, so a loader that just opened it
    // would hang. The name is removed first because mkfifo fails if it exists from an earlier run.
    ASSERT_EQ(::mkfifo("fifo.png", 0644), 0);
    std::ofstream("damaged.xml") << R"(<resources>
        <sprite name="missing" url="nosuch.png" w="40" h="20"/>
        <sprite name="cut" url="cut.png"/>
        <sprite name="fifo" url="fifo.png" ninepatch="1"/>
        <spritepack name="brokenpack" url="nosuch.png">
            <children><s name="p1" x="0" y="0" w="16" h="8"/><s name="p2" x="16" y="8" w="8" h="10"/></children>
        </spritepack>
        <sprite name="scripted" url="grey.png"><scripts><s do="NoSuchCommand"/></scripts></sprite>
    </resources>)";
    TRegistryLoader loader;
    // Broken entries do not make the load as a whole fail.
    ASSERT_EQ(loader.LoadFromXML("damaged.xml", 1), 1);
    struct Case {
        const char* name;
        int pictureW, pictureH;
        float areaW, areaH;
    } cases[] = {
        {"missing", 40, 20, 40, 20}, {"cut", 12, 12, 12, 12}, {"fifo", 32, 32, 32, 32},
        {"p1", 24, 18, 16, 8},       {"p2", 24, 18, 8, 10},   {"scripted", 4, 4, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GetSpriteFromRegistry would answer a name that was never registered with the default
        // sprite and hide the loss.
        auto sprite = GetRegistry().Get(c.name, {}, "").As<TSprite>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->PackImage(), nullptr);
        EXPECT_EQ(sprite->PackImage()->width, c.pictureW);
        EXPECT_EQ(sprite->PackImage()->height, c.pictureH);
        EXPECT_FLOAT_EQ(sprite->area.w, c.areaW);
        EXPECT_FLOAT_EQ(sprite->area.h, c.areaH);
    }
    // The stand-in is the placeholder pattern stretched: red corners, white
    // middle.
    max2d::Cls();
    GetSpriteFromRegistry("missing")->Draw(0, 0);
    // The points lie near the top left corner, at the centre and near the bottom right corner of
    // the 40 x 20 area.
    EXPECT_EQ(Pixel(5, 5), RED);
    EXPECT_EQ(Pixel(20, 10), WHITE);
    EXPECT_EQ(Pixel(34, 15), RED);
}
