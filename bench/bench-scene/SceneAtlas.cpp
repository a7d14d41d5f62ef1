#include "SceneAtlas.h"

#include <algorithm>

namespace {
constexpr int kPad = 2;
constexpr int kWidth = 4096;
} // namespace

int SceneAtlas::AddPicture(const std::shared_ptr<TPixmap>& pixmap) {
    sprites.emplace_back();
    Item it;
    it.pixels = pixmap->format == TPixmap::PF_RGBA8888 ? pixmap : pixmap->Convert(TPixmap::PF_RGBA8888);
    it.sprite = static_cast<int>(sprites.size()) - 1;
    items.push_back(it);
    return it.sprite;
}

int SceneAtlas::AddFont(TImageFont& font) {
    fonts.emplace_back();
    int index = static_cast<int>(fonts.size()) - 1;
    for (int c = 32; c < 127; ++c) {
        SceneGlyph& g = fonts.back().glyphs[static_cast<size_t>(c - 32)];
        const TImageGlyph* src = font.LoadGlyph(font.CharToGlyph(static_cast<uint32_t>(c)));
        if (!src)
            continue;
        g.x = src->x;
        g.y = src->y;
        g.advance = src->advance;
        if (!src->image)
            continue;
        g.hasPixels = true;
        Item it;
        // glyphs are white and take the drawing colour
        it.pixels = src->image->Lock(0, true, false)->Convert(TPixmap::PF_RGBA8888);
        it.font = index;
        it.glyph = c - 32;
        items.push_back(it);
    }
    return index;
}

bool SceneAtlas::Build(std::string& error) {
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return items[a].pixels->height > items[b].pixels->height; });
    // shelves, tallest pictures first
    std::vector<SceneSprite> place(items.size());
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        int w = items[i].pixels->width + 2 * kPad, h = items[i].pixels->height + 2 * kPad;
        if (w > kWidth) {
            error = "a picture is wider than the atlas";
            return false;
        }
        if (x + w > kWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        place[i] = {x + kPad, y + kPad, w - 2 * kPad, h - 2 * kPad};
        x += w;
        shelf = std::max(shelf, h);
    }
    int height = 64;
    while (height < y + shelf)
        height *= 2;
    auto page = TPixmap::Create(kWidth, height, TPixmap::PF_RGBA8888);
    if (!page) {
        error = "atlas too large";
        return false;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const TPixmap& src = *items[i].pixels;
        const SceneSprite& at = place[i];
        // the picture and its edge pixels repeated into the padding
        for (int py = -kPad; py < src.height + kPad; ++py)
            for (int px = -kPad; px < src.width + kPad; ++px) {
                int cx = std::clamp(px, 0, src.width - 1), cy = std::clamp(py, 0, src.height - 1);
                const uint8_t* s = src.PixelPtr(cx, cy);
                uint8_t* d = page->PixelPtr(at.sx + px, at.sy + py);
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
            }
        if (items[i].sprite >= 0)
            sprites[static_cast<size_t>(items[i].sprite)] = at;
        else
            fonts[static_cast<size_t>(items[i].font)].glyphs[static_cast<size_t>(items[i].glyph)].area = at;
    }
    image = TImage::FromPixmap(page, TImage::FILTEREDIMAGE);
    if (!image) {
        error = "cannot make the atlas image";
        return false;
    }
    return true;
}
