#pragma once
// Reading and writing pictures. The decoder is chosen by the file's
// signature, not its name: PNG (libpng) and JPEG (libjpeg). Pictures with an
// alpha channel (or PNG transparency) load as RGBA8888, the others as RGB888.
// Damaged, truncated or oversized files give null and a readable LastError().
#include "platform/draw2d/TPixmap.h"

#include <cstddef>
#include <memory>
#include <string>

class TPixmapIO {
public:
    // files above this size are refused before reading them
    static constexpr size_t MAX_FILE_BYTES = 256u << 20;
    // pictures wider or taller than this are refused
    static constexpr int MAX_SIDE = 8192;

    static std::shared_ptr<TPixmap> Load(const std::string& path);
    static std::shared_ptr<TPixmap> LoadFromMemory(const void* data, size_t size);
    // The width and height a picture file declares in its header, read even
    // when the rest of the file is cut or damaged; false when the file has no
    // readable PNG or JPEG header. Nothing is decoded.
    static bool ReadDeclaredSize(const std::string& path, int& width, int& height);
    static bool ReadDeclaredSize(const unsigned char* data, size_t size, int& width, int& height);
    // level 0..9; the file is written whole or not at all
    static bool SavePNG(const TPixmap& pixmap, const std::string& path, int level);

    static const std::string& LastError();

private:
    static void SetError(const std::string& text);
    static std::shared_ptr<TPixmap> LoadPNG(const unsigned char* data, size_t size);
    static std::shared_ptr<TPixmap> LoadJPEG(const unsigned char* data, size_t size);
};
