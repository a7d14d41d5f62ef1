/*
 * Describes a sprite as a rectangle, optionally split into frames, inside the picture of its
 * parent pack. The InitFrom functions obtain a picture, wrap it in a pack unless the configuration
 * names a parent, and let Init() store the area and derive the frame size. Pixel reads go through
 * _PackWindow(), which shifts sprite coordinates into the pack's picture. Nine-patch setup reads
 * its markers from those pixels and therefore needs parent and area to be set first; once enabled,
 * it changes the reported sizes.
 */
#include "resources/TSprite.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/draw2d/Max2D.h"
#include "platform/os/OsProcess.h"
#include "resources/ResourceLog.h"
#include "resources/ResourceText.h"
#include "resources/TRegistry.h"
#include "resources/TRegistryImageLoader.h"

namespace {

// Converting a float outside the range of int is undefined in C++, so values are limited to one
// billion either way, and NaN and infinities become 0. Fractions are cut toward zero: 12.9 gives
// 12.
int ToIntSafe(float v) {
    if (!std::isfinite(v))
        return 0;
    if (v > 1e9f)
        return 1000000000;
    if (v < -1e9f)
        return -1000000000;
    return static_cast<int>(v);
}

} // namespace

// Sets the fields only; adding the sprite to the pack is left to the caller. A null off keeps the
// offset the sprite already has.
TSprite& TSprite::Init(const std::shared_ptr<TSpritePack>& pack, const std::string& n, const TSpriteRect& a,
                       const TSpriteBorder* off, int fr, float frameSizeX, float frameSizeY, int newId) {
    parent = pack;
    name = n;
    area = a;
    if (off)
        offset = *off;
    frames = fr;
    id = newId;
    frameW = ToIntSafe(area.w);
    frameH = ToIntSafe(area.h);
    // Frame widths are rounded up: an area 100 wide with 3 frames gives 34. The height is not
    // divided.
    if (frames > 0)
        frameW = ToIntSafe(std::ceil(area.w / static_cast<float>(frames)));
    // An explicit frame size counts only when both values are nonzero; a single one is ignored and
    // the derived size stays.
    if (frameSizeX != 0 && frameSizeY != 0) {
        frameW = ToIntSafe(frameSizeX);
        frameH = ToIntSafe(frameSizeY);
    }
    return *this;
}

// Makes a sprite that covers the whole image, in a new pack named after it. A null image ends in a
// fatal error; the lines below use image without another check, so they rely on FatalError() not
// returning.
TSprite::Ptr TSprite::InitFromImage(const std::shared_ptr<TImage>& image, const std::string& n, int fr) {
    if (!image) {
        const std::string msg = "Image is null. Cannot create \"" + n + "\".";
        ResLog::Log("TSprite.InitFromImage()", msg, ResLog::ERR);
        os::FatalError("TSprite.InitFromImage: " + msg);
    }
    auto pack = TSpritePack::Create(image, n + "_pack");
    auto sprite = std::make_shared<TSprite>();
    sprite->Init(pack, n,
                 TSpriteRect{0, 0, static_cast<float>(image->width), static_cast<float>(image->height)},
                 nullptr, fr, 0, 0, 0);
    pack->AddSprite(sprite);
    return sprite;
}

// Falls back to a placeholder when the file gives no image. If that fails too, InitFromImage()
// receives null and reports the fatal error, unlike InitFromConfig(), which returns null.
TSprite::Ptr TSprite::InitFromFile(const std::string& file, const std::string& name, int frames) {
    const char* source = "TSprite.InitFromFile()";
    std::shared_ptr<TPixmap> pixmap = TRegistryImageLoader::LoadPicture(file, source);
    std::shared_ptr<TImage> image = pixmap ? max2d::LoadImage(pixmap, -1) : nullptr;
    if (!image) {
        auto placeholder = TRegistryImageLoader::PlaceholderFor(file, 0, 0, source);
        image = placeholder ? max2d::LoadImage(placeholder, -1) : nullptr;
    }
    return InitFromImage(image, name, frames);
}

// A configuration with a "parent" uses that pack's picture and loads nothing; otherwise the
// picture at "url" is loaded into a pack of its own. Null is returned only when neither the
// picture nor a placeholder can be had.
TSprite::Ptr TSprite::InitFromConfig(const TResourceConfig& config) {
    const int flags = config.GetInt("flags", 0);
    const std::string url = config.GetString("url", "");
    const std::string n = config.GetString("name", "unknownSprite");
    const int fr = config.GetInt("frames", 0);
    int fw = config.GetInt("frameW", 0);
    int fh = config.GetInt("frameH", 0);
    const int newId = config.GetInt("id", 0);
    const int ninePatch = config.GetBool("ninePatch", 0);
    std::shared_ptr<TSpritePack> pack = config.GetObject<TSpritePack>("parent");

    if (!pack) {
        std::shared_ptr<TPixmap> pixmap = TRegistryImageLoader::LoadPicture(url, "TSprite.InitFromConfig()");
        std::shared_ptr<TImage> image;
        if (pixmap) {
            int mr, mg, mb;
            // The mask colour is a global setting that applies while an image is loaded. It is
            // saved, switched to 255, 0, 255 for a masked image, and put back so that later images
            // keep theirs.
            max2d::GetMaskColor(mr, mg, mb);
            if (flags & TImage::MASKEDIMAGE)
                max2d::SetMaskColor(255, 0, 255);
            image = max2d::LoadImage(pixmap, flags);
            if (flags & TImage::MASKEDIMAGE)
                max2d::SetMaskColor(mr, mg, mb);
        }
        if (!image) {
            // The area the manifest gives must lie inside the stand-in.
            int w = 0, h = 0;
            if (config.GetFloat("w", 0) > 0 && config.GetFloat("h", 0) > 0) {
                w = ToIntSafe(config.GetFloat("x", 0) + config.GetFloat("w", 0));
                h = ToIntSafe(config.GetFloat("y", 0) + config.GetFloat("h", 0));
            } else if (fw > 0 && fh > 0) {
                // Without an area, the placeholder is sized as a strip of frames: 4 frames of
                // width 32 make 128, and a frame count of 0 counts as one. The product is formed
                // in long long to avoid overflow and capped at 1048576.
                w = static_cast<int>(std::min<long long>(static_cast<long long>(fw) * std::max(fr, 1), 1 << 20));
                h = fh;
            }
            auto placeholder = TRegistryImageLoader::PlaceholderFor(url, w, h, "TSprite.InitFromConfig()");
            image = placeholder ? max2d::LoadImage(placeholder, flags & ~TImage::MASKEDIMAGE) : nullptr;
        }
        if (!image) {
            ResLog::Log("TSprite.InitFromConfig()",
                        "Image is null. Cannot create \"" + n + "\" out of \"" + url + "\".", ResLog::ERR);
            return nullptr;
        }
        // Only for a picture loaded here: without a frame width, both frame sizes come from the
        // picture, so 256 pixels and 4 frames give 64. A sprite with a parent keeps 0 and Init()
        // works from its area instead, since the pack's picture holds other sprites too.
        if (fw == 0) {
            fw = fr > 0 ? image->width / fr : image->width;
            fh = image->height;
        }
        pack = TSpritePack::Create(image, n + "_pack");
    }
    const float imgW = pack->image ? static_cast<float>(pack->image->width) : 0.0f;
    const float imgH = pack->image ? static_cast<float>(pack->image->height) : 0.0f;

    TSpriteBorder off;
    const bool hasOffset = config.GetInt("offsetLeft", 0) != 0 || config.GetInt("offsetRight", 0) != 0 ||
                           config.GetInt("offsetTop", 0) != 0 || config.GetInt("offsetBottom", 0) != 0;
    if (hasOffset) {
        off = TSpriteBorder{config.GetFloat("offsetTop", 0), config.GetFloat("offsetLeft", 0),
                            config.GetFloat("offsetBottom", 0), config.GetFloat("offsetRight", 0)};
    }
    TSpriteRect a{config.GetFloat("x", 0), config.GetFloat("y", 0), config.GetFloat("w", imgW),
                  config.GetFloat("h", imgH)};
    // This only warns; the area goes on to Init() unchanged. In a picture 64 wide, x 50 with w 20
    // reaches 70 and triggers it.
    if (a.x < 0 || a.y < 0 || a.x + a.w > imgW || a.y + a.h > imgH || a.w < 0 || a.h < 0) {
        ResLog::Log("TSprite.InitFromConfig()",
                    "Area of \"" + n + "\" lies partly outside its picture; only the inside is used.",
                    ResLog::WRN);
    }
    auto sprite = std::make_shared<TSprite>();
    sprite->Init(pack, n, a, hasOffset ? &off : nullptr, fr, static_cast<float>(fw), static_cast<float>(fh),
                 newId);
    sprite->rotated = config.GetInt("rotated", 0);
    sprite->padding = TSpriteBorder{config.GetFloat("paddingTop", 0), config.GetFloat("paddingLeft", 0),
                                    config.GetFloat("paddingBottom", 0), config.GetFloat("paddingRight", 0)};
    TPixelUtils::Tint tint;
    if (TRegistryImageLoader::GetTint(config, tint))
        sprite->Colorize(tint);
    // Must follow Init(), since the markers are found through parent and area.
    if (ninePatch)
        sprite->EnableNinePatch();
    // This is also how a pack learns of the child sprites from its manifest node.
    pack->AddSprite(sprite);
    return sprite;
}

TImage* TSprite::PackImage() const {
    return parent ? parent->image.get() : nullptr;
}

// x and y count from the sprite's own corner: with an area at 100, 40, the point 32, 0 is 132, 40
// in the pack's picture. A sprite without a picture is a fatal error, while a picture without a
// pixmap gives null.
std::shared_ptr<TPixmap> TSprite::_PackWindow(int x, int y, int w, int h, bool write) const {
    TImage* img = PackImage();
    if (!img)
        os::FatalError("TSprite.GetPixmap() failed: invalid parent.image");
    std::shared_ptr<TPixmap> pix = TPixelUtils::PixmapOf(img, write);
    if (!pix)
        return nullptr;
    return pix->Window(ToIntSafe(area.x) + x, ToIntSafe(area.y) + y, w, h);
}

// A negative frame, or a sprite without frames, gives the whole area. Otherwise the window starts
// at frame * frameW, so frame 3 of width 32 starts at 96.
std::shared_ptr<TPixmap> TSprite::GetPixmap(int frame) {
    if (frame < 0 || frames < 1)
        return _PackWindow(0, 0, ToIntSafe(area.w), ToIntSafe(area.h), false);
    return _PackWindow(frame * frameW, 0, frameW, ToIntSafe(area.h), false);
}

// Side 0 reads the top row and left column, any other value the bottom row and right column. The
// pixels are kept in _pix, so the second call reads the same copy. Without pixels the result is
// all zero.
TSpriteBorder TSprite::ReadNinePatchMarker(int side) {
    TSpriteBorder r;
    if (!_pix)
        _pix = GetPixmap(-1);
    if (!_pix)
        return r;
    const int W = _pix->width, H = _pix->height;
    if (W <= 0 || H <= 0)
        return r;
    const int row = side == 0 ? 0 : H - 1;
    const int col = side == 0 ? 0 : W - 1;
    auto alpha = [&](int x, int y) { return (_pix->ReadPixel(x, y) >> 24) & 0xFF; };
    for (int x = 1; x < W - 1; ++x) {
        if (alpha(x, row) > 0) {
            r.left = static_cast<float>(x - 1);
            break;
        }
    }
    // Looks for the end of the marker. In a row 34 wide with opaque pixels 11 to 22, left is 10,
    // and the first clear pixel at 23 gives right = 33 - 23 = 10. A marker reaching the last inner
    // pixel leaves right at 0.
    for (int x = ToIntSafe(r.left + 1); x < W - 1; ++x) {
        if (alpha(x, row) == 0) {
            r.right = static_cast<float>((W - 1) - x);
            break;
        }
    }
    for (int y = 1; y < H - 1; ++y) {
        if (alpha(col, y) > 0) {
            r.top = static_cast<float>(y - 1);
            break;
        }
    }
    // This loop includes the corner pixel; a hit there gives bottom 0, the same as no hit.
    for (int y = ToIntSafe(r.top + 1); y <= H - 1; ++y) {
        if (alpha(col, y) == 0) {
            r.bottom = static_cast<float>((H - 1) - y);
            break;
        }
    }
    return r;
}

int TSprite::EnableNinePatch() {
    ninePatch_borderDimension = ReadNinePatchMarker(0);
    ninePatch_contentBorder = ReadNinePatchMarker(1);
    // Both readings are zero when no pixels could be read or when the edges are opaque throughout;
    // the sprite is then drawn as a plain one.
    if (ninePatch_borderDimension.IsZero() && ninePatch_contentBorder.IsZero()) {
        ninePatchEnabled = 0;
        return 0;
    }
    const TSpriteBorder& b = ninePatch_borderDimension;
    // The 2 stands for the marker lines on both edges: 34 - (2 + 10 + 10) leaves a centre of 12.
    ninePatch_centerDimensionX = area.w - (2 + b.left + b.right);
    ninePatch_centerDimensionY = area.h - (2 + b.top + b.bottom);
    ninePatchEnabled = 1;
    return 1;
}

int TSprite::GetWidth(int includeOffset) const {
    const float m = ninePatchEnabled ? 2.0f : 0.0f;
    float w;
    // A quarter turn swaps the sides, so the width is taken from the area's height.
    if (rotated == 90 || rotated == -90) {
        w = area.h - (padding.top + padding.bottom) - m;
        if (includeOffset)
            w -= offset.top + offset.bottom;
    } else {
        w = area.w - (padding.left + padding.right) - m;
        if (includeOffset)
            w -= offset.left + offset.right;
    }
    return ToIntSafe(w);
}

int TSprite::GetHeight(int includeOffset) const {
    const float m = ninePatchEnabled ? 2.0f : 0.0f;
    float h;
    if (rotated == 90 || rotated == -90) {
        h = area.w - m;
        if (includeOffset)
            h += offset.left + offset.right;
    } else {
        h = area.h - m;
        if (includeOffset)
            h += offset.top + offset.bottom;
    }
    return ToIntSafe(h);
}

// A nine-patch can shrink until its centre is gone, so borders of 10 and 10 give 20; includeOffset
// has no effect then.
int TSprite::GetMinWidth(int includeOffset) const {
    if (ninePatchEnabled)
        return ToIntSafe(ninePatch_borderDimension.left + ninePatch_borderDimension.right);
    return GetWidth(includeOffset);
}

int TSprite::GetMinHeight(int includeOffset) const {
    if (ninePatchEnabled)
        return ToIntSafe(ninePatch_borderDimension.top + ninePatch_borderDimension.bottom);
    return GetHeight(includeOffset);
}

// Never less than 1, so GetFramePos() can divide by it. An area of 100 with frames of 34 holds
// 2.94 frames: 3 rounded up, 2 rounded down. Rounding up matches the rounded-up width from Init().
int TSprite::_PerRow(bool roundUp) const {
    if (frameW <= 0)
        return 1;
    const float n = area.w / static_cast<float>(frameW);
    return std::max(1, ToIntSafe(roundUp ? std::ceil(n) : std::floor(n)));
}

// The position counts from the sprite's corner, without area.x and area.y. With 4 frames of width
// 32 per row, frame 6 lies in row 1, column 2, at x 64 and y frameH.
TSpriteAlign TSprite::GetFramePos(int frame) const {
    if (frame < 0)
        return {0, 0};
    const int perRow = _PerRow(true);
    const int row = frame / perRow;
    return {static_cast<float>((frame - perRow * row) * frameW), static_cast<float>(row * frameH)};
}
