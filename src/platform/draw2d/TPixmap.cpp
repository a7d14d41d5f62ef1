/*
 * Stores pictures in several pixel formats and moves pixels between them. Create makes a pixmap
 * that owns zeroed memory, while Window makes one that points into another's memory and keeps its
 * owner alive. Conversion goes through ReadPixel and WritePixel, with 32-bit ARGB as the common
 * form. Whole-row work steps by pitch but touches only width pixels, because in a window the bytes
 * beyond belong to the parent.
 */
#include "platform/draw2d/TPixmap.h"

#include <cstdlib>
#include <cstring>

// The 0 for an unknown format doubles as the validity test in Create and ValidFormat.
int TPixmap::BytesPerPixel(int format) {
    switch (format) {
    case PF_I8:
    case PF_A8:
        return 1;
    case PF_BGR888:
    case PF_RGB888:
        return 3;
    case PF_BGRA8888:
    case PF_RGBA8888:
        return 4;
    default:
        return 0;
    }
}

std::shared_ptr<TPixmap> TPixmap::Create(int w, int h, int fmt, int align) {
    int bpp = BytesPerPixel(fmt);
    // 32768 a side keeps every offset inside 32 bits worth of rows x pitch
    if (w <= 0 || h <= 0 || w > 32768 || h > 32768 || bpp == 0)
        return nullptr;
    // The rounding below works only for powers of two, so other alignments fall back to unpadded
    // rows.
    if (align <= 0 || (align & (align - 1)) != 0)
        align = 1;
    auto p = std::make_shared<TPixmap>();
    p->width = w;
    p->height = h;
    p->format = fmt;
    // Rounds the row up to the alignment: 5 pixels of 3 bytes with alignment 4 give (15 + 3) & ~3
    // = 16.
    p->pitch = (w * bpp + align - 1) & ~(align - 1);
    // a picture too big for memory is a failed load, not the end of the game
    p->storage.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(p->pitch) * h, 1)));
    if (!p->storage)
        return nullptr;
    p->pixels = p->storage.get();
    return p;
}

// Memory from calloc must go back through free; the default deleter would use delete[].
void TPixmap::FreeStorage::operator()(uint8_t* p) const {
    std::free(p);
}

uint32_t TPixmap::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const uint8_t* p = PixelPtr(x, y);
    auto pack = [](uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
        return (a << 24) | (r << 16) | (g << 8) | b;
    };
    // Channels the format lacks are filled in: opaque alpha for grey and RGB, white for alpha
    // only. An alpha byte of 128 reads as 0x80ffffff.
    switch (format) {
    case PF_I8:
        return pack(255, p[0], p[0], p[0]);
    case PF_A8:
        return pack(p[0], 255, 255, 255);
    case PF_BGR888:
        return pack(255, p[2], p[1], p[0]);
    case PF_RGB888:
        return pack(255, p[0], p[1], p[2]);
    case PF_BGRA8888:
        return pack(p[3], p[2], p[1], p[0]);
    case PF_RGBA8888:
        return pack(p[3], p[0], p[1], p[2]);
    default:
        return 0;
    }
}

void TPixmap::WritePixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint8_t* p = PixelPtr(x, y);
    uint8_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    switch (format) {
    case PF_I8:
        // The weights add up to 256, so a grey value comes back unchanged: 200 * 256 >> 8 is 200.
        // Pure red gives 255 * 77 >> 8 = 76.
        p[0] = static_cast<uint8_t>((r * 77 + g * 151 + b * 28) >> 8);
        break;
    case PF_A8:
        p[0] = a;
        break;
    case PF_BGR888:
        p[0] = b, p[1] = g, p[2] = r;
        break;
    case PF_RGB888:
        p[0] = r, p[1] = g, p[2] = b;
        break;
    case PF_BGRA8888:
        p[0] = b, p[1] = g, p[2] = r, p[3] = a;
        break;
    case PF_RGBA8888:
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        break;
    default:
        break;
    }
}

void TPixmap::ClearPixels(uint32_t argb) {
    if (argb == 0) {
        for (int y = 0; y < height; ++y)
            std::memset(PixelPtr(0, y), 0, static_cast<size_t>(width) * BytesPerPixel(format));
        return;
    }
    // The first row turns the colour into the storage format once; the other rows are byte copies
    // of it.
    for (int x = 0; x < width; ++x)
        WritePixel(x, 0, argb);
    for (int y = 1; y < height; ++y)
        std::memcpy(PixelPtr(0, y), PixelPtr(0, 0), static_cast<size_t>(width) * BytesPerPixel(format));
}

std::shared_ptr<TPixmap> TPixmap::Copy() const {
    auto c = Create(width, height, format, 4);
    if (!c)
        return nullptr;
    size_t row = static_cast<size_t>(width) * BytesPerPixel(format);
    // Copied row by row because the two pitches can differ, as when a narrow window is copied into
    // compact rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(c->PixelPtr(0, y), PixelPtr(0, y), row);
    return c;
}

std::shared_ptr<TPixmap> TPixmap::Convert(int fmt) const {
    if (fmt == format)
        return Copy();
    // Alpha is lost when the target format has none.
    auto c = Create(width, height, fmt, 4);
    if (!c)
        return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c->WritePixel(x, y, ReadPixel(x, y));
    return c;
}

std::shared_ptr<TPixmap> TPixmap::Window(int x, int y, int w, int h) {
    // The left and top edges are clipped first, since the right and bottom tests need the final
    // origin. With x = -5 and w = 20 the window starts at 0 and is 15 wide.
    if (x < 0)
        w += x, x = 0;
    if (y < 0)
        h += y, y = 0;
    if (x + w > width)
        w = width - x;
    if (y + h > height)
        h = height - y;
    // An origin past the far edge ends up here too: x = 120 in a width of 100 leaves w = -20.
    if (w <= 0 || h <= 0)
        return nullptr;
    auto v = std::make_shared<TPixmap>();
    v->width = w;
    v->height = h;
    v->format = format;
    // Rows of the window lie as far apart as the parent's, whatever its own width.
    v->pitch = pitch;
    v->pixels = PixelPtr(x, y);
    // the root owner keeps the memory; a window of a window chains to it
    v->parent = parent ? parent : shared_from_this();
    return v;
}
