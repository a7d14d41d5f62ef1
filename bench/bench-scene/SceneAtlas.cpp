/*
 * Lays out pictures and font glyphs on shelves in one image. The Add calls reserve sprite or glyph
 * slots and queue the pixels as items that remember their slot. Build sorts the items by height,
 * assigns positions, copies the pixels and writes each position back to its slot. Until then the
 * areas are zero and there is no image, so drawing has to wait for a successful Build.
 */
#include "SceneAtlas.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int kPad = 2;
constexpr int kWidth = 4096;
} // namespace

namespace {
// Where a picture has ink (alpha > 0), grown by `margin` pixels: the box cut
// at its four corners by 45-degree lines, as eight corners clockwise from
// the top-left one. Pixels outside it would only blend nothing.
void Outline(const TPixmap& p, SceneSprite& s) {
    const float margin = 2;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The corner lines: the least x + y of the ink, then its greatest x - y, y - x and x + y.
    float c = 1e9f, d = -1e9f, e = -1e9f, g = -1e9f;
    bool opaque = true;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint8_t a = p.PixelPtr(x, y)[3];
            opaque = opaque && a == 255;
            if (a == 0)
                continue;
            auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            minX = std::min(minX, fx), maxX = std::max(maxX, fx);
            minY = std::min(minY, fy), maxY = std::max(maxY, fy);
            c = std::min(c, fx + fy);
            d = std::max(d, fx - fy);
            e = std::max(e, fy - fx);
            g = std::max(g, fx + fy);
        }
    s.opaque = opaque;
    auto W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    if (maxX < 0) { // nothing to show: a degenerate outline
        std::fill(std::begin(s.outline), std::end(s.outline), 0.0f);
        return;
    }
    float L = std::max(0.0f, minX - margin), R = std::min(W, maxX + 1 + margin);
    float T = std::max(0.0f, minY - margin), B = std::min(H, maxY + 1 + margin);
    // A pixel covers a unit square, hence the extra 1 or 2 towards the right and bottom; the
    // margin counts twice as it moves both x and y. A lone pixel at (10, 10) gives a box from 8 to
    // 13 and c = 16, a line just touching the corner (8, 8).
    c -= 2 * margin;
    d += 1 + 2 * margin;
    e += 1 + 2 * margin;
    g += 2 + 2 * margin;
    // A line that misses the box is clamped to the box's own corner, so two points coincide and
    // there are still eight.
    auto cx = [&](float v) { return std::clamp(v, L, R); };
    auto cy = [&](float v) { return std::clamp(v, T, B); };
    const float pts[16] = {cx(c - T), T, cx(d + T), T, R, cy(R - d), R, cy(g - R),
                           cx(g - B), B, cx(B - e), B, L, cy(e + L), L, cy(c - L)};
    std::copy(std::begin(pts), std::end(pts), s.outline);
}
} // namespace

int SceneAtlas::AddPicture(const std::shared_ptr<TPixmap>& pixmap) {
    sprites.emplace_back();
    Item it;
    // Build copies four bytes per pixel, so other formats are converted; an RGBA pixmap is shared,
    // not copied.
    it.pixels = pixmap->format == TPixmap::PF_RGBA8888 ? pixmap : pixmap->Convert(TPixmap::PF_RGBA8888);
    it.sprite = static_cast<int>(sprites.size()) - 1;
    items.push_back(it);
    return it.sprite;
}

int SceneAtlas::AddFont(TImageFont& font) {
    fonts.emplace_back();
    int index = static_cast<int>(fonts.size()) - 1;
    // Kerning is read now for all 95 x 95 pairs, so the font itself is not kept; slot 0 is the
    // space, slot 94 the tilde.
    for (int l = 32; l < 127; ++l)
        for (int r = 32; r < 127; ++r)
            fonts.back().kerning[static_cast<size_t>(l - 32)][static_cast<size_t>(r - 32)] = font.Kerning(
                font.CharToGlyph(static_cast<uint32_t>(l)), font.CharToGlyph(static_cast<uint32_t>(r)));
    for (int c = 32; c < 127; ++c) {
        SceneGlyph& g = fonts.back().glyphs[static_cast<size_t>(c - 32)];
        const TImageGlyph* src = font.LoadGlyph(font.CharToGlyph(static_cast<uint32_t>(c)));
        if (!src)
            continue;
        g.x = src->x;
        g.y = src->y;
        g.advance = src->advance;
        // A glyph without an image keeps its offsets and advance but queues nothing to pack.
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
    // Sorts indices, not items, because place is matched to items by index; equal heights keep
    // their adding order.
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
        // Two 1920 x 1080 pictures take 2 * 1924 = 3848 of the 4096; a third opens a new shelf at
        // y = 1084.
        if (x + w > kWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        place[i] = {x + kPad, y + kPad, w - 2 * kPad, h - 2 * kPad};
        x += w;
        shelf = std::max(shelf, h);
    }
    // Doubles from 64 until the last shelf fits: 1300 rows give 2048.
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
                // Positions in the padding read the nearest edge pixel: px = -2 takes column 0.
                int cx = std::clamp(px, 0, src.width - 1), cy = std::clamp(py, 0, src.height - 1);
                const uint8_t* s = src.PixelPtr(cx, cy);
                uint8_t* d = page->PixelPtr(at.sx + px, at.sy + py);
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
            }
        if (items[i].sprite >= 0) {
            SceneSprite& sp = sprites[static_cast<size_t>(items[i].sprite)];
            // This overwrites the whole slot, so the outline has to be computed after it.
            sp = at;
            Outline(src, sp);
        } else
            fonts[static_cast<size_t>(items[i].font)].glyphs[static_cast<size_t>(items[i].glyph)].area = at;
    }
    image = TImage::FromPixmap(page, TImage::FILTEREDIMAGE);
    if (!image) {
        error = "cannot make the atlas image";
        return false;
    }
    return true;
}
