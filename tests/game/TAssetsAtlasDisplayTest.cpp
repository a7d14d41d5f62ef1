// The catalogue's pictures in the picture they share with the score font's
// glyphs: where they are, that their pixels, sizes and nine-patch data are
// those of their files, that they are drawn as from a texture of their own,
// and what stays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AssetsFixture.h"
#include "game/TAssets.h"
#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TImage.h"
#include "platform/draw2d/TPixmap.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TGlyphAtlas.h"
#include "resources/TSprite.h"

namespace {

// What filtering needs around a picture: rotated and scaled drawing reads
// one texel past the area, half-size drawing two.
constexpr int PAD = 2;

// Reaches the shared picture through a glyph atlas of the font manager. The pointer is only
// borrowed and serves as the identity the sprites' PackImage is compared with.
class AssetsAtlasTest : public AssetsTest {
protected:
    static TImage* Shared() { return GetBitmapFontManager().GlyphAtlas(6)->Pack()->image.get(); }
};

// Ties a sprite of the catalogue to the file it came from, so that a test can load the same
// picture again on its own and compare the two.
struct Picture {
    const char* label;
    TAssets::SpritePtr sprite;
    const char* file;
    // Handed to LoadImage unchanged when the file is loaded for comparison, so both copies are
    // made with the same filtering.
    int flags;
    // Decides whether FromFile enables the nine-patch and whether the drawing test stretches the
    // picture with DrawArea.
    bool ninePatch;
};

// A sample rather than the whole catalogue: for instance the first and the eighth sweet stand for
// the sweets. Sprites come from the catalogue's fields or, for the GUI, by name from the registry.
// The entries share the catalogue's own sprites, so a test must not change them.
std::vector<Picture> MovedPictures() {
    auto a = GetAssets();
    const int hud = TImage::FILTEREDIMAGE, file = -1;
    return {
        {"hud", a->hudTopRight, "res/gfx/hud/hud_top_right.png", hud, false},
        {"bag.left", a->bagLeft, "res/gfx/hud/bag_left.png", hud, false},
        {"bag.center", a->bagCenter, "res/gfx/hud/bag_center.png", hud, false},
        {"bag.right", a->bagRight, "res/gfx/hud/bag_right.png", hud, false},
        {"slot", a->bagSlotBG, "res/gfx/hud/bag_slot_bg.png", hud, false},
        {"slot overlay", a->bagSlotBGOverlay, "res/gfx/hud/bag_slot_bg_overlay.png", hud, false},
        {"counter", a->bagSlotCounter, "res/gfx/hud/bag_slot_counter.png", hud, false},
        {"gauge", a->bagSlotProgress, "res/gfx/hud/bag_slot_progress.png", hud, false},
        {"gauge overlay", a->bagSlotProgressOverlay, "res/gfx/hud/bag_slot_progress_overlay.png", hud, false},
        {"paper", a->paper, "res/gfx/paper.png", file, false},
        {"paper overlay", a->paperItemOverlay, "res/gfx/paper_item_overlay.png", file, false},
        {"sunburst", a->sunburst, "res/gfx/sunburst.png", file, false},
        {"sweet_1", a->sweetSprites.at(0), "res/gfx/sweet_lollipop2_blue.png", file, false},
        {"sweet_8", a->sweetSprites.at(7), "res/gfx/sweet_chocolatebar1_yellow.png", file, false},
        {"witch", a->sweetReceiverSprites[0], "res/gfx/receiver_witch.png", file, false},
        {"werewolf", a->sweetReceiverSprites[2], "res/gfx/receiver_werewolf.png", file, false},
        {"button", GetSpriteFromRegistry("gfx_gui_button.default"), "res/gfx/gui/button_default.png", hud,
         true},
        {"tooltip", GetSpriteFromRegistry("gfx_gui_tooltip.bg"), "res/gfx/gui/tooltip_bg.png", hud, true},
        {"arrow", GetSpriteFromRegistry("gfx_gui_tooltip.arrow.left"), "res/gfx/gui/tooltip_arrow_left.png",
         hud, false},
    };
}

// The picture from its file, in a texture of its own.
TSprite::Ptr FromFile(const Picture& p) {
    // This copy never goes through the catalogue's packing, which makes it the reference for
    // pixels, sizes and drawing. The nine-patch is enabled on the separate picture, so its borders
    // do not depend on the shared one.
    auto sprite = TSprite::InitFromImage(max2d::LoadImage(p.file, p.flags), std::string(p.label) + ".file");
    if (p.ninePatch)
        sprite->EnableNinePatch();
    return sprite;
}

bool SameBorder(const TSpriteBorder& a, const TSpriteBorder& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Largest channel difference of two grabs, and how many pixels differ by
// more than `tolerance`.
struct Difference {
    int largest = 0;
    int beyond = 0;
};
// A pixel counts once, by its worst channel. The shifts 0, 8 and 16 cover blue, green and red;
// alpha is left out. For 0xFF102030 against 0xFF112033 the differences are 3, 0 and 1, so the
// largest is 3 and the pixel is beyond a tolerance of 1. The loops follow the size of `a`, so `b`
// must be at least as large.
Difference Compare(const TPixmap& a, const TPixmap& b, int tolerance) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
            int most = 0;
            for (int shift = 0; shift < 24; shift += 8)
                most = std::max(most, std::abs(static_cast<int>((p >> shift) & 255) -
                                               static_cast<int>((q >> shift) & 255)));
            d.largest = std::max(d.largest, most);
            d.beyond += most > tolerance;
        }
    return d;
}

TEST_F(AssetsAtlasTest, PlayPicturesShareOnePictureWithTheScoreGlyphs) {
    TImage* shared = Shared();
    ASSERT_NE(shared, nullptr);
    // Holds the padded areas of the pictures seen so far. Each new one is compared with all of
    // them, so every pair is checked once.
    std::vector<TSpriteRect> padded;
    for (const Picture& p : MovedPictures()) {
        SCOPED_TRACE(p.label);
        ASSERT_NE(p.sprite, nullptr);
        EXPECT_EQ(p.sprite->PackImage(), shared);
        const TSpriteRect& a = p.sprite->area;
        // even corners: half-size drawing averages 2 x 2 texels from even ones
        EXPECT_EQ(static_cast<int>(a.x) % 2, 0);
        EXPECT_EQ(static_cast<int>(a.y) % 2, 0);
        // The padding has to lie inside the shared picture as well, on all four sides.
        EXPECT_GE(a.x, PAD);
        EXPECT_GE(a.y, PAD);
        EXPECT_LE(a.x + a.w + PAD, static_cast<float>(shared->width));
        EXPECT_LE(a.y + a.h + PAD, static_cast<float>(shared->height));
        // The area with its padding on each side: 32 x 32 at (10, 10) becomes 36 x 36 at (8, 8).
        // As no two of these may overlap, neighbouring pictures are at least 4 texels apart.
        const TSpriteRect grown{a.x - PAD, a.y - PAD, a.w + 2 * PAD, a.h + 2 * PAD};
        for (const TSpriteRect& o : padded) {
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching edges are allowed, since each picture then still has its full
            // padding.
            const bool apart = grown.x + grown.w <= o.x || o.x + o.w <= grown.x || grown.y + grown.h <= o.y ||
                               o.y + o.h <= grown.y;
            EXPECT_TRUE(apart) << "overlaps another picture's padding";
        }
        padded.push_back(grown);
    }
    // A digit of the score font and the white sprite must be in the same picture too, so that
    // score, pictures and plain rectangles can be drawn without a change of texture.
    auto score = GetBitmapFontManager().Get("score", 40, -1);
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->GetCharSprite('7'), nullptr);
    EXPECT_EQ(score->GetCharSprite('7')->PackImage(), shared);
    ASSERT_NE(GetAssets()->whiteSprite, nullptr);
    EXPECT_EQ(GetAssets()->whiteSprite->PackImage(), shared);

    // Full-screen pictures and the title pictures keep their own.
    auto a = GetAssets();
    for (const auto& own : {a->bg, a->bgStartScreen, a->logo, a->gameover}) {
        SCOPED_TRACE(own->GetName());
        EXPECT_NE(own->PackImage(), shared);
        // A sprite with a picture to itself starts at the origin and spans the full width of its
        // image.
        EXPECT_EQ(own->area.x, 0);
        EXPECT_EQ(own->area.y, 0);
        EXPECT_EQ(own->area.w, static_cast<float>(own->PackImage()->width));
    }
}

TEST_F(AssetsAtlasTest, MovedPicturesKeepTheirPixelsSizesAndNinePatches) {
    std::shared_ptr<TPixmap> atlas = Shared()->Lock(0, true, false);
    ASSERT_NE(atlas, nullptr);
    for (const Picture& p : MovedPictures()) {
        SCOPED_TRACE(p.label);
        TSprite::Ptr file = FromFile(p);
        TSprite& moved = *p.sprite;
        // Moving may change only the image and the area's position. Size, frames and nine-patch
        // data have to match those of a sprite made straight from the file.
        EXPECT_EQ(moved.GetWidth(), file->GetWidth());
        EXPECT_EQ(moved.GetHeight(), file->GetHeight());
        EXPECT_EQ(moved.frames, file->frames);
        EXPECT_EQ(moved.frameW, file->frameW);
        EXPECT_EQ(moved.frameH, file->frameH);
        EXPECT_EQ(moved.ninePatchEnabled, file->ninePatchEnabled);
        EXPECT_TRUE(SameBorder(moved.ninePatch_borderDimension, file->ninePatch_borderDimension));
        EXPECT_TRUE(SameBorder(moved.ninePatch_contentBorder, file->ninePatch_contentBorder));
        EXPECT_EQ(moved.ninePatch_centerDimensionX, file->ninePatch_centerDimensionX);
        EXPECT_EQ(moved.ninePatch_centerDimensionY, file->ninePatch_centerDimensionY);

        std::shared_ptr<TPixmap> own = file->PackImage()->Lock(0, true, false);
        ASSERT_NE(own, nullptr);
        // The casts lose nothing, because packed areas start at whole texels.
        const int ax = static_cast<int>(moved.area.x), ay = static_cast<int>(moved.area.y);
        // The picture, and around it what a clamped texture of its own gives.
        int wrong = 0;
        // Runs from two texels before the picture to two after it. Clamping maps the padding to
        // the nearest edge texel: for a width of 32, the columns -2 and -1 are compared with
        // column 0, and 32 and 33 with column 31. Corners repeat the corner texel. No filtering is
        // involved, so every texel has to match exactly.
        for (int y = -PAD; y < own->height + PAD; ++y)
            for (int x = -PAD; x < own->width + PAD; ++x) {
                const uint32_t want =
                    own->ReadPixel(std::clamp(x, 0, own->width - 1), std::clamp(y, 0, own->height - 1));
                wrong += atlas->ReadPixel(ax + x, ay + y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The cursor's cells are textures of their own in the animation image; in
// the shared picture each is a sprite with padding of its own.
TEST_F(AssetsAtlasTest, CursorCellsAreSpritesOfTheSharedPicture) {
    auto assets = GetAssets();
    ASSERT_NE(assets->mouseCursor, nullptr);
    // An assertion rather than an expectation, since the loop below indexes all three frames.
    ASSERT_EQ(assets->mouseCursorFrames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TSprite::Ptr& cell = assets->mouseCursorFrames[static_cast<size_t>(i)];
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->PackImage(), Shared());
        EXPECT_EQ(cell->GetWidth(), 32);
        EXPECT_EQ(cell->GetHeight(), 32);
        auto mine = cell->GetPixmap(-1);
        auto own = assets->mouseCursor->Lock(i, true, false);
        ASSERT_TRUE(mine && own);
        int wrong = 0;
        // Compares the texels themselves first, without any drawing, so a wrong copy can be told
        // from a wrong way of drawing.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                wrong += mine->ReadPixel(x, y) != own->ReadPixel(x, y);
        EXPECT_EQ(wrong, 0);
        // drawn as the image's cell is drawn
        auto shot = [&](bool sprite) {
            // Both ways of drawing start from the same reset state. The fractional position makes
            // filtering read across the cell's edges, where missing padding would show.
            testsupport::ResetDrawState(W, H);
            if (sprite)
                cell->Draw(201.5f, 100.25f);
            else
                max2d::DrawImage(assets->mouseCursor.get(), 201.5f, 100.25f, i);
            // The grab is taken before Flip ends the frame. Its 50 x 50 pixels from (190, 90) hold
            // the whole 32 x 32 cell with a margin on every side.
            auto grab = max2d::GrabPixmap(190, 90, 50, 50);
            max2d::Flip(0);
            return grab;
        };
        auto a = shot(true);
        auto b = shot(false);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(Compare(*a, *b, 1).beyond, 0);
    }
}

TEST_F(AssetsAtlasTest, DrawnFromTheSharedPictureAsFromTheirOwn) {
    // One way of placing a picture. With `centred` set, x and y are its middle instead of its top
    // left corner, which also changes the part of the screen that is grabbed.
    struct Draw {
        const char* what;
        float x, y, scale, rotation;
        bool centred;
    };
    // One texel per pixel, two (the half-size window), fractional places,
    // the small scale of sweets in the bag, magnified and turned.
    const Draw draws[] = {
        {"whole pixel", 100, 80, 1, 0, false},
        {"fraction", 100.5f, 80.25f, 1, 0, false},
        {"half", 100, 80, 0.5f, 0, false},
        {"half, odd", 101, 79, 0.5f, 0, false},
        {"sweet scale", 100.3f, 80.6f, 0.3125f, 0, false},
        {"magnified", 100, 80, 1.37f, 0, false},
        {"turned", 400, 350, 1, 3, true},
    };
    // Narrow, opaque to the edge, transparent edges, nine-patches.
    const std::vector<std::string> chosen = {"hud",     "bag.center", "gauge",  "paper overlay",
                                             "sweet_1", "witch",      "button", "arrow"};
    for (const Picture& p : MovedPictures()) {
        // The chosen names must be spelt as the labels in MovedPictures, because a picture whose
        // label is not found is passed over.
        if (std::find(chosen.begin(), chosen.end(), p.label) == chosen.end())
            continue;
        TSprite::Ptr file = FromFile(p);
        // Nine-patches are drawn at a fixed 230 x 70, so that their stretched parts are tested,
        // the others at the size of their area. The draw's scale is applied on top of either.
        const float w = p.ninePatch ? 230 : p.sprite->area.w, h = p.ninePatch ? 70 : p.sprite->area.h;
        for (const Draw& d : draws) {
            SCOPED_TRACE(std::string(p.label) + ", " + d.what);
            auto shot = [&](TSprite& sprite) {
                testsupport::ResetDrawState(W, H);
                // Set after the reset, which would otherwise be free to undo it, and turned back
                // to 0 once the picture is drawn.
                max2d::SetRotation(d.rotation);
                if (p.ninePatch)
                    sprite.DrawArea(d.x, d.y, w * d.scale, h * d.scale);
                else
                    sprite.Draw(d.x, d.y, -1, d.centred ? &ALIGN_CENTER_CENTER : nullptr, d.scale);
                max2d::SetRotation(0);
                // what was drawn and a few pixels around it
                const float m = d.centred ? 0.5f * std::max(w, h) * d.scale + 20 : 0;
                // Uncentred, m is 0 and the grab starts 4 pixels before the picture and ends about
                // 4 after it. Centred, it is a square around the middle with room for the turned
                // corners: a 100 x 60 picture at (400, 350) gives m = 70 and a grab of 148 x 148
                // from (326, 276).
                const int gx = static_cast<int>(d.x - m) - 4, gy = static_cast<int>(d.y - m) - 4;
                const int gw = static_cast<int>(d.centred ? 2 * m : w * d.scale) + 8;
                const int gh = static_cast<int>(d.centred ? 2 * m : h * d.scale) + 8;
                auto grab = max2d::GrabPixmap(gx, gy, gw, gh);
                max2d::Flip(0);
                return grab;
            };
            // The same lambda draws both sprites, so the texture they read from is the only thing
            // that differs between the grabs.
            auto shared = shot(*p.sprite);
            auto own = shot(*file);
            ASSERT_TRUE(shared && own);
            // Texture coordinates in a larger picture may round a channel
            // by one; a neighbour or an edge bleeding in is far more.
            const Difference diff = Compare(*shared, *own, 1);
            EXPECT_EQ(diff.beyond, 0) << "largest difference " << diff.largest;
        }
    }
}

TEST_F(AssetsAtlasTest, WhiteRectanglesLookLikeShapesAndJoinThePicturesRun) {
    struct Rect {
        float x, y, w, h, alpha;
        int r, g, b;
    };
    // A plain opaque bar, a translucent one at fractional places, one narrower than a pixel, and
    // one of zero width, for which both ways must again leave the same pixels.
    const Rect rects[] = {{10, 10, 300, 6, 1, 50, 50, 50},
                          {20.5f, 40.25f, 123.4f, 4, 0.37f, 230, 80, 60},
                          {5, 60, 0.6f, 3, 1, 255, 255, 255},
                          {300, 20, 0, 5, 1, 10, 200, 10}};
    for (const Rect& r : rects) {
        SCOPED_TRACE(r.w);
        auto shot = [&](bool shared) {
            testsupport::ResetDrawState(W, H);
            // Colour and alpha are set after the reset and apply to both ways of drawing, so
            // TAssets::DrawRect has to respect them just as the plain shape does.
            max2d::SetColor(r.r, r.g, r.b);
            max2d::SetAlpha(r.alpha);
            if (shared)
                TAssets::DrawRect(r.x, r.y, r.w, r.h);
            else
                max2d::DrawRect(r.x, r.y, r.w, r.h);
            // Large enough for all four rectangles: the first reaches x = 310 and the third y =
            // 63.
            auto grab = max2d::GrabPixmap(0, 0, 400, 100);
            max2d::Flip(0);
            return grab;
        };
        auto shared = shot(true);
        auto shape = shot(false);
        ASSERT_TRUE(shared && shape);
        // No tolerance here: unlike the pictures above, a rectangle of one colour has no
        // neighbouring texels whose blending could round differently.
        EXPECT_EQ(Compare(*shared, *shape, 0).largest, 0);
    }

    // A child, its impatience bar and the next child: one run.
    auto child = GetAssets()->sweetReceiverSprites[0];
    testsupport::ResetDrawState(W, H);
    // Closes the frame with whatever was drawn before, so that the count below covers only the
    // three draws that follow.
    max2d::Flip(0);
    child->Draw(100, 100);
    // The colour changes before and after the bar on purpose: a new colour must not break the run.
    max2d::SetColor(200, 175, 90);
    TAssets::DrawRect(174, 360, 100, 4);
    max2d::SetColor(255, 255, 255);
    child->Draw(500, 100);
    max2d::Flip(0);
    // Read after the second Flip, since the count belongs to the last finished frame. More than 1
    // would mean that the bar or a child came from another texture, or that something else split
    // the run.
    EXPECT_EQ(max2d::DrawCallsLastFrame(), 1);
}

TEST_F(AssetsAtlasTest, PicturesThatCannotMoveKeepTheirOwn) {
    auto solid = [](int w, int h, uint32_t argb, const std::string& name) {
        auto pix = TPixmap::Create(w, h);
        pix->ClearPixels(argb);
        return TSprite::InitFromImage(max2d::LoadImage(pix, TImage::FILTEREDIMAGE), name);
    };
    // A catalogue of its own, so the one from GetAssets keeps its fields. Packing still goes into
    // the same shared picture, as the checks against Shared() show.
    auto catalogue = std::make_shared<TAssets>();
    // Reaches past its picture: drawing clips it to that picture.
    auto outside = solid(32, 32, 0xFF00FF00, "atlasTest.outside");
    // From 10 the area runs to 50, past the edge of the 32 x 32 picture. In the shared picture
    // that overhang would show neighbours instead of being clipped.
    outside->area = TSpriteRect{10, 10, 40, 40};
    auto wide = solid(1200, 40, 0xFF0000FF, "atlasTest.wide");
    auto small = solid(40, 30, 0xFFFF0000, "atlasTest.small");
    // A sprite that has already moved is listed again. Its area is remembered to check that a
    // second packing leaves it where it is.
    auto alreadyShared = GetAssets()->bagSlotBG;
    const TSpriteRect sharedArea = alreadyShared->area;
    catalogue->bagLeft = outside;
    catalogue->bagCenter = wide;
    catalogue->hudTopRight = small;
    catalogue->bagRight = small; // listed twice, moved once
    catalogue->bagSlotBG = alreadyShared;
    // Remembered before packing, because staying put means that the sprite still has this very
    // image afterwards.
    TImage* outsideImage = outside->PackImage();
    TImage* wideImage = wide->PackImage();

    catalogue->_PackPictures();

    EXPECT_EQ(outside->PackImage(), outsideImage);
    EXPECT_EQ(outside->area.x, 10);
    EXPECT_EQ(wide->PackImage(), wideImage);
    EXPECT_EQ(wide->area.x, 0);
    EXPECT_EQ(small->PackImage(), Shared());
    EXPECT_EQ(small->GetWidth(), 40);
    // Reads the moved picture back through the sprite. The corners (0, 0) and (39, 29) of the 40 x
    // 30 picture show that it arrived in full and at the right place.
    auto pixels = small->GetPixmap(-1);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->ReadPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixels->ReadPixel(39, 29), 0xFFFF0000u);
    EXPECT_EQ(alreadyShared->area.x, sharedArea.x);
    EXPECT_EQ(alreadyShared->area.y, sharedArea.y);
    // Packing also gives the new catalogue its white sprite, which it did not have to be handed
    // like the pictures above.
    ASSERT_NE(catalogue->whiteSprite, nullptr);
    EXPECT_EQ(catalogue->whiteSprite->PackImage(), Shared());
}

} // namespace
