/*
 * Reads pictures from files or memory and writes PNG files through libpng. Loading picks the
 * decoder from the first bytes of the data, while ReadDeclaredSize takes just the size from the
 * headers without decoding. SavePNG brings the pixels to RGB or RGBA, encodes them into a string
 * and then hands that to the file layer. Failures leave their reason in a per-thread text that
 * LastError returns; a success does not clear it, so it means something only right after a failed
 * call.
 */
#include "platform/draw2d/TPixmapIO.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/os/OsFiles.h"

namespace {
thread_local std::string gError;

// Returns false so that a function with a bool result can record the reason and leave in one
// statement.
bool Fail(const std::string& text) {
    gError = text;
    return false;
}
} // namespace

const std::string& TPixmapIO::LastError() {
    return gError;
}

void TPixmapIO::SetError(const std::string& text) {
    gError = text;
}

std::shared_ptr<TPixmap> TPixmapIO::Load(const std::string& path) {
    std::string bytes;
    std::string reason;
    if (os::ReadRegularFile(path, bytes, static_cast<int64_t>(MAX_FILE_BYTES), &reason) != os::READ_OK) {
        Fail("cannot read \"" + path + "\": " + reason);
        return nullptr;
    }
    if (bytes.empty()) {
        Fail("\"" + path + "\" is empty");
        return nullptr;
    }
    auto p = LoadFromMemory(bytes.data(), bytes.size());
    // The decoder has set the reason; the path goes in front, as in "a.png": not a PNG or JPEG
    // picture.
    if (!p)
        gError = "\"" + path + "\": " + gError;
    return p;
}

// A failure here sets no error text.
bool TPixmapIO::ReadDeclaredSize(const std::string& path, int& width, int& height) {
    std::string bytes;
    if (os::ReadRegularFile(path, bytes, static_cast<int64_t>(MAX_FILE_BYTES)) != os::READ_OK)
        return false;
    return ReadDeclaredSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width, height);
}

// The width and height are written only on success.
bool TPixmapIO::ReadDeclaredSize(const unsigned char* b, size_t size, int& width, int& height) {
    // Both helpers read big-endian numbers without a bounds test, so each use must first make sure
    // the bytes are there.
    auto be16 = [&](size_t at) { return (static_cast<unsigned>(b[at]) << 8) | b[at + 1]; };
    auto be32 = [&](size_t at) { return (static_cast<unsigned long>(be16(at)) << 16) | be16(at + 2); };
    static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    unsigned long w = 0, h = 0;
    // The 24 bytes are the signature (8), the chunk length (4), its type (4), then width and
    // height (4 each).
    if (size >= 24 && std::memcmp(b, pngSig, 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
        w = be32(16);
        h = be32(20);
    } else if (size >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        // Walk the markers up to the frame header; each segment says its length.
        size_t at = 2;
        while (at + 4 <= size && b[at] == 0xff) {
            const unsigned marker = b[at + 1];
            // A marker may be preceded by extra 0xff fill bytes; step over one and look again.
            if (marker == 0xff) {
                ++at;
                continue;
            }
            const size_t length = be16(at + 2);
            // 0xc4, 0xc8 and 0xcc lie in the range of frame headers but are other segments with no
            // picture size in them.
            const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                               marker != 0xcc;
            if (frame) {
                // A frame header holds the marker (2), length (2), sample precision (1), height
                // (2) and width (2), so the height comes first, at offset 5.
                if (at + 9 > size)
                    return false;
                h = be16(at + 5);
                w = be16(at + 7);
                break;
            }
            // The length counts its own two bytes, so a smaller value is malformed.
            if (length < 2)
                return false;
            // The marker's two bytes are not in the length: a segment at 2 with length 16 is
            // followed by one at 20.
            at += 2 + length;
        }
    }
    // Zero also covers data of neither kind and a JPEG that ended before its frame header. The
    // upper limit keeps the casts to int in range.
    if (w == 0 || h == 0 || w > 0x7fffffffUL || h > 0x7fffffffUL)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::shared_ptr<TPixmap> TPixmapIO::LoadFromMemory(const void* data, size_t size) {
    auto* b = static_cast<const unsigned char*>(data);
    static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (size >= 8 && std::memcmp(b, pngSig, 8) == 0)
        return LoadPNG(b, size);
    if (size >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff)
        return LoadJPEG(b, size);
    Fail("not a PNG or JPEG picture");
    return nullptr;
}

std::shared_ptr<TPixmap> TPixmapIO::LoadPNG(const unsigned char* data, size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        Fail(std::string("bad PNG: ") + image.message);
        return nullptr;
    }
    // Checked before any pixel memory is asked for, as the header alone can claim a huge picture.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<unsigned>(MAX_SIDE) ||
        image.height > static_cast<unsigned>(MAX_SIDE)) {
        png_image_free(&image);
        Fail("PNG size out of range");
        return nullptr;
    }
    bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Setting the format before the read makes libpng convert palette, grey and 16-bit pictures to
    // 8-bit RGB or RGBA, matching the pixmap made below.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    auto p = TPixmap::Create(static_cast<int>(image.width), static_cast<int>(image.height),
                             alpha ? TPixmap::PF_RGBA8888 : TPixmap::PF_RGB888, 4);
    if (!p) {
        png_image_free(&image);
        Fail("out of memory");
        return nullptr;
    }
    // The pitch is passed as the row stride, so libpng skips the padding at the end of each row.
    if (!png_image_finish_read(&image, nullptr, p->Pixels(), p->pitch, nullptr)) {
        Fail(std::string("bad PNG: ") + image.message);
        png_image_free(&image);
        return nullptr;
    }
    // A finished read has already released libpng's own state; only the early exits free it.
    return p;
}

namespace {
// Passed to libpng as both its error and its output pointer, so the callbacks can reach the output
// string and the message.
struct PngWriteState {
    std::string* bytes;
    std::string error;
};

// libpng requires that its error handler does not return; the jump lands at the setjmp in
// WritePng.
void PngError(png_structp png, png_const_charp msg) {
    static_cast<PngWriteState*>(png_get_error_ptr(png))->error = msg;
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngWriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* st = static_cast<PngWriteState*>(png_get_io_ptr(png));
    // A C++ exception must not travel through libpng's C frames, so running out of memory is
    // reported as a libpng error.
    try {
        st->bytes->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

// The output is a string in memory, so there is nothing to flush.
void PngFlush(png_structp) {}

// kept apart from SavePNG so no C++ object with a destructor lives in the
// frame that longjmp leaves
bool WritePng(PngWriteState& st, const TPixmap& pm, const std::vector<unsigned char*>& rows, bool alpha,
              int level) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // Errors in the calls below come back here with a non-zero setjmp result, and the same cleanup
    // serves a missing info struct.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &st, PngWriteBytes, PngFlush);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pm.width), static_cast<png_uint_32>(pm.height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool TPixmapIO::SavePNG(const TPixmap& pixmap, const std::string& path, int level) {
    if (pixmap.width <= 0 || pixmap.height <= 0)
        return Fail("nothing to save");
    // Compression levels run from 0 (none) to 9 (smallest); values outside are moved to the nearer
    // end.
    level = level < 0 ? 0 : (level > 9 ? 9 : level);
    // libpng takes RGB or RGBA rows; other formats go through a converted copy
    bool alpha = pixmap.HasAlpha();
    // An alpha-only pixmap is saved as white RGBA with its alpha, a grey one as RGB.
    int want = alpha ? TPixmap::PF_RGBA8888 : TPixmap::PF_RGB888;
    std::shared_ptr<TPixmap> converted;
    // Points at the caller's pixmap or the converted one; the latter is held until the end of the
    // function because the row pointers lead into it.
    const TPixmap* src = &pixmap;
    if (pixmap.format != want) {
        converted = pixmap.Convert(want);
        if (!converted)
            return Fail("cannot convert the picture");
        src = converted.get();
    }
    // One pointer per row lets libpng read padded rows and windows without knowing the pitch.
    std::vector<unsigned char*> rows(static_cast<size_t>(src->height));
    for (int y = 0; y < src->height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<unsigned char*>(src->PixelPtr(0, y));
    // Encoded in memory first, then replaced whole: a full disk or a file-size
    // limit never leaves half a picture under the name.
    std::string bytes;
    PngWriteState st{&bytes, {}};
    // The encoder's message is added only when there is one; a failed setup can leave it empty.
    if (!WritePng(st, *src, rows, alpha, level))
        return Fail("cannot encode \"" + path + "\"" + (st.error.empty() ? "" : ": " + st.error));
    std::string error;
    if (!os::WriteFileAtomic(path, bytes, &error))
        return Fail("cannot write \"" + path + "\": " + error);
    return true;
}
