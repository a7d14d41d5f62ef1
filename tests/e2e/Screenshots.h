#pragma once
// Reading the game's own screenshots back: regions are given in the designed
// 1920 x 1080 area and scaled to the picture's size.
#include <memory>
#include <string>

#include "platform/draw2d/TPixmap.h"

namespace e2e {

struct Rgb {
    double r = 0, g = 0, b = 0;
    double Brightness() const { return (r + g + b) / 3.0; }
};

std::shared_ptr<TPixmap> LoadScreenshot(const std::string& path);
// Mean colour of the region.
Rgb RegionMean(const TPixmap& p, float x0, float y0, float x1, float y1);
// Mean per-channel difference of the same region in two pictures of any size.
double RegionDifference(const TPixmap& a, const TPixmap& b, float x0, float y0, float x1, float y1);
// Share of the region's pixels whose colour differs from the region's most
// common colour by more than `tolerance`: zero for a plain area, larger where
// something is drawn on it.
double RegionDetail(const TPixmap& p, float x0, float y0, float x1, float y1, int tolerance = 40);

} // namespace e2e
