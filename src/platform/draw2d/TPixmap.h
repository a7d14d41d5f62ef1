#pragma once
// A picture in memory: width x height pixels in one of the formats below,
// rows padded to a pitch. ReadPixel/WritePixel speak 32-bit ARGB (alpha in
// the top byte) whatever the storage format. A window shares the pixels of
// its parent, so writes through it change the parent.
#include <cstdint>
#include <memory>
#include <vector>

class TPixmap : public std::enable_shared_from_this<TPixmap> {
public:
    static constexpr int PF_I8 = 1; // grey
    static constexpr int PF_A8 = 2; // alpha only: white pixels that take the drawing colour
    static constexpr int PF_BGR888 = 3;
    static constexpr int PF_RGB888 = 4;
    static constexpr int PF_BGRA8888 = 5;
    static constexpr int PF_RGBA8888 = 6; // bytes R, G, B, A

    static int BytesPerPixel(int format);
    static bool ValidFormat(int format) { return BytesPerPixel(format) > 0; }

    // null for a bad size or format; pixels cleared to 0
    static std::shared_ptr<TPixmap> Create(int width, int height, int format = PF_RGBA8888, int align = 4);

    int width = 0;
    int height = 0;
    int pitch = 0;
    int format = 0;

    uint8_t* Pixels() { return pixels; }
    const uint8_t* Pixels() const { return pixels; }
    uint8_t* PixelPtr(int x, int y) {
        return pixels + static_cast<size_t>(y) * pitch + x * BytesPerPixel(format);
    }
    const uint8_t* PixelPtr(int x, int y) const {
        return pixels + static_cast<size_t>(y) * pitch + x * BytesPerPixel(format);
    }

    // outside the pixmap: read gives 0, write does nothing
    uint32_t ReadPixel(int x, int y) const;
    void WritePixel(int x, int y, uint32_t argb);
    void ClearPixels(uint32_t argb);

    std::shared_ptr<TPixmap> Copy() const;
    std::shared_ptr<TPixmap> Convert(int format) const;
    // a view of a rectangle (clipped to the pixmap); null when nothing is left
    std::shared_ptr<TPixmap> Window(int x, int y, int w, int h);
    // true when the format stores alpha
    bool HasAlpha() const { return format == PF_A8 || format == PF_BGRA8888 || format == PF_RGBA8888; }

private:
    // From calloc: the pages of a large picture come zeroed from the system
    // and cost nothing until written, so a clear picture is not cleared twice.
    struct FreeStorage {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], FreeStorage> storage;
    std::shared_ptr<TPixmap> parent; // keeps a window's pixels alive
    uint8_t* pixels = nullptr;
};
