/*
 * Holds a picture's frames as pixmaps and turns them into GL textures when they are drawn. The
 * factories fix the size, flags and mask colour and make one slot per frame in three parallel
 * lists: pixels, texture and a dirty mark. New pixels come in through SetPixmap or a write Lock,
 * which set the mark; Frame uploads a marked frame and clears it. When releasePixels is set the
 * pixmap goes after the upload, and Lock or WritePixels then work from the texture.
 */
#include "platform/draw2d/TImage.h"

#include "platform/draw2d/Max2D.h"
#include "platform/draw2d/TDrawContext.h"
#include "platform/draw2d/TGLImageFrame.h"

#include <algorithm>
#include <cstring>

namespace {
// Pictures without alpha get the mask colour cut out. Pictures with alpha
// already say what is transparent; they are cut only for a mask colour other
// than black, because black pixels of a picture with alpha are content
// (shadows, outlines) and black is the mask colour nobody asked for.
std::shared_ptr<TPixmap> Masked(const std::shared_ptr<TPixmap>& src, int r, int g, int b) {
    // The source itself comes back, not a copy, so the image then shares its pixels with whoever
    // else holds them.
    if (src->HasAlpha() && r == 0 && g == 0 && b == 0)
        return src;
    // The alpha bytes are about to change, so the work is done on a new pixmap. Converting a
    // format without alpha makes each pixel opaque first.
    auto out = src->format == TPixmap::PF_RGBA8888 ? src->Copy() : src->Convert(TPixmap::PF_RGBA8888);
    // Without memory for the copy the picture is used unmasked rather than lost.
    if (!out)
        return src;
    // The key packs as red, green, blue: a mask of 255, 0, 255 becomes 0xff00ff. Only an exact
    // match is cut, whatever alpha the pixel had.
    uint32_t key =
        (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    for (int y = 0; y < out->height; ++y) {
        uint8_t* p = out->PixelPtr(0, y);
        for (int x = 0; x < out->width; ++x, p += 4) {
            uint32_t rgb = (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
            if (rgb == key)
                p[3] = 0;
        }
    }
    return out;
}
} // namespace

std::shared_ptr<TImage> TImage::Create(int w, int h, int frameCount, int flags) {
    // at most 1 GiB of pixels in all frames together
    if (w <= 0 || h <= 0 || frameCount <= 0 || static_cast<long long>(w) * h * frameCount > (1LL << 28))
        return nullptr;
    auto img = std::make_shared<TImage>();
    img->width = w;
    img->height = h;
    img->flags = flags;
    max2d::GetMaskColor(img->mask_r, img->mask_g, img->mask_b);
    for (int i = 0; i < frameCount; ++i) {
        // A side above 32768 passes the total check for a thin image, such as 40000 x 1, but
        // TPixmap::Create refuses it and the whole image fails.
        auto p = TPixmap::Create(w, h, TPixmap::PF_RGBA8888, 4);
        if (!p)
            return nullptr;
        img->pixmaps.push_back(p);
    }
    img->frames.resize(static_cast<size_t>(frameCount));
    img->dirty.assign(static_cast<size_t>(frameCount), 1);
    return img;
}

std::shared_ptr<TImage> TImage::FromPixmap(const std::shared_ptr<TPixmap>& pixmap, int flags) {
    if (!pixmap)
        return nullptr;
    // The whole picture is treated as a single cell, which also gives the image its own copy.
    return FromPixmapCells(pixmap, pixmap->width, pixmap->height, 0, 1, flags);
}

std::shared_ptr<TImage> TImage::FromOwnPixmap(const std::shared_ptr<TPixmap>& pixmap, int flags) {
    if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0)
        return nullptr;
    auto img = std::make_shared<TImage>();
    img->width = pixmap->width;
    img->height = pixmap->height;
    img->flags = flags;
    max2d::GetMaskColor(img->mask_r, img->mask_g, img->mask_b);
    // The size, mask colour and slots must be set before SetPixmap, which compares the size, cuts
    // with the mask and takes the frame count from the pixmap list.
    img->frames.resize(1);
    img->pixmaps.resize(1);
    img->dirty.assign(1, 1);
    if (!img->SetPixmap(0, pixmap))
        return nullptr;
    return img;
}

std::shared_ptr<TImage> TImage::FromPixmapCells(const std::shared_ptr<TPixmap>& pixmap, int cw, int ch,
                                                int first, int count, int flags) {
    if (!pixmap || cw <= 0 || ch <= 0 || first < 0 || count <= 0)
        return nullptr;
    // Whole cells only: a 100 x 70 sheet with 32 x 32 cells has 3 across and 2 down, and the
    // leftover edge is ignored. The range test subtracts the count from those 6 instead of adding
    // it to the first index, so it cannot overflow.
    int across = pixmap->width / cw;
    int down = pixmap->height / ch;
    if (across <= 0 || down <= 0 || count > across * down || first > across * down - count)
        return nullptr;
    auto img = std::make_shared<TImage>();
    img->width = cw;
    img->height = ch;
    img->flags = flags;
    max2d::GetMaskColor(img->mask_r, img->mask_g, img->mask_b);
    img->frames.resize(static_cast<size_t>(count));
    img->pixmaps.resize(static_cast<size_t>(count));
    img->dirty.assign(static_cast<size_t>(count), 1);
    for (int i = 0; i < count; ++i) {
        // With 3 cells across, cell 4 starts at column 4 % 3 = 1 and row 4 / 3 = 1, so at pixel
        // (32, 32) for cells of 32.
        int cell = first + i;
        std::shared_ptr<TPixmap> cellPixmap =
            count == 1 && cw == pixmap->width && ch == pixmap->height
                ? pixmap
                : pixmap->Window((cell % across) * cw, (cell / across) * ch, cw, ch);
        if (!cellPixmap || !img->SetPixmap(i, cellPixmap->Copy()))
            return nullptr;
    }
    return img;
}

bool TImage::SetPixmap(int index, const std::shared_ptr<TPixmap>& pixmap) {
    if (index < 0 || index >= FrameCount() || !pixmap || pixmap->width != width || pixmap->height != height)
        return false;
    // A size mismatch was refused above, so the frames keep one common size. The old texture stays
    // in its slot for Frame to update or replace.
    pixmaps[static_cast<size_t>(index)] =
        (flags & MASKEDIMAGE) ? Masked(pixmap, mask_r, mask_g, mask_b) : pixmap;
    dirty[static_cast<size_t>(index)] = 1;
    return true;
}

void TImage::ReleaseFrame(int frame) {
    if (frame < 0 || frame >= FrameCount())
        return;
    const auto i = static_cast<size_t>(frame);
    // the frame's texture goes with it, after queued drawing has used it
    frames[i].reset();
    // With texture and pixels both gone, Frame and Lock give null and PixelFormat gives 0.
    pixmaps[i].reset();
    dirty[i] = 1;
}

std::shared_ptr<TPixmap> TImage::Lock(int frame, bool /*read*/, bool write) {
    if (frame < 0 || frame >= FrameCount())
        return nullptr;
    const auto i = static_cast<size_t>(frame);
    // Pixels are read back for write-only locks too, because the next upload takes the whole
    // pixmap and a caller may change only part of it.
    if (!pixmaps[i] && frames[i]) {
        // let go after the upload: the texture has the pixels
        pixmaps[i] = static_cast<TGLImageFrame*>(frames[i].get())->ReadPixels();
        if (pixmaps[i])
            static_cast<TGLImageFrame*>(frames[i].get())->_pixels = pixmaps[i];
    }
    // The mark is set at locking time and Unlock does nothing, so writes made after the next Frame
    // call need a new write lock to reach the texture.
    if (write)
        dirty[i] = 1;
    return pixmaps[i];
}

int TImage::PixelFormat(int frame) const {
    if (frame < 0 || frame >= FrameCount())
        return 0;
    const auto i = static_cast<size_t>(frame);
    if (pixmaps[i])
        return pixmaps[i]->format;
    return frames[i] ? static_cast<const TGLImageFrame*>(frames[i].get())->_format : 0;
}

bool TImage::WritePixels(int frame, int x, int y, const TPixmap& part) {
    if (frame < 0 || frame >= FrameCount() || part.format != PixelFormat(frame))
        return false;
    const auto i = static_cast<size_t>(frame);
    // Only a clean texture may be written directly.
    if (!pixmaps[i] && frames[i] && !dirty[i])
        return static_cast<TGLImageFrame*>(frames[i].get())->UpdateRect(part, x, y);
    std::shared_ptr<TPixmap> target = Lock(frame, true, true);
    if (!target)
        return false;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(target->width, x + part.width), y1 = std::min(target->height, y + part.height);
    const size_t bpp = static_cast<size_t>(TPixmap::BytesPerPixel(part.format));
    for (int row = y0; row < y1; ++row)
        std::memcpy(target->PixelPtr(x0, row), part.PixelPtr(x0 - x, row - y), static_cast<size_t>(x1 - x0) * bpp);
    return true;
}

TImageFrame* TImage::Frame(int index) {
    if (index < 0 || index >= FrameCount())
        return nullptr;
    auto i = static_cast<size_t>(index);
    if (!dirty[i] && frames[i])
        return frames[i].get();
    // Without pixels there is nothing to upload: the result is the existing texture, or null for a
    // released frame.
    if (!pixmaps[i])
        return frames[i].get();
    auto* gl = static_cast<TGLImageFrame*>(frames[i].get());
    // The present texture is updated if it can be; only when that fails is a new one made.
    if (!gl || !gl->Update(*pixmaps[i])) {
        auto fresh = TGLImageFrame::CreateFromPixmap(*pixmaps[i], flags);
        // The mark stays set when no texture can be made, so the next call tries again. Until then
        // an older texture, if there is one, is still drawn.
        if (!fresh)
            return frames[i].get();
        frames[i] = fresh;
        gl = fresh.get();
    }
    dirty[i] = 0;
    gl->_pixels = pixmaps[i];
    if (releasePixels) {
        // A window that shows the layout at half size draws the picture from
        // its half-size copy: made now, while the pixels are at hand.
        if (TDrawContext::Get().DrawsAtHalf())
            gl->PrepareHalfLevelFrom(*pixmaps[i]);
        pixmaps[i].reset();
    }
    return gl;
}
