#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "resources/TSpriteAtlas.h"

class TPixmap;
class TSpritePack;

// One picture that the glyphs of every bitmap font of a pixel format share,
// so text of several names, sizes and styles (and the pictures drawn between
// them) needs few texture switches. Glyphs go onto shelves of similar height;
// a full picture grows downwards, keeping every placed glyph where it was, so
// the sprites of earlier glyphs stay valid. Released places are cleared and
// used again.
//
// No place touches another or the picture's edge: each keeps MARGIN clear
// pixels to its right and below, and the first column and row stay clear.
// Filtering reads past a drawn area: a pixel centre on a quad's bottom edge
// is drawn, and at half size (the 1920 x 1080 design in a 960 x 540 window)
// it samples the row below the area; from an odd position the left column
// samples the one before it. A glyph's place already ends in a clear pixel
// of its own (the font's padding, drawn as part of its sprite), so with the
// margin a glyph has two clear pixels before its neighbours.
class TGlyphAtlas {
public:
    using Ptr = std::shared_ptr<TGlyphAtlas>;
    static constexpr int MARGIN = 1;

    // format: 2 (alpha only) or 6 (RGBA8888). maxHeight 0: the texture limit.
    static Ptr Create(int format, int width = 1024, int height = 128, int maxHeight = 0);

    // A place of w x h pixels with `pixels` composited at its corner (null:
    // left clear), with MARGIN clear pixels around it that belong to no
    // place. False when even the largest picture has no room.
    bool Add(const TPixmap* pixels, int w, int h, TAtlasElement& out);
    // Gives a place from Add back; its pixels are cleared when it is reused.
    void Release(const TAtlasElement& place);
    // Between these two the picture grows in its places only: the pixels of
    // what is added are kept aside and go in at EndBatch, into a picture
    // made once at the height growing would reach for all of them (a power of
    // two times the first height). Places and sprites stay as
    // Add gave them.
    void BeginBatch();
    void EndBatch();

    const std::shared_ptr<TSpritePack>& Pack() const { return _pack; }
    int Format() const { return _format; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int PlacedCount() const { return static_cast<int>(_used.size()); }

private:
    // Shelves, slots and freed places measure whole footprints: a place
    // with its margin.
    struct Shelf {
        int y = 0, h = 0, x = MARGIN;
    };
    struct Slot {
        int w = 0, h = 0;
    };
    bool _FromFreed(int w, int h, TAtlasElement& out);
    bool _OnShelf(int w, int h, TAtlasElement& out);
    bool _Grow(int neededHeight);
    static uint64_t _Key(int x, int y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }

    int _format = 2;
    int _width = 0, _height = 0, _maxHeight = 0;
    int _bottom = MARGIN; // top of the room below the last shelf
    std::vector<Shelf> _shelves;
    std::vector<TAtlasElement> _freed; // whole slots, x y w h
    std::unordered_map<uint64_t, Slot> _used;
    std::shared_ptr<TSpritePack> _pack;
    struct Pending {
        int x = 0, y = 0;
        std::shared_ptr<TPixmap> pixels; // null: clear the place
        int w = 0, h = 0;
    };
    bool _batch = false;
    int _batchHeight = 0; // the height the picture will have at EndBatch
    std::vector<Pending> _pending;
    void _Write(int x, int y, const std::shared_ptr<TPixmap>& pixels, int w, int h);
};
