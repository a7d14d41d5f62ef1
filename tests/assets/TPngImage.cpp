/*
 * Decodes a PNG through libpng's simplified read API into one packed RGBA buffer and measures
 * luminance, coverage and transparency over its pixels. A successful load sets the size and the
 * buffer together, and the measurements index that buffer by the stored width. Rectangles are
 * clipped to the picture, so coordinates outside it are harmless and a rectangle wholly outside
 * behaves like an empty one. The nine-patch reader works on a loaded picture from outside the
 * class and needs only its size and alpha.
 */
#include "TPngImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>

bool TPngImage::Load(const std::string& path, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = std::string("cannot read ") + path + ": " + image.message;
        return false;
    }
    // Taken before image.format is overwritten below: until then it describes the file, afterwards
    // the layout asked of the decoder.
    const png_uint_32 original = image.format;
    fileIsRgba8 = (original & PNG_FORMAT_FLAG_ALPHA) && (original & PNG_FORMAT_FLAG_COLOR) &&
                  !(original & PNG_FORMAT_FLAG_COLORMAP) && !(original & PNG_FORMAT_FLAG_LINEAR);
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means tightly packed rows, which is what the index arithmetic in At relies
    // on.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("cannot decode ") + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

namespace {
double Luma(const uint8_t* p) {
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}
} // namespace

double TPngImage::MaxLuminance(int x0, int y0, int x1, int y1) const {
    // No luminance is below 0, so -1 survives only if no pixel with alpha > 0 was met.
    double best = -1.0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            if (At(x, y)[3] > 0)
                best = std::max(best, Luma(At(x, y)));
    return best;
}

double TPngImage::ShareDarkerThan(int x0, int y0, int x1, int y1, double threshold) const {
    long dark = 0, count = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            if (At(x, y)[3] > 0) {
                ++count;
                dark += Luma(At(x, y)) < threshold;
            }
    return count ? double(dark) / double(count) : 0.0;
}

double TPngImage::CoverageShare() const {
    return CoverageShareIn(0, 0, width, height);
}

// Transparent pixels count in the divisor, but only those inside the clipped rectangle. Alpha 128
// is not covered yet, 129 is.
double TPngImage::CoverageShareIn(int x0, int y0, int x1, int y1) const {
    long n = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x, ++all)
            n += Alpha(x, y) > 128;
    return all ? double(n) / double(all) : 0.0;
}

double TPngImage::MeanLuminance(int x0, int y0, int x1, int y1) const {
    double sum = 0.0;
    long count = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            const uint8_t* p = At(x, y);
            if (p[3] == 0)
                continue;
            sum += Luma(p);
            ++count;
        }
    }
    return count ? sum / count : -1.0;
}

int TPngImage::CountOpaquePureBlack() const {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = At(x, y);
            if (p[3] > 0 && p[0] == 0 && p[1] == 0 && p[2] == 0)
                ++n;
        }
    return n;
}

// Partly transparent pixels count too: alpha 254 is enough.
int TPngImage::CountTransparent() const {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Alpha(x, y) < 255)
                ++n;
    return n;
}

// Example for a row 10 wide with columns 3 to 6 marked: the first scan stops at x = 3, so left =
// 2; the second starts there and meets alpha 0 at x = 7, so right = 9 - 7 = 2. Any side other than
// 0 reads the last row and column.
TNinePatchBorders ReadNinePatchMarker(const TPngImage& img, int side) {
    TNinePatchBorders b;
    const int w = img.Width(), h = img.Height();
    if (w <= 0 || h <= 0)
        return b;
    const int row = side == 0 ? 0 : h - 1;
    const int col = side == 0 ? 0 : w - 1;
    // Same steps as the sprite code: an unmarked row leaves left 0 and then
    // finds the "end" of the markers at once, so right becomes w - 2.
    for (int x = 1; x < w - 1; ++x)
        if (img.Alpha(x, row) > 0) {
            b.left = x - 1;
            break;
        }
    for (int x = b.left + 1; x < w - 1; ++x)
        if (img.Alpha(x, row) == 0) {
            b.right = (w - 1) - x;
            break;
        }
    for (int y = 1; y < h - 1; ++y)
        if (img.Alpha(col, y) > 0) {
            b.top = y - 1;
            break;
        }
    // This scan includes the last row, as the sprite code's does.
    for (int y = b.top + 1; y <= h - 1; ++y)
        if (img.Alpha(col, y) == 0) {
            b.bottom = (h - 1) - y;
            break;
        }
    return b;
}
