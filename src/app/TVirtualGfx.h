#pragma once

#include <memory>

#include "platform/draw2d/TPixmap.h"

// The designed (virtual) area scaled uniformly into the window and centred,
// with black bars on the two sides or at top and bottom where the aspect
// ratios differ. All game drawing is in designed coordinates.
class TVirtualGfx {
public:
    TVirtualGfx() = default;
    // A destroyed instance is never left behind as the singleton.
    ~TVirtualGfx();
    TVirtualGfx(const TVirtualGfx&) = delete;
    TVirtualGfx& operator=(const TVirtualGfx&) = delete;

    static TVirtualGfx* getInstance();
    TVirtualGfx* Create(int width, int height);

    // Before any window exists: reads the desktop size.
    void Init();
    static void SetVirtualGraphics(int width, int height, int useDesktop);
    // The window took another size while open: the letterbox is fitted to
    // it and the designed area set up again (no black frames are shown, the
    // next frame's clear paints the bars).
    static void FollowWindowSize();
    // Plain window pixels over the whole window.
    static void ResetVirtualGraphicsArea();
    // Designed coordinates, clipped to the designed area.
    static void SetupVirtualGraphicsArea();

    // Pointer in designed coordinates, clamped to the designed area.
    float VMouseX() const;
    float VMouseY() const;
    int VirtualWidth() const { return vwidth; }
    int VirtualHeight() const { return vheight; }
    // Window pixels of a rectangle given in designed coordinates.
    std::shared_ptr<TPixmap> VirtualGrabPixmap(float x, float y, float w, float h) const;

    // The letterbox of a gw x gh pixel area for the designed size (single
    // precision, as the offsets have always been computed).
    void ComputeLetterbox(float gw, float gh);
    // Window pixel of a designed coordinate.
    float ToWindowX(float x) const { return (x + static_cast<float>(vxoff)) * vscale; }
    float ToWindowY(float y) const { return (y + static_cast<float>(vyoff)) * vscale; }

    static int IsInitialized();
    static int DesktopWidth();
    static int DesktopHeight();

    int vwidth = 800;
    int vheight = 600;
    int effectiveVWidth = 800;
    int effectiveVHeight = 600;
    int vxoff = 0;
    int vyoff = 0;
    float vscale = 1.0f;
};
