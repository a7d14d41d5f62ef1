#include "resources/TGlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/draw2d/Max2D.h"
#include "resources/TPixelUtils.h"
#include "resources/TSpritePack.h"

namespace {

// A shelf takes glyphs up to this much shorter than itself; shorter ones
// open a shelf of their own rather than waste its height.
bool FitsShelf(int shelfH, int h) {
    // A footprint 16 high fits shelves from 16 to 22 (16 + 4 + 2) high. The constant 2 leaves very
    // low glyphs some slack, where h / 4 rounds down to nothing.
    return h <= shelfH && shelfH <= h + h / 4 + 2;
}

std::shared_ptr<TImage> MakeImage(const std::shared_ptr<TPixmap>& pix) {
    // Filtered but never masked: glyphs of effect fonts may be drawn in pure
    // black (shadows), which a mask would make transparent.
    auto image = TImage::FromOwnPixmap(pix, TImage::FILTEREDIMAGE);
    // Once uploaded, the texture alone holds the pixels; glyphs added later
    // go into it rectangle by rectangle.
    if (image)
        image->releasePixels = true;
    return image;
}

// Clear, as every new pixmap is.
std::shared_ptr<TPixmap> NewPixels(int format, int w, int h) {
    return TPixmap::Create(w, h, format == 6 ? TPixmap::PF_RGBA8888 : TPixmap::PF_A8, 4);
}

} // namespace

TGlyphAtlas::Ptr TGlyphAtlas::Create(int format, int width, int height, int maxHeight) {
    auto a = std::make_shared<TGlyphAtlas>();
    const int limit = TPixelUtils::MaxTextureSize();
    a->_format = format == 6 ? 6 : 2;
    a->_width = std::clamp(width, 1, limit);
    a->_maxHeight = maxHeight > 0 ? std::min(maxHeight, limit) : limit;
    a->_height = std::clamp(height, 1, a->_maxHeight);
    auto pix = NewPixels(a->_format, a->_width, a->_height);
    // Without pixels the pack gets a null image, but the atlas is still returned; Add tests the
    // image before it reserves anything.
    a->_pack = TSpritePack::Create(pix ? MakeImage(pix) : nullptr,
                                   a->_format == 6 ? "glyphatlas_rgba" : "glyphatlas_alpha");
    return a;
}

bool TGlyphAtlas::_FromFreed(int w, int h, TAtlasElement& out) {
    const int fw = w + MARGIN, fh = h + MARGIN;
    size_t best = _freed.size();
    long bestArea = 0;
    for (size_t i = 0; i < _freed.size(); ++i) {
        const TAtlasElement& f = _freed[i];
        if (f.w < fw || f.h < fh || !FitsShelf(f.h, fh))
            continue;
        const long area = static_cast<long>(f.w) * f.h;
        if (best == _freed.size() || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    if (best == _freed.size())
        return false;
    const TAtlasElement slot = _freed[best];
    _freed.erase(_freed.begin() + static_cast<long>(best));
    _used[_Key(slot.x, slot.y)] = {slot.w, slot.h};
    // what the earlier glyph left there must not show around the new one
    _Write(slot.x, slot.y, nullptr, slot.w, slot.h);
    out = {slot.x, slot.y, w, h};
    return true;
}

bool TGlyphAtlas::_OnShelf(int w, int h, TAtlasElement& out) {
    const int fw = w + MARGIN, fh = h + MARGIN;
    Shelf* best = nullptr;
    for (Shelf& s : _shelves) {
        if (s.x + fw <= _width && FitsShelf(s.h, fh) && (!best || s.h < best->h))
            best = &s;
    }
    if (!best) {
        // With _bottom at 113, a 17 high footprint needs 130 rows, so a picture of 128 must grow
        // first. If it cannot, no shelf has been added yet.
        if (_bottom + fh > _height && !_Grow(_bottom + fh))
            return false;
        _shelves.push_back({_bottom, fh, MARGIN});
        _bottom += fh;
        best = &_shelves.back();
    }
    out = {best->x, best->y, w, h};
    best->x += fw;
    _used[_Key(out.x, out.y)] = {fw, fh};
    return true;
}

bool TGlyphAtlas::_Grow(int neededHeight) {
    if (neededHeight > _maxHeight)
        return false;
    if (_batch) {
        // The picture is made at EndBatch, as high as the places need.
        _batchHeight = std::max(_batchHeight, neededHeight);
        _height = std::max(_height, _batchHeight);
        return true;
    }
    int h = _height;
    while (h < neededHeight)
        h = std::min(_maxHeight, h * 2);
    auto pix = NewPixels(_format, _width, h);
    if (!pix)
        return false;
    // the old picture goes to the top unchanged: every glyph keeps its place
    if (_pack->image) {
        auto old = _pack->image->Lock(0, true, false);
        if (old && old->format == pix->format && old->width == pix->width) {
            const size_t row = static_cast<size_t>(old->width) * TPixmap::BytesPerPixel(old->format);
            for (int y = 0; y < old->height && y < pix->height; ++y)
                std::memcpy(pix->PixelPtr(0, y), old->PixelPtr(0, y), row);
        }
    }
    auto image = MakeImage(pix);
    if (!image)
        return false;
    _pack->image = image;
    _height = h;
    return true;
}

void TGlyphAtlas::_Write(int x, int y, const std::shared_ptr<TPixmap>& pixels, int w, int h) {
    if (_batch) {
        _pending.push_back({x, y, pixels, w, h});
        return;
    }
    if (!_pack->image)
        return;
    std::shared_ptr<TPixmap> part = pixels ? pixels : NewPixels(_format, w, h);
    if (part)
        _pack->image->WritePixels(0, x, y, *part);
}

void TGlyphAtlas::BeginBatch() {
    if (_batch)
        return;
    _batch = true;
    _batchHeight = _height;
}

void TGlyphAtlas::EndBatch() {
    if (!_batch)
        return;
    _batch = false;
    const int needed = _batchHeight;
    _height = _pack->image ? _pack->image->height : _height;
    // One step to the height doubling would have reached: a power of two
    // keeps texture coordinates exact in the float arithmetic of drawing.
    if (needed > _height)
        _Grow(needed);
    std::vector<Pending> pending;
    pending.swap(_pending);
    for (const Pending& p : pending)
        _Write(p.x, p.y, p.pixels, p.w, p.h);
}

bool TGlyphAtlas::Add(const TPixmap* pixels, int w, int h, TAtlasElement& out) {
    if (w < 1 || h < 1 || w + 2 * MARGIN > _width || !_pack->image)
        return false;
    if (!_FromFreed(w, h, out) && !_OnShelf(w, h, out))
        return false;
    if (pixels) {
        // The place is clear, so the glyph's pixels go in as they are, in
        // the atlas's format.
        const int format = _format == 6 ? TPixmap::PF_RGBA8888 : TPixmap::PF_A8;
        if (pixels->format == format && !_batch) {
            _pack->image->WritePixels(0, out.x, out.y, *pixels);
            return true;
        }
        // A copy when kept aside: the caller may change its pixels afterwards.
        std::shared_ptr<TPixmap> part = pixels->format == format ? pixels->Copy() : nullptr;
        if (pixels->format != format) {
            part = TPixmap::Create(pixels->width, pixels->height, format, 4);
            if (!part)
                return true;
            for (int y = 0; y < pixels->height; ++y)
                for (int x = 0; x < pixels->width; ++x)
                    part->WritePixel(x, y, pixels->ReadPixel(x, y));
        }
        if (part)
            _Write(out.x, out.y, part, part->width, part->height);
    }
    return true;
}

void TGlyphAtlas::Release(const TAtlasElement& place) {
    // Only the corner identifies a place. A second release finds nothing and is ignored, but an
    // old copy must not be released once its corner has been reused: that would free the newer
    // glyph.
    auto it = _used.find(_Key(place.x, place.y));
    if (it == _used.end())
        return;
    _freed.push_back({place.x, place.y, it->second.w, it->second.h});
    _used.erase(it);
}
