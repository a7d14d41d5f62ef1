#pragma once

#include <cstdint>
#include <memory>

#include "app/ModuleInit.h"
#include "app/TGraphicsManager.h"
#include "app/TVirtualGfx.h"
#include "platform/draw2d/Max2D.h"

// Opens the real window (on the test X server) with the designed 1920 x 1080
// area and reads pixels back.
namespace framedisplay {

inline void Open(int width, int height) {
    InitializeModules();
    auto* gm = TGraphicsManager::GetInstance();
    gm->SetDesignedResolution(1920, 1080);
    gm->SetResolution(width, height);
    gm->SetVSync(0);
    gm->InitGraphics();
}

// 0xRRGGBB of a window pixel (top-left origin) of what is drawn so far.
inline uint32_t Pixel(int x, int y) {
    auto pm = max2d::GrabPixmap(x, y, 1, 1);
    if (!pm)
        return 0xDEADBEEF;
    return pm->ReadPixel(0, 0) & 0xFFFFFF;
}

// Fills the whole window black, then the designed area in one colour.
inline void PaintDesignedArea(int r, int g, int b) {
    auto* gm = TGraphicsManager::GetInstance();
    max2d::SetClsColor(0, 0, 0);
    gm->Cls();
    max2d::SetColor(r, g, b);
    max2d::SetAlpha(1);
    max2d::DrawRect(0, 0, 1920, 1080);
    max2d::SetColor(255, 255, 255);
}

} // namespace framedisplay
