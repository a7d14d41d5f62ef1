// The play screen's pictures moved into the picture the score font's glyphs
// live in, so a frame of bag, children, sweets, head-up display and their
// texts is drawn from one texture in a few runs instead of switching texture
// for every part. Sprites keep their names, sizes, frames and nine-patch
// data; only their pack and the corner of their area change.
#include "game/TAssets.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/TLogger.h"
#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TImage.h"
#include "platform/draw2d/TPixmap.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TGlyphAtlas.h"
#include "resources/TSprite.h"

namespace {

// Pixels kept around each picture: copies of what a texture of its own would
// give when filtering reaches past its edge (rotated, scaled and half-size
// drawing read at most one texel beyond the area, two at half size).
constexpr int PAD = 2;
// Clear pixels between a place's edge and the padding. Glyphs keep only one
// clear pixel to their right and below, and text drawn at half size from an
// odd texel reads one more: without this gap they would show a picture's
// edge along their own.
constexpr int GAP = 2;
// The white patch for untextured shapes; big enough that filtering inside it
// never sees anything but white.
constexpr int WHITE_SIZE = 8;

// The sprites of the interface that may end up in a play frame besides the
// catalogue's own fields.
const char* const GUI_SPRITES[] = {
    "gfx_gui_button.default",     "gfx_gui_button.default.hover", "gfx_gui_button.default.active",
    "gfx_gui_tooltip.bg",         "gfx_gui_tooltip.arrow.up",     "gfx_gui_tooltip.arrow.down",
    "gfx_gui_tooltip.arrow.left", "gfx_gui_tooltip.arrow.right",
};

// Copies the sprite's area with PAD pixels around it into `target` at
// (x - PAD, y - PAD). Pixels around the area come from the picture itself
// where it has them and repeat its edge beyond, exactly what sampling the
// old texture (clamped to its edge) read there.
void CopyPadded(const TPixmap& src, const TSpriteRect& area, TPixmap& target, int x, int y) {
    const int ax = static_cast<int>(area.x), ay = static_cast<int>(area.y);
    const int w = static_cast<int>(area.w), h = static_cast<int>(area.h);
    for (int py = -PAD; py < h + PAD; ++py) {
        const int sy = std::clamp(ay + py, 0, src.height - 1);
        uint8_t* d = target.PixelPtr(x - PAD, y + py);
        for (int px = -PAD; px < w + PAD; ++px, d += 4) {
            const int sx = std::clamp(ax + px, 0, src.width - 1);
            std::memcpy(d, src.PixelPtr(sx, sy), 4);
        }
    }
}

// A place of w x h pixels plus padding and gap whose inner corner lies on even
// coordinates: half-size drawing averages 2 x 2 blocks from even texels, so
// on an odd corner a picture would be averaged with its neighbour pixels.
bool Place(TGlyphAtlas& atlas, int w, int h, int& x, int& y) {
    TAtlasElement place;
    if (!atlas.Add(nullptr, w + 2 * (PAD + GAP) + 1, h + 2 * (PAD + GAP) + 1, place))
        return false;
    x = place.x + GAP + PAD + (place.x & 1);
    y = place.y + GAP + PAD + (place.y & 1);
    return true;
}

// Only a plain sprite whose area lies wholly inside its picture moves: a
// sprite that reaches outside it is clipped to that picture when drawn,
// which the shared picture could not repeat.
bool Movable(const TAssets::SpritePtr& sprite) {
    if (!sprite || !sprite->parent)
        return false;
    TImage* image = sprite->PackImage();
    const TSpriteRect& a = sprite->area;
    if (!image || image->FrameCount() < 1)
        return false;
    if (a.w < 1 || a.h < 1 || a.x < 0 || a.y < 0 || a.x != static_cast<float>(static_cast<int>(a.x)) ||
        a.y != static_cast<float>(static_cast<int>(a.y)) ||
        a.w != static_cast<float>(static_cast<int>(a.w)) || a.h != static_cast<float>(static_cast<int>(a.h)))
        return false;
    return a.x + a.w <= static_cast<float>(image->width) && a.y + a.h <= static_cast<float>(image->height);
}

} // namespace

std::vector<TAssets::SpritePtr> TAssets::_PackedSprites() const {
    std::vector<SpritePtr> list = {hudTopRight,    bagLeft,          bagCenter,
                                   bagRight,       bagSlotBG,        bagSlotBGOverlay,
                                   bagSlotCounter, bagSlotProgress,  bagSlotProgressOverlay,
                                   paper,          paperItemOverlay, sunburst};
    list.insert(list.end(), sweetSprites.begin(), sweetSprites.end());
    list.insert(list.end(), sweetReceiverSprites.begin(), sweetReceiverSprites.end());
    for (const char* name : GUI_SPRITES) {
        if (auto sprite = GetSpriteFromRegistry(name); sprite && sprite->GetName() == name)
            list.push_back(sprite);
    }
    return list;
}

void TAssets::_PackPictures() {
    std::shared_ptr<TGlyphAtlas> atlas = GetBitmapFontManager().GlyphAtlas(6);
    if (!atlas || !atlas->Pack() || !atlas->Pack()->image) {
        TLogger::Log("TAssets.Initialize", "No shared picture; every picture keeps a texture of its own.",
                     LOG_WRN, 0);
        return;
    }
    std::vector<SpritePtr> sprites;
    for (const SpritePtr& s : _PackedSprites()) {
        if (Movable(s) && s->parent != atlas->Pack() &&
            std::find(sprites.begin(), sprites.end(), s) == sprites.end())
            sprites.push_back(s);
    }
    // Tallest first: shelves of one height fill up before the next opens.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const SpritePtr& a, const SpritePtr& b) { return a->area.h > b->area.h; });

    struct Move {
        SpritePtr sprite;
        int x, y;
    };
    std::vector<Move> moves;
    int wx = 0, wy = 0;
    const bool white = Place(*atlas, WHITE_SIZE, WHITE_SIZE, wx, wy);
    int refused = 0;
    for (const SpritePtr& s : sprites) {
        int x = 0, y = 0;
        if (Place(*atlas, static_cast<int>(s->area.w), static_cast<int>(s->area.h), x, y))
            moves.push_back({s, x, y});
        else
            ++refused;
    }
    if (refused > 0) {
        TLogger::Log("TAssets.Initialize",
                     std::to_string(refused) + " pictures do not fit the shared picture and keep their own.",
                     LOG_WRN, 0);
    }

    // Places are final now (the picture only grew while placing), so the
    // pixels go in once.
    const std::shared_ptr<TSpritePack>& pack = atlas->Pack();
    std::shared_ptr<TPixmap> target = pack->image->Lock(0, true, true);
    if (!target || target->format != TPixmap::PF_RGBA8888)
        return;
    for (const Move& m : moves) {
        std::shared_ptr<TPixmap> src = m.sprite->PackImage()->Lock(0, true, false);
        if (src && src->format != TPixmap::PF_RGBA8888)
            src = src->Convert(TPixmap::PF_RGBA8888);
        if (!src)
            continue;
        CopyPadded(*src, m.sprite->area, *target, m.x, m.y);
        m.sprite->area.x = static_cast<float>(m.x);
        m.sprite->area.y = static_cast<float>(m.y);
        m.sprite->parent = pack;
        pack->AddSprite(m.sprite);
    }
    if (white) {
        for (int y = wy - PAD; y < wy + WHITE_SIZE + PAD; ++y)
            std::memset(target->PixelPtr(wx - PAD, y), 0xFF, 4 * (WHITE_SIZE + 2 * PAD));
        whiteSprite = std::make_shared<TSprite>();
        // The middle texels only: filtering at any scale stays inside white.
        whiteSprite->Init(pack, "assets.white",
                          TSpriteRect{static_cast<float>(wx + WHITE_SIZE / 2 - 1),
                                      static_cast<float>(wy + WHITE_SIZE / 2 - 1), 2.0f, 2.0f});
        pack->AddSprite(whiteSprite);
    }
}

void TAssets::DrawRect(float x, float y, float w, float h) {
    const Ptr& assets = _Instance();
    TSprite* white = assets ? assets->whiteSprite.get() : nullptr;
    TImage* image = white ? white->PackImage() : nullptr;
    if (!image) {
        max2d::DrawRect(x, y, w, h);
        return;
    }
    // A shape's handle is in drawn pixels, a picture's in source texels.
    float hx = 0, hy = 0;
    max2d::GetHandle(hx, hy);
    const TSpriteRect& a = white->area;
    max2d::DrawSubImageRect(image, x, y, w, h, a.x, a.y, a.w, a.h, w != 0 ? hx * a.w / w : 0,
                            h != 0 ? hy * a.h / h : 0, 0);
}
