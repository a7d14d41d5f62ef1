// Drawing a sprite: whole, one frame, stretched, as a nine-patch to any size,
// clipped and tiled. Everything is a sub-rectangle draw of the pack picture
// with the current drawing state; state changed here is restored.
#include <algorithm>
#include <cmath>

#include "platform/draw2d/Max2D.h"
#include "resources/TSprite.h"

namespace {

// Tiling a tiny picture at a tiny scale over a huge length would issue
// millions of draws; beyond this many pieces the rest is left out.
constexpr int MAX_TILE_PIECES = 100000;

// Rectangles that only touch along an edge do not count: x 0 with width 10 misses x 10.
bool Intersects(const TSpriteRect& a, const TSpriteRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

// Source coordinates are pack picture pixels, so callers add the area's corner themselves. The
// scale comes from the whole requested source before it is cut, so what remains keeps its place:
// with sx -4, sw 16 and w 32 the scale is 2, and source 0 to 12 is drawn 24 wide, 8 to the right
// of x.
void TSprite::_DrawSource(float x, float y, float w, float h, float sx, float sy, float sw, float sh,
                          float hx, float hy) const {
    TImage* img = PackImage();
    if (!img || sw <= 0 || sh <= 0)
        return;
    // Only the part of the source inside the picture is drawn, scaled to the
    // matching part of the target.
    const float iw = static_cast<float>(img->width), ih = static_cast<float>(img->height);
    float cx0 = std::max(sx, 0.0f), cy0 = std::max(sy, 0.0f);
    float cx1 = std::min(sx + sw, iw), cy1 = std::min(sy + sh, ih);
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    const float kx = w / sw, ky = h / sh;
    const float tx = x + (cx0 - sx) * kx, ty = y + (cy0 - sy) * ky;
    max2d::DrawSubImageRect(img, tx, ty, (cx1 - cx0) * kx, (cy1 - cy0) * ky, cx0, cy0, cx1 - cx0, cy1 - cy0,
                            hx - (cx0 - sx), hy - (cy0 - sy), 0);
}

// Turns the alignment fractions into a handle in whole pixels, then hands one source rectangle to
// _DrawSource. A frame of -1 stands for the whole area, which is also what a sprite without frames
// gets.
void TSprite::Draw(float x, float y, int frame, const TSpriteAlign* alignment, float scale, int wholeArea) {
    if (frames <= 0 || wholeArea)
        frame = -1;
    const TSpriteAlign a = alignment ? *alignment : TSpriteAlign{};
    x -= offset.left * scale;
    y -= offset.top * scale;
    float hx = static_cast<float>(static_cast<int>(a.x * area.w));
    float hy = static_cast<float>(static_cast<int>(a.y * area.h));
    float oldSx = 1, oldSy = 1;
    if (scale != 1.0f) {
        max2d::GetScale(oldSx, oldSy);
        max2d::SetScale(scale, scale);
    }
    float oldRotation = 0;
    // A picture stored turned in the pack is drawn turned back, so the handle has to be worked out
    // along swapped axes. For 90, an area 20 wide and 40 high with alignment (0, 0) gets the
    // handle (20, 0), its top-right corner.
    if (rotated != 0) {
        oldRotation = max2d::GetRotation();
        max2d::SetRotation(static_cast<float>(-rotated));
        if (rotated == 90) {
            hx = static_cast<float>(-static_cast<int>((a.y - 1) * area.w));
            hy = static_cast<float>(static_cast<int>(a.x * area.h));
        } else if (rotated == -90) {
            // Turned back clockwise, the picture's top-left is the area's
            // bottom-left corner, so the alignment's y runs along the area's x.
            hx = static_cast<float>(static_cast<int>(a.y * area.w));
            hy = static_cast<float>(static_cast<int>((1 - a.x) * area.h));
        }
    }
    if (ninePatchEnabled) {
        // The drawn picture is the area without its marker frame, so the
        // alignment is a fraction of that smaller size (taking 2 off the
        // handle would only be right for right or bottom alignment).
        if (rotated == 0) {
            hx = static_cast<float>(static_cast<int>(a.x * (area.w - 2)));
            hy = static_cast<float>(static_cast<int>(a.y * (area.h - 2)));
        } else {
            hx -= 2;
            hy -= 2;
        }
    }
    if (frame < 0 || frameW == 0) {
        if (ninePatchEnabled) {
            _DrawSource(x, y, area.w - 2, area.h - 2, area.x + 1, area.y + 1, area.w - 2, area.h - 2, hx, hy);
        } else {
            _DrawSource(x, y, area.w, area.h, area.x, area.y, area.w, area.h, hx, hy);
        }
    } else {
        // Frames are numbered row by row: with 4 per row, frame 6 is row 1, column 2. The handle
        // is computed anew from the frame size, since the one above refers to the whole area.
        const int perRow = _PerRow(true);
        const int row = frame / perRow;
        const int col = frame - perRow * row;
        const float fw = static_cast<float>(frameW), fh = static_cast<float>(frameH);
        _DrawSource(x, y, fw, fh, area.x + static_cast<float>(col) * fw,
                    area.y + static_cast<float>(row) * fh, fw, fh,
                    static_cast<float>(static_cast<int>(a.x * fw)),
                    static_cast<float>(static_cast<int>(a.y * fh)));
    }
    if (scale != 1.0f)
        max2d::SetScale(oldSx, oldSy);
    if (rotated != 0)
        max2d::SetRotation(oldRotation);
}

// Works in coordinates relative to the area and adds the area's corner only in the final call.
// Sizes of zero or less mean a default: the source takes the frame or area size, then the target
// takes the source size, so the source must be settled first.
void TSprite::DrawResized(const TSpriteRect& targetIn, const TSpriteRect* sourceIn, int frame, int wholeArea,
                          const TSpriteRect* clipRect) {
    TSpriteRect target = targetIn;
    TSpriteRect source = sourceIn ? *sourceIn : TSpriteRect{};
    if (frames <= 0 || wholeArea)
        frame = -1;
    if (frame >= 0 && frameW > 0 && frameH > 0) {
        const int perRow = _PerRow(false);
        source.x = static_cast<float>((frame % perRow) * frameW);
        source.y = static_cast<float>((frame / perRow) * frameH);
        if (source.w <= 0)
            source.w = static_cast<float>(frameW);
        if (source.h <= 0)
            source.h = static_cast<float>(frameH);
    } else {
        if (source.w <= 0)
            source.w = area.w;
        if (source.h <= 0)
            source.h = area.h;
    }
    source.w = std::min(source.w, area.w);
    source.h = std::min(source.h, area.h);
    if (target.w <= 0)
        target.w = source.w;
    if (target.h <= 0)
        target.h = source.h;
    // At the area's top or left edge the offset extends target and source together; further inside
    // it only shifts the source. With offset.top 3 and source.y 0, the target moves up 3 and both
    // heights grow by 3.
    if (!offset.IsZero()) {
        if (source.y == 0) {
            target.y -= offset.top;
            target.h += offset.top;
            source.h += offset.top;
        } else {
            source.y += offset.top;
        }
        if (source.x == 0) {
            target.x -= offset.left;
            target.w += offset.left;
            source.w += offset.left;
        } else {
            source.x += offset.left;
        }
        if (source.y + source.h >= area.h - offset.bottom) {
            source.h += offset.bottom;
            target.h += offset.bottom;
        }
    }
    // This only drops pieces that miss the clip rectangle altogether. A partly covered piece is
    // passed on whole and cut by the viewport that DrawArea has narrowed.
    if (clipRect && !Intersects(*clipRect, target))
        return;
    _DrawSource(std::floor(target.x), std::floor(target.y), std::ceil(target.w), std::ceil(target.h),
                area.x + source.x, area.y + source.y, source.w, source.h, 0, 0);
}

// Without a nine-patch the area is stretched to w by h. With one, corners keep their scaled border
// size, edges stretch in one direction and the centre in both. A width or height of -1 asks for
// the area's own.
void TSprite::DrawArea(float x, float y, float w, float h, int frame, int skipBorders,
                       const TSpriteRect* clipRect) {
    if (w == -1)
        w = area.w;
    if (h == -1)
        h = area.h;
    if (frames <= 0)
        frame = -1;
    if (!(w > 0 && h > 0))
        return;
    if (!ninePatchEnabled) {
        DrawResized(TSpriteRect{x, y, w, h}, nullptr, frame, 0, nullptr);
        return;
    }
    const float s = ninePatch_borderDimensionScale;
    const TSpriteBorder& B = ninePatch_borderDimension;
    const float cw = static_cast<float>(static_cast<int>(area.w - s * (B.left + B.right)));
    const float ch = static_cast<float>(static_cast<int>(area.h - s * (B.top + B.bottom)));
    // Room for the drawn borders plus a fifth of the natural centre, at least 2 pixels, so the
    // middle column never shrinks to nothing. With area.w 34, borders of 8 and scale 1, the centre
    // is 18 and minW is 3.6 + 16 = 19.6.
    const float minW = std::max(0.2f * cw, 2.0f) + s * ((skipBorders & BORDER_LEFT ? 0 : B.left) +
                                                        (skipBorders & BORDER_RIGHT ? 0 : B.right));
    const float minH = std::max(0.2f * ch, 2.0f) + s * ((skipBorders & BORDER_TOP ? 0 : B.top) +
                                                        (skipBorders & BORDER_BOTTOM ? 0 : B.bottom));
    w = std::max(w, minW);
    h = std::max(h, minH);
    // D holds the borders as drawn, B as they are in the picture. The source slices below must
    // keep using B, or skipping a border would shift the centre slice.
    TSpriteBorder D = B;
    if (skipBorders & BORDER_LEFT)
        D.left = 0;
    if (skipBorders & BORDER_RIGHT)
        D.right = 0;
    if (skipBorders & BORDER_TOP)
        D.top = 0;
    if (skipBorders & BORDER_BOTTOM)
        D.bottom = 0;
    // This comes to w minus the borders still drawn: w 100 at scale 1, with borders of 8 and the
    // left one skipped, gives 92.
    const float mw = w - s * (B.left + B.right) + s * ((B.left - D.left) + (B.right - D.right));
    const float mh = h - s * (B.top + B.bottom) + s * ((B.top - D.top) + (B.bottom - D.bottom));

    // Each edge is built from the truncated one before it, so that neighbouring pieces meet. With
    // x 10.7, D.left 5, s 1.5 and mw 40.6, the columns start at 10, 17 and 57, and the first two
    // are 7 and 40 wide.
    const int x0 = static_cast<int>(x), x1 = static_cast<int>(D.left * s + static_cast<float>(x0));
    const int x2 = static_cast<int>(static_cast<float>(x1) + mw);
    const int y0 = static_cast<int>(y), y1 = static_cast<int>(D.top * s + static_cast<float>(y0));
    const int y2 = static_cast<int>(static_cast<float>(y1) + mh);
    const float colW[3] = {static_cast<float>(static_cast<int>(D.left * s)),
                           static_cast<float>(static_cast<int>(mw)),
                           static_cast<float>(static_cast<int>(D.right * s))};
    const float rowH[3] = {static_cast<float>(static_cast<int>(D.top * s)),
                           static_cast<float>(static_cast<int>(mh)),
                           static_cast<float>(static_cast<int>(D.bottom * s))};
    const float colX[3] = {static_cast<float>(x0), static_cast<float>(x1), static_cast<float>(x2)};
    const float rowY[3] = {static_cast<float>(y0), static_cast<float>(y1), static_cast<float>(y2)};
    // Starting at 1 steps over the marker frame. With B.left 8 and a centre of 16, the columns
    // start at 1, 9 and 25.
    const float srcX[3] = {
        1, static_cast<float>(static_cast<int>(B.left + 1)),
        static_cast<float>(
            static_cast<int>(ninePatch_centerDimensionX + static_cast<float>(static_cast<int>(B.left + 1))))};
    const float srcW[3] = {B.left, ninePatch_centerDimensionX, B.right};
    const float srcY[3] = {
        1, static_cast<float>(static_cast<int>(B.top + 1)),
        static_cast<float>(
            static_cast<int>(ninePatch_centerDimensionY + static_cast<float>(static_cast<int>(B.top + 1))))};
    const float srcH[3] = {B.top, ninePatch_centerDimensionY, B.bottom};
    // A border of zero has no source slice; if it were passed on, DrawResized would replace its
    // zero size with a default one.
    const bool hasCol[3] = {B.left != 0, true, B.right != 0};
    const bool hasRow[3] = {B.top != 0, true, B.bottom != 0};

    float vx = 0, vy = 0, vw = 0, vh = 0;
    // The clip is intersected with the current viewport, so an outer clip stays in force. The size
    // stops at zero when the two do not meet.
    if (clipRect) {
        max2d::GetViewport(vx, vy, vw, vh);
        const float ix0 = std::max(vx, clipRect->x), iy0 = std::max(vy, clipRect->y);
        const float ix1 = std::min(vx + vw, clipRect->x + clipRect->w);
        const float iy1 = std::min(vy + vh, clipRect->y + clipRect->h);
        max2d::SetViewport(ix0, iy0, std::max(0.0f, ix1 - ix0), std::max(0.0f, iy1 - iy0));
    }
    for (int r = 0; r < 3; ++r) {
        if (!hasRow[r])
            continue;
        for (int c = 0; c < 3; ++c) {
            if (!hasCol[c])
                continue;
            // A skipped side has no drawn size; it is left out rather than
            // drawn at its natural size.
            if (colW[c] <= 0 || rowH[r] <= 0)
                continue;
            TSpriteRect target{colX[c], rowY[r], colW[c], rowH[r]};
            TSpriteRect source{srcX[c], srcY[r], srcW[c], srcH[r]};
            DrawResized(target, &source, frame, 0, clipRect);
        }
    }
    if (clipRect)
        max2d::SetViewport(vx, vy, vw, vh);
}

// The zero target size makes DrawResized take over the source size, so the cut-out is not
// stretched.
void TSprite::DrawClipped(const TSpriteRect& rect, float offsetX, float offsetY, int frame) {
    TSpriteRect source{offsetX, offsetY, rect.w, rect.h};
    DrawResized(TSpriteRect{rect.x, rect.y, 0, 0}, &source, frame, 0, nullptr);
}

// Lays pieces side by side until w is used up, narrowing the last: at scale 1, w 70 and frameW 32
// give 32, 32 and 6. The scale only sets the step; the pieces themselves are drawn with the scale
// of the drawing state.
void TSprite::TileDrawHorizontal(float x, float y, float w, float scale, int frame) {
    if (frames <= 0)
        frame = -1;
    if (frameW <= 0 || !(scale > 0) || !std::isfinite(w))
        return;
    const TSpriteAlign pos = GetFramePos(frame);
    for (int pieces = 0; w > 0 && pieces < MAX_TILE_PIECES; ++pieces) {
        const float pw = std::min(static_cast<float>(frameW), w);
        _DrawSource(x + offset.left, y + offset.top, pw, area.h, area.x + pos.x, area.y + pos.y, pw,
                    static_cast<float>(frameH), 0, 0);
        x += pw * scale;
        w -= pw * scale;
    }
}

void TSprite::TileDrawVertical(float x, float y, float h, float scale) {
    if (area.h <= 0 || !(scale > 0) || !std::isfinite(h))
        return;
    for (int pieces = 0; h >= 1 && pieces < MAX_TILE_PIECES; ++pieces) {
        const float ph = std::min(area.h, h);
        _DrawSource(x + offset.left, y + offset.top, area.w, std::ceil(ph), area.x, area.y, area.w, ph, 0, 0);
        y += std::floor(ph * scale);
        h -= ph * scale;
    }
}

// Here w and h are counted down in unscaled picture pixels while the position moves by scaled
// steps: w 50, area.w 20 and scale 2 give pieces of 20, 20 and 10 at x, x + 40 and x + 80.
void TSprite::TileDraw(float x, float y, int w, int h, float scale) {
    // A step that floors to zero would stack the tiles on one spot.
    if (area.w <= 0 || area.h <= 0 || !(scale > 0) || std::floor(area.w * scale) < 1 ||
        std::floor(area.h * scale) < 1)
        return;
    float remainingH = std::floor(static_cast<float>(h));
    float cy = y;
    while (remainingH >= 1) {
        const float ph = std::min(area.h, remainingH);
        float remainingW = static_cast<float>(w);
        float cx = x;
        while (remainingW > 0) {
            const float pw = std::min(area.w, remainingW);
            _DrawSource(cx, cy, std::ceil(pw), std::ceil(ph), area.x, area.y, pw, ph, 0, 0);
            cx += std::floor(pw * scale);
            remainingW -= pw;
        }
        cy += std::floor(ph * scale);
        remainingH -= ph;
    }
}
