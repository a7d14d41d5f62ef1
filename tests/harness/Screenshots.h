#pragma once
// Reading pictures of the game window back: the game's own screenshots and
// the window's pixels as the X server holds them. Regions are given in the
// designed 1920 x 1080 area and found in the picture through its letterbox.
#include <memory>
#include <string>

#include "platform/draw2d/TPixmap.h"

namespace harness {

class GameWindow;

struct Rgb {
    double r = 0, g = 0, b = 0;
    double Brightness() const { return (r + g + b) / 3.0; }
};

std::shared_ptr<TPixmap> LoadScreenshot(const std::string& path);
// The window's pixels as the X server holds them: no key is needed, so it
// works while the game has no focus. Null when the window cannot be read.
std::shared_ptr<TPixmap> CaptureWindow(GameWindow& window);
// Mean colour of the designed region.
Rgb RegionMean(const TPixmap& p, float x0, float y0, float x1, float y1);
// Mean colour of picture pixels [x0, x1) x [y0, y1), bars included.
Rgb PixelMean(const TPixmap& p, int x0, int y0, int x1, int y1);
// Mean per-channel difference of the same region in two pictures of any size,
// compared on a grid of the designed area.
double RegionDifference(const TPixmap& a, const TPixmap& b, float x0, float y0, float x1, float y1);
// Mean per-channel difference of the region pixel by pixel, in two pictures
// of one size.
double SameSizeDifference(const TPixmap& a, const TPixmap& b, float x0, float y0, float x1, float y1);
// Share of the region's pixels whose colour differs from the region's most
// common colour by more than `tolerance`: zero for a plain area, larger where
// something is drawn on it.
double RegionDetail(const TPixmap& p, float x0, float y0, float x1, float y1, int tolerance = 40);

} // namespace harness
