// Pixel work on a sprite's area of its pack picture: copies, tints and
// compositing. All of it happens at load time.
#include <algorithm>
#include <iostream>

#include "platform/draw2d/Max2D.h"
#include "resources/TRegistry.h"
#include "resources/TSprite.h"

namespace {

// Runs `work` with Max2D's mask colour set to magenta, as images cut from
// sprites are made that way.
template <class F> auto WithMagentaMask(F work) {
    // The previous mask colour is saved here and put back after the work, so that images loaded
    // later elsewhere are not affected by the change.
    int r, g, b;
    max2d::GetMaskColor(r, g, b);
    max2d::SetMaskColor(255, 0, 255);
    auto result = work();
    max2d::SetMaskColor(r, g, b);
    return result;
}

} // namespace

std::shared_ptr<TImage> TSprite::GetFrameImage(int frame) {
    // Frames lie side by side in one row: with a frameW of 32, frame 2 starts at x = 64. Negative
    // frames count as frame 0, and a sprite without frames starts at its left edge.
    const int x = frames < 1 ? 0 : std::max(0, frame) * frameW;
    auto pix = _PackWindow(x, 0, frameW, static_cast<int>(area.h), false);
    if (!pix)
        return nullptr;
    return max2d::LoadImage(pix->Copy(), -1);
}

std::shared_ptr<TImage> TSprite::GetImage(int frame, int fullArea) {
    // A frame of 0 or more goes its own way, so fullArea matters only for negative frames.
    if (frame >= 0)
        return GetFrameImage(frame);
    // Without fullArea the nine-patch borders are cut away: an area of 50 x 30 with borders of 5
    // on each side gives a window of 40 x 20 at (5, 5).
    const TSpriteBorder b = fullArea ? TSpriteBorder{} : ninePatch_borderDimension;
    const int x = static_cast<int>(b.left), y = static_cast<int>(b.top);
    const int w = static_cast<int>(area.w - b.left - b.right),
              h = static_cast<int>(area.h - b.top - b.bottom);
    auto pix = _PackWindow(x, y, w, h, false);
    if (!pix)
        return nullptr;
    return WithMagentaMask([&] { return max2d::LoadImage(pix->Copy(), 0); });
}

std::shared_ptr<TImage> TSprite::GetImageCopy(int animated) {
    auto pix = _PackWindow(0, 0, static_cast<int>(area.w), static_cast<int>(area.h), false);
    if (!pix)
        return nullptr;
    return WithMagentaMask([&] {
        // An animated image needs more than one frame and positive frame sizes. In the other cases
        // the whole area is loaded as a single image.
        if (frames > 1 && animated && frameW > 0 && frameH > 0)
            return max2d::LoadAnimImage(pix->Copy(), frameW, frameH, 0, frames, -1);
        return max2d::LoadImage(pix->Copy(), -1);
    });
}

// Tints what GetImage returns, so for a negative frame the result has no nine-patch borders.
std::shared_ptr<TImage> TSprite::GetColorizedImage(const TPixelUtils::Tint& color, int frame, int mode) {
    auto img = GetImage(frame, 0);
    if (!img)
        return nullptr;
    return TPixelUtils::ColorizeImage(img.get(), nullptr, color, 0, 0, 0, 1, 0, mode);
}

void TSprite::ClearImageData() {
    auto pix = _PackWindow(0, 0, static_cast<int>(area.w), static_cast<int>(area.h), true);
    if (pix)
        pix->ClearPixels(0);
}

void TSprite::SetImageContent(TImage* image, const TPixelUtils::Tint& color) {
    // Clearing comes first, so a null image or a failed tint leaves the sprite's area empty
    // instead of showing its old content.
    ClearImageData();
    if (!image)
        return;
    auto tinted = TPixelUtils::ColorizeImage(image, nullptr, color, 0, 0, 0, 1, 0, 0);
    if (!tinted)
        return;
    auto target = _PackWindow(0, 0, static_cast<int>(area.w), static_cast<int>(area.h), true);
    if (target)
        TPixelUtils::DrawImageOnImage(tinted.get(), nullptr, nullptr, target.get(), 0, 0, nullptr);
}

void TSprite::Colorize(const TPixelUtils::Tint& color) {
    // The pixels have to be fetched before the area is cleared below, since the tint is made from
    // them.
    auto img = GetImage(-1, 0);
    if (!img)
        return;
    auto tinted = TPixelUtils::ColorizeImage(img.get(), nullptr, color, 0, 0, 0, 1, 0, 0);
    ClearImageData();
    if (!tinted)
        return;
    // The tinted picture lacks the nine-patch borders; it goes back where it
    // was cut from.
    auto target = _PackWindow(0, 0, static_cast<int>(area.w), static_cast<int>(area.h), true);
    if (target)
        TPixelUtils::DrawImageOnImage(tinted.get(), nullptr, nullptr, target.get(),
                                      static_cast<int>(ninePatch_borderDimension.left),
                                      static_cast<int>(ninePatch_borderDimension.top), nullptr);
    // The cached pixmap still holds the untinted pixels; without it PixelIsOpaque fetches them
    // again on its next call.
    _pix.reset();
}

void TSprite::DrawOnImage(TImage* targetImage, TPixmap* targetPixmap, int x, int y, int frame,
                          const TSpriteAlign* alignment, const TPixelUtils::Tint* color) {
    auto pix = GetPixmap(frame);
    if (!pix)
        return;
    const TSpriteAlign a = alignment ? *alignment : TSpriteAlign{};
    // Alignment is measured against the whole area for a negative frame, else against one frame.
    // With w = 40, an alignment of 0.5 and x = 100, the left edge lands at 80 before the offset is
    // added.
    const float w = frame < 0 ? area.w : static_cast<float>(frameW);
    const float h = frame < 0 ? area.h : static_cast<float>(frameH);
    TPixelUtils::DrawImageOnImage(
        nullptr, pix.get(), targetImage, targetPixmap,
        static_cast<int>(static_cast<float>(x) - w * a.x) + static_cast<int>(offset.left),
        static_cast<int>(static_cast<float>(y) - h * a.y) + static_cast<int>(offset.top), color);
}

int TSprite::PixelIsOpaque(int x, int y) {
    // Fetched on the first query and kept for later ones. The image is taken without borders, so x
    // and y count from the inside of the nine-patch. If no image can be made, both limits below
    // are 0 and every point is out of bounds.
    if (!_pix) {
        auto img = GetImage(-1, 0);
        if (img)
            _pix = TPixelUtils::PixmapOf(img.get(), false);
    }
    // Bounds are those of the pixels actually read (smaller than a frame for
    // a nine-patch), so nothing outside them is looked at.
    const int w = _pix ? std::min(frameW, _pix->width) : 0;
    const int h = _pix ? std::min(frameH, _pix->height) : 0;
    if (x < 0 || y < 0 || x >= w || y >= h) {
        std::cout << "out of bounds: " << x << ", " << y << std::endl;
        return 0;
    }
    // Gives the alpha byte, not a plain yes or no: a pixel of 0x80FF0000 returns 128.
    return static_cast<int>((_pix->ReadPixel(x, y) >> 24) & 0xFF);
}

std::shared_ptr<TSprite> GetSpriteFromRegistry(const std::string& name, const TRegistryValue& defaultObject) {
    return GetRegistry().Get(name, defaultObject, "sprite").As<TSprite>();
}

std::shared_ptr<TSpritePack> GetSpritePackFromRegistry(const std::string& name,
                                                       const TRegistryValue& defaultObject) {
    return GetRegistry().Get(name, defaultObject, "spritepack").As<TSpritePack>();
}

std::vector<std::shared_ptr<TSprite>> GetSpriteGroupFromRegistry(const std::string& baseName,
                                                                 const TRegistryValue& defaultObject) {
    std::vector<std::shared_ptr<TSprite>> out;
    // Members are numbered from 1, and the first name that yields no sprite ends the group: with
    // 1, 2 and 4 registered, only the first two are returned.
    for (int i = 1; i <= 999; ++i) {
        auto s = GetRegistry().Get(baseName + std::to_string(i)).As<TSprite>();
        if (!s)
            break;
        out.push_back(s);
    }
    // The default counts only when no numbered member was found. It may be a sprite or the name of
    // one, and either way gives a group of one.
    if (out.empty() && !defaultObject.IsNull()) {
        if (auto s = defaultObject.As<TSprite>()) {
            out.push_back(s);
        } else if (!defaultObject.AsString().empty()) {
            if (auto named = GetSpriteFromRegistry(defaultObject.AsString()))
                out.push_back(named);
        }
    }
    return out;
}
