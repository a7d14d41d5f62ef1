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

#include "core/TLogger.h"
#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TImage.h"
#include "platform/draw2d/TPixmap.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TGlyphAtlas.h"
#include "resources/TSprite.h"
#include "resources/TSpritePacker.h"

namespace {

// Pixels kept around each picture: copies of what a texture of its own would
// give when filtering reaches past its edge (rotated, scaled and half-size
// drawing read at most one texel beyond the area, two at half size).
constexpr int PAD = 2;
// Clear pixels between a place's edge and the padding, so that the pictures'
// repeated edges stay apart from the glyphs placed beside the block, which
// filtering reads past by a texel (the atlas's margin holds only one).
constexpr int GAP = 2;
// The white patch for untextured shapes; big enough that filtering inside it
// never sees anything but white.
constexpr int WHITE_SIZE = 8;
// The largest picture side that goes into the shared picture.
constexpr float MAX_SIDE = 1000;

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

// A cell of a picture: the picture, its padding and the gap, rounded up to
// an even size so that every cell of a block starts on even coordinates
// (half-size drawing averages 2 x 2 blocks from even texels; on an odd
// corner a picture would be averaged with its neighbour pixels).
int CellSide(float side) {
    const int s = static_cast<int>(side) + 2 * (PAD + GAP);
    return s + (s & 1);
}

// Places the cells into a block `width` wide, as low as the packing tree
// manages; gives the block's height (0 when a cell is wider than the block)
// and each cell's corner.
int PackBlock(const std::vector<std::pair<int, int>>& cells, int width, int maxHeight,
              std::vector<std::pair<int, int>>& corners) {
    long area = 0;
    int tallest = 0;
    for (const auto& [w, h] : cells) {
        if (w > width)
            return 0;
        area += static_cast<long>(w) * h;
        tallest = std::max(tallest, h);
    }
    corners.assign(cells.size(), {0, 0});
    // From the least height that could hold the cells upwards, in steps of
    // 16 rows: at most a few hundred cheap tries for the game's pictures.
    int h = std::max(tallest, static_cast<int>(area / width));
    h += h & 1;
    for (; h <= maxHeight; h += 16) {
        TSpritePacker root;
        root.setRect(0, 0, width, h);
        bool all = true;
        int used = 0;
        for (size_t i = 0; i < cells.size() && all; ++i) {
            const TSpritePacker* node = root.pack(cells[i].first, cells[i].second);
            all = node != nullptr;
            if (all) {
                corners[i] = {node->x, node->y};
                used = std::max(used, node->y + cells[i].second);
            }
        }
        if (all)
            return used;
    }
    return 0;
}

// Puts a block of w x h pixels into the atlas; false when there is no room.
bool PlaceBlock(TGlyphAtlas& atlas, int w, int h, int& x, int& y) {
    TAtlasElement place;
    if (!atlas.Add(nullptr, w + 1, h + 1, place))
        return false;
    x = place.x + (place.x & 1);
    y = place.y + (place.y & 1);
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

// Larger pictures would grow the shared picture far beyond what the play
// screen needs; they are drawn on their own anyway.
bool Small(const TAssets::SpritePtr& sprite) {
    return sprite->area.w <= MAX_SIDE && sprite->area.h <= MAX_SIDE;
}

} // namespace

std::vector<TAssets::SpritePtr> TAssets::_PackedSprites() const {
    std::vector<SpritePtr> list = mouseCursorFrames;
    list.insert(list.end(),
                {hudTopRight, bagLeft, bagCenter, bagRight, bagSlotBG, bagSlotBGOverlay, bagSlotCounter,
                 bagSlotProgress, bagSlotProgressOverlay, paper, paperItemOverlay, sunburst});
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
    // Cells of an animation image are textures of their own: each becomes a
    // sprite with its own padding, so filtering at a cell's edge never sees
    // the next cell.
    if (mouseCursor && mouseCursorFrames.empty()) {
        for (int i = 0; i < mouseCursor->FrameCount(); ++i) {
            std::shared_ptr<TPixmap> cell = mouseCursor->Lock(i, true, false);
            auto image = cell ? max2d::LoadImage(cell, TImage::FILTEREDIMAGE) : nullptr;
            if (image)
                mouseCursorFrames.push_back(
                    TSprite::InitFromImage(image, "mouseCursor." + std::to_string(i)));
        }
    }
    std::vector<SpritePtr> sprites;
    for (const SpritePtr& s : _PackedSprites()) {
        if (Movable(s) && Small(s) && s->parent != atlas->Pack() &&
            std::find(sprites.begin(), sprites.end(), s) == sprites.end())
            sprites.push_back(s);
    }
    // Tallest first, widest among equals: rows of one height fill up before
    // the next opens. The white patch goes last, into whatever gap is left.
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpritePtr& a, const SpritePtr& b) {
        return a->area.h != b->area.h ? a->area.h > b->area.h : a->area.w > b->area.w;
    });

    // One block for all: the pictures sit together, apart from the glyphs,
    // packed tighter than rows of the glyphs' heights would hold them. When
    // the atlas cannot take the block, the largest pictures stay out.
    // One column for the even corner and the atlas's margins either side;
    // kept even, as the cells are.
    const int width = atlas->Width() - 2 - 2 * TGlyphAtlas::MARGIN;
    std::vector<std::pair<int, int>> corners;
    int bx = 0, by = 0;
    size_t kept = sprites.size();
    for (;; --kept) {
        std::vector<std::pair<int, int>> cells;
        for (size_t i = 0; i < kept; ++i)
            cells.emplace_back(CellSide(sprites[i]->area.w), CellSide(sprites[i]->area.h));
        cells.emplace_back(CellSide(WHITE_SIZE), CellSide(WHITE_SIZE));
        const int h = PackBlock(cells, width, max2d::MaxTextureSize(), corners);
        if (h > 0 && PlaceBlock(*atlas, width, h, bx, by))
            break;
        if (kept == 0) {
            TLogger::Log("TAssets.Initialize", "No room in the shared picture; every picture keeps its own.",
                         LOG_WRN, 0);
            return;
        }
        // the largest picture (by area) goes
        auto largest = std::max_element(sprites.begin(), sprites.begin() + static_cast<long>(kept),
                                        [](const SpritePtr& a, const SpritePtr& b) {
                                            return a->area.w * a->area.h < b->area.w * b->area.h;
                                        });
        std::rotate(largest, largest + 1, sprites.begin() + static_cast<long>(kept));
    }
    if (kept < sprites.size()) {
        TLogger::Log("TAssets.Initialize",
                     "Pictures that keep a texture of their own (no room in the shared picture): " +
                         std::to_string(sprites.size() - kept),
                     LOG_WRN, 0);
    }
    struct Move {
        SpritePtr sprite;
        int x, y;
    };
    std::vector<Move> moves;
    for (size_t i = 0; i < kept; ++i)
        moves.push_back({sprites[i], bx + corners[i].first + GAP + PAD, by + corners[i].second + GAP + PAD});
    const int wx = bx + corners[kept].first + GAP + PAD, wy = by + corners[kept].second + GAP + PAD;

    // The block is placed (the picture only grew for it), so the pixels go
    // in once.
    // Every place is known: the picture is made at its final size now.
    atlas->EndBatch();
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
    for (int y = wy - PAD; y < wy + WHITE_SIZE + PAD; ++y)
        std::memset(target->PixelPtr(wx - PAD, y), 0xFF, 4 * (WHITE_SIZE + 2 * PAD));
    whiteSprite = std::make_shared<TSprite>();
    // The middle texels only: filtering at any scale stays inside white.
    whiteSprite->Init(pack, "assets.white",
                      TSpriteRect{static_cast<float>(wx + WHITE_SIZE / 2 - 1),
                                  static_cast<float>(wy + WHITE_SIZE / 2 - 1), 2.0f, 2.0f});
    pack->AddSprite(whiteSprite);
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
