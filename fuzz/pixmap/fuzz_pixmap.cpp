// Pictures come from files anyone can replace: whatever the bytes, decoding
// either yields a well-formed pixmap or nothing.
#include <cstdint>
#include <cstdlib>

#include "platform/draw2d/TPixmapIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
