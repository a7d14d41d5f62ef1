/*
 * Packs separate pictures into one texture and describes each one for drawing. Pictures are
 * collected first; Build then reserves a padded place for each in the atlas, creates the page,
 * copies the pixels in and makes a sprite and an outline per picture. Names, pixels and pictures
 * are parallel lists, so the index handed out on adding also finds the finished result. Build is
 * to run once, after the last Add, because it drops the source pixels at the end.
 */
#include "ScenePack.h"

#include "platform/draw2d/Max2D.h"
#include "resources/TPixelUtils.h"
#include "resources/TSpriteAtlas.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int kPad = 2;
} // namespace

namespace {
// Where a picture has ink (alpha > 0), grown by `margin` pixels: the box cut
// at its four corners by 45-degree lines, as eight corners clockwise from
// the top-left one. Pixels outside it would only blend nothing.
void Outline(const TPixmap& p, ScenePicture& s) {
    const float margin = 2;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // Extremes along the two diagonals: c and g are the least and greatest x + y, d the greatest x
    // - y, e the greatest y - x. Each one places one corner cut.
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
    // Growing by the margin on both axes shifts a sum or difference by 2 * margin. The extra 1 or
    // 2 reaches the far edge of the pixel, which covers x to x + 1. A fully inked 10x10 picture
    // gives c = -4 and g = 24, and the clamping below turns its cuts into the plain rectangle
    // corners.
    c -= 2 * margin;
    d += 1 + 2 * margin;
    e += 1 + 2 * margin;
    g += 2 + 2 * margin;
    auto cx = [&](float v) { return std::clamp(v, L, R); };
    auto cy = [&](float v) { return std::clamp(v, T, B); };
    const float pts[16] = {cx(c - T), T, cx(d + T), T, R, cy(R - d), R, cy(g - R),
                           cx(g - B), B, cx(B - e), B, L, cy(e + L), L, cy(c - L)};
    std::copy(std::begin(pts), std::end(pts), s.outline);
}
} // namespace

int ScenePack::Add(const std::string& name, const std::shared_ptr<TPixmap>& pixmap) {
    names.push_back(name);
    // One byte layout for all, since Build copies four bytes a pixel and Outline reads alpha from
    // the fourth.
    pixels.push_back(pixmap->format == TPixmap::PF_RGBA8888 ? pixmap : pixmap->Convert(TPixmap::PF_RGBA8888));
    pictures.emplace_back();
    return static_cast<int>(pictures.size()) - 1;
}

bool ScenePack::Build(std::string& error) {
    auto atlas = TSpriteAtlas::Create(1024, 1024, TPixelUtils::MaxTextureSize());
    for (size_t i = 0; i < names.size(); ++i) {
        // A 60x40 picture reserves 64x44, and its own pixels start 2 in from the element's corner.
        if (!atlas->AddElement(names[i], pixels[i]->width + 2 * kPad, pixels[i]->height + 2 * kPad)) {
            error = "the pictures do not fit one texture";
            return false;
        }
    }
    auto page = TPixmap::Create(atlas->w, atlas->h, TPixmap::PF_RGBA8888);
    if (!page) {
        error = "atlas too large";
        return false;
    }
    auto image = TImage::FromPixmap(page, TImage::FILTEREDIMAGE);
    if (!image) {
        error = "cannot make the atlas image";
        return false;
    }
    pack = TSpritePack::Create(image, "scene");
    // the image keeps the pixels it was made from; they are filled in here
    // before its first draw uploads them
    auto target = image->Lock(0, true, true);
    for (size_t i = 0; i < names.size(); ++i) {
        const TPixmap& src = *pixels[i];
        const TAtlasElement* el = atlas->GetElement(names[i]);
        const int ax = el->x + kPad, ay = el->y + kPad;
        // the picture and its edge pixels repeated into the padding
        for (int py = -kPad; py < src.height + kPad; ++py)
            for (int px = -kPad; px < src.width + kPad; ++px) {
                int cx = std::clamp(px, 0, src.width - 1), cy = std::clamp(py, 0, src.height - 1);
                const uint8_t* s = src.PixelPtr(cx, cy);
                uint8_t* d = target->PixelPtr(ax + px, ay + py);
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
            }
        ScenePicture& pic = pictures[i];
        pic.sprite = std::make_shared<TSprite>();
        // The rectangle covers the picture alone, without the padding around it.
        pic.sprite->Init(pack, names[i],
                         TSpriteRect{static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(src.width),
                                     static_cast<float>(src.height)});
        pack->AddSprite(pic.sprite);
        Outline(src, pic);
    }
    pixels.clear();
    return true;
}
