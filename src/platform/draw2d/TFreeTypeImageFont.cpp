/*
 * Makes glyph pictures from a font file through FreeType. Load reads the whole file, opens a face
 * on the bytes, sets its pixel size and records the metrics; the lookups, kerning and Rasterize
 * then work from that face, with Rasterize turning one glyph at a time into an alpha pixmap. All
 * faces belong to one shared library, and a lock covers only their opening and closing. Calls on
 * an open face take no lock, so two threads must not use the same font at once.
 */
#include "platform/draw2d/TFreeTypeImageFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <mutex>
#include <string>

#include "platform/os/OsFiles.h"

namespace {
// Fonts may be opened on several threads at once (the game makes its glyphs
// away from the drawing thread), each with its own reason of failure.
thread_local std::string gError;

// One library for the process. Its faces are made and freed under this lock;
// a face is then used by one thread at a time.
std::mutex& LibraryLock() {
    // never destroyed: a thread may still close a face while the process ends
    static std::mutex* lock = new std::mutex();
    return *lock;
}

// The static is initialised once even when several threads arrive together. A failed start stays
// null and is not tried again, so each later Load fails too.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return lib;
}
} // namespace

// The string belongs to the calling thread, and a successful Load does not clear it. Read it only
// after Load returned null on the same thread.
const std::string& TFreeTypeImageFont::LastError() {
    return gError;
}

std::shared_ptr<TFreeTypeImageFont> TFreeTypeImageFont::Load(const std::string& path, int size, int style) {
    if (size <= 0 || size > 512) {
        gError = "font size out of range";
        return nullptr;
    }
    FT_Library lib = Library();
    if (!lib) {
        gError = "FreeType did not start";
        return nullptr;
    }
    std::string bytes;
    std::string reason;
    if (os::ReadRegularFile(path, bytes, static_cast<int64_t>(MAX_FILE_BYTES), &reason) != os::READ_OK) {
        gError = "cannot read \"" + path + "\": " + reason;
        return nullptr;
    }
    if (bytes.empty()) {
        gError = "\"" + path + "\" is empty";
        return nullptr;
    }
    std::shared_ptr<TFreeTypeImageFont> font(new TFreeTypeImageFont());
    // FreeType keeps a pointer into this memory instead of copying it, so the vector must not
    // change while the face is open.
    font->fileData.assign(bytes.begin(), bytes.end());
    FT_Face face = nullptr;
    FT_Error opened = 0;
    {
        std::lock_guard<std::mutex> hold(LibraryLock());
        opened = FT_New_Memory_Face(lib, font->fileData.data(), static_cast<FT_Long>(font->fileData.size()), 0,
                                    &face);
    }
    if (opened != 0) {
        gError = "\"" + path + "\" is not a font FreeType can read";
        return nullptr;
    }
    // From here on a failing return lets the destructor close the face.
    font->face = face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
        gError = "\"" + path + "\" has no size " + std::to_string(size);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    font->glyphCount = static_cast<int>(face->num_glyphs);
    font->hasKerning = FT_HAS_KERNING(face);
    font->pixelSize = size;
    font->style = style;
    // Metrics are in 64ths of a pixel, and both are rounded away from the baseline. An ascender of
    // 1168 (18.25) gives 19, a descender of -272 (-4.25) gives -5, so the line height is 24.
    font->ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    int descent = static_cast<int>(face->size->metrics.descender >> 6);
    font->lineHeight = font->ascent - descent;
    int flags = (style & STYLE_SMOOTH) ? (TImage::FILTEREDIMAGE | TImage::MIPMAPPEDIMAGE) : 0;
    // Glyphs are rasterised when first asked for.
    font->InitGlyphTables(font->glyphCount, flags);
    return font;
}

TFreeTypeImageFont::~TFreeTypeImageFont() {
    if (face) {
        std::lock_guard<std::mutex> hold(LibraryLock());
        FT_Done_Face(static_cast<FT_Face>(face));
    }
}

int TFreeTypeImageFont::CharToGlyph(uint32_t codePoint) const {
    if (!face)
        return -1;
    FT_UInt index = FT_Get_Char_Index(static_cast<FT_Face>(face), codePoint);
    // index 0 is the "missing glyph" box, which is not the character
    return index == 0 ? -1 : static_cast<int>(index);
}

// Offsets come in 64ths of a pixel: -128 moves the right glyph 2 pixels closer. Glyph -1 from
// CharToGlyph gives 0.
float TFreeTypeImageFont::Kerning(int left, int right) const {
    if (!hasKerning || left < 0 || right < 0 || left >= glyphCount || right >= glyphCount)
        return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(static_cast<FT_Face>(face), static_cast<FT_UInt>(left), static_cast<FT_UInt>(right),
                       FT_KERNING_DEFAULT, &k) != 0)
        return 0;
    return static_cast<float>(k.x) / 64.0f;
}

// A glyph without ink, such as a space, succeeds with null pixels, so its advance still counts.
bool TFreeTypeImageFont::Rasterize(int index, std::shared_ptr<TPixmap>& pixels, float& x, float& y,
                                   float& advance) {
    auto f = static_cast<FT_Face>(face);
    if (!f || index < 0 || index >= glyphCount)
        return false;
    bool smooth = (style & STYLE_SMOOTH) != 0;
    FT_Int32 load = FT_LOAD_DEFAULT | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(f, static_cast<FT_UInt>(index), load) != 0)
        return false;
    FT_GlyphSlot slot = f->glyph;
    // Styles are added to the outline, so this must come before rendering; emboldening can also
    // widen the advance read below.
    if ((style & STYLE_BOLD) && !(f->style_flags & FT_STYLE_FLAG_BOLD))
        FT_GlyphSlot_Embolden(slot);
    if ((style & STYLE_ITALIC) && !(f->style_flags & FT_STYLE_FLAG_ITALIC))
        FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return false;
    const FT_Bitmap& bm = slot->bitmap;
    advance = static_cast<float>(slot->advance.x) / 64.0f;
    x = static_cast<float>(slot->bitmap_left);
    // bitmap_top counts upwards from the baseline, y downwards from the top of the line: ascent 19
    // and top 14 give 5.
    y = static_cast<float>(ascent - slot->bitmap_top);
    pixels.reset();
    if (bm.width == 0 || bm.rows == 0)
        return true;
    pixels = TPixmap::Create(static_cast<int>(bm.width), static_cast<int>(bm.rows), TPixmap::PF_A8, 4);
    if (!pixels)
        return false;
    for (unsigned r = 0; r < bm.rows; ++r) {
        const unsigned char* src = bm.buffer + static_cast<long>(r) * bm.pitch;
        uint8_t* dst = pixels->PixelPtr(0, static_cast<int>(r));
        for (unsigned c = 0; c < bm.width; ++c) {
            // One-bit rows hold eight pixels a byte, highest bit first: column 10 is byte 1, mask
            // 0x20.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                dst[c] = src[c];
            else
                dst[c] = 0;
        }
    }
    return true;
}
