#pragma once
// A PNG file decoded to 8-bit RGBA for inspection, remembering the pixel
// layout the file itself uses.
#include <cstdint>
#include <string>
#include <vector>

class TPngImage {
public:
    // Decodes `path`; on failure returns false and leaves a reason in `error`.
    bool Load(const std::string& path, std::string& error);

    int Width() const { return width; }
    int Height() const { return height; }
    // True when the file stores 8-bit RGBA itself (no palette, no grey, no
    // 16-bit channels), the one layout the game's pictures are written in.
    bool IsRgba8() const { return fileIsRgba8; }

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }

    // Mean luminance (0..255) of the pixels with alpha > 0 inside the
    // half-open rectangle [x0, x1) x [y0, y1); -1 when none are opaque.
    double MeanLuminance(int x0, int y0, int x1, int y1) const;
    // Brightest luminance among the pixels with alpha > 0 in the rectangle; -1 when none.
    double MaxLuminance(int x0, int y0, int x1, int y1) const;
    // Share (0..1) of the pixels with alpha > 0 in the rectangle whose
    // luminance lies below `threshold`; 0 when none are opaque.
    double ShareDarkerThan(int x0, int y0, int x1, int y1, double threshold) const;
    // Share (0..1) of the whole picture that is more than half opaque.
    double CoverageShare() const;
    // The same share inside the half-open rectangle; 0 for an empty one.
    double CoverageShareIn(int x0, int y0, int x1, int y1) const;
    int CountOpaquePureBlack() const;
    int CountTransparent() const;

private:
    int width = 0;
    int height = 0;
    bool fileIsRgba8 = false;
    std::vector<uint8_t> pixels;
};

// Border sizes read from a nine-patch marker frame the way the sprite code
// reads them: side 0 = stretch markers (top row, left column), side 1 =
// content markers (bottom row, right column).
struct TNinePatchBorders {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool AllZero() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
};
TNinePatchBorders ReadNinePatchMarker(const TPngImage& img, int side);
