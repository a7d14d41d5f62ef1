// Pictures come from files anyone can replace: whatever the bytes, decoding
// either yields a well-formed pixmap or nothing, and reading the size a
// header declares stays within the bytes.
#include <cstdint>
#include <cstdlib>

#include "platform/draw2d/TPixmapIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size a damaged picture's header declares sizes its placeholder.
    int declaredW = 0, declaredH = 0;
    if (TPixmapIO::ReadDeclaredSize(data, size, declaredW, declaredH) && (declaredW <= 0 || declaredH <= 0))
        std::abort();
    auto pixmap = TPixmapIO::LoadFromMemory(data, size);
    if (pixmap) {
        // Touch the first and the last pixel: a pixmap that claims a size it does
        // not hold is caught here by the address checker.
        const int w = pixmap->width, h = pixmap->height;
        if (w <= 0 || h <= 0)
            std::abort();
        (void)pixmap->ReadPixel(0, 0);
        (void)pixmap->ReadPixel(w - 1, h - 1);
    }
    return 0;
}
